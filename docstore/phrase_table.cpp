#include "docstore/phrase_table.h"

namespace {

// Chosen by docbuild/tools/choose_phrases.cpp on 559131 characters of English
// prose from this system's documentation (docbuild/tools/make_corpus.py):
// under an optimal parse the table codes them in 54.92% of their bytes.
// Most saving first. Only the characters 0x20..0x7D appear, so no phrase
// holds a control code, a phrase code or the usual page-break mark 0x7E.
constexpr std::string_view kPhraseTexts[kPhraseCount] = {
    " you", " of ", "an", "at", "tion", "re", "er", "ar", " to ", "es", ", ", "st", "e ", "s ", "en", "y ",
    "in", " with", "al", " be", "source", "it", "      ", " is ", "sion", "The ", ". ", "le", " the", "able",
    " and ", "ro", "or", "ation", "mp", "on", "speci", " p", " s", "not", " the ", " ma", "th", " that", "all",
    "the ", "as", "  ", "ic", "li", "co", " for ", "ect", " in", "un", "de", "rogram", " this ", "to", "il",
    "t ", " c", "se", ".  ", " a ", "us", "ac", "is", "lo", "system", "tribut", "ing", "ed", "ed ", " file",
    "upport", "ing ", "ch", "ur", " from", "ri", "which", "ver", "for", "librar", "ut", "efault", "ul", "comm",
    "ment", "age", " re", " ex", "fi", "This ", "and", "te", "me", "ne", " d", "provid", "includ", "config",
    "ol", " a", " use", "ter", "he", " will", "nt", " are ", " o", "ad", "d ", "work", "name", "build", "mo",
    "ve", " have", "et", "ackage", "di", "or ", " w", "ow", "n ", "er ",
};

constexpr PhraseTable MakeTable() {
  PhraseTable table{};
  for (std::size_t i = 0; i < kPhraseCount; ++i) {
    std::string_view text = kPhraseTexts[i];
    table[i].length = static_cast<std::uint8_t>(text.size());
    for (std::size_t c = 0; c < kPhraseCapacity; ++c) table[i].chars[c] = c < text.size() ? text[c] : ' ';
  }
  return table;
}

constexpr bool AllFit() {
  for (std::string_view text : kPhraseTexts) {
    if (text.size() > kPhraseCapacity) return false;
    for (char c : text)
      if (c < 0x20 || c > 0x7D) return false;
  }
  return true;
}
static_assert(AllFit(), "a phrase holds at most 6 characters from 0x20..0x7D");

constexpr PhraseTable kTable = MakeTable();
constexpr Phrase kNoPhrase{0, {' ', ' ', ' ', ' ', ' ', ' '}};

}  // namespace

const PhraseTable& ThePhraseTable() { return kTable; }

const Phrase& PhraseOf(std::uint8_t code) {
  if (code < 0x7F || code > 0xFE) return kNoPhrase;
  return kTable[code - 0x7F];
}
