#include "docstore/phrase_table.h"

namespace {

// Chosen by measuring which substrings save the most bytes under an optimal
// parse of English text (docbuild/tools/choose_phrases.cpp). Only the
// characters 0x20..0x7D appear, so no phrase holds a control code, a phrase
// code or the usual page-break mark 0x7E.
constexpr std::string_view kPhraseTexts[kPhraseCount] = {
    " the ", "tion", " and ", "ing ", " of ", " to ", "the ", " in ", "ent", "er ",
    "es ", "ed ", " a ", " is ", "that ", " for ", "ion", "re", "on ", "ter",
    "al", "ar", "in", "st", "or", "en", "an", "es", "th", "he",
    "ou", "ll", "at", "it", "le", "ro", "ic", "ra", "co", "de",
    "se", "ce", "ve", "me", "ne", "ri", "li", "ma", "ch", "di",
    "si", "ation", "ment", " with ", "ly ", "s, ", ". ", ", ", "  ", "    ",
    "      ", "e ", "s ", "d ", "t ", "y ", "r ", "n ", "ere", "ate",
    "our", "ver", "all", "ess", "est", "ons", "ers", "ity", "ble", "ave",
    " be ", " on ", " or ", " as ", " by ", " it ", " an ", " at ", " this ", " are ",
    "The ", "This ", " not ", " can ", " you ", " from", " have", " will", " which", " page",
    "ted ", "ing", "ion ", "ies ", "ence", "ance", "pro", "con", "com", "ound",
    "ight", "ould", "ther", "here", "ers ", "ally", "ment ", "ated", "ting", "ect",
    "ine", "und", "use", "ack", "ure", "ive", "ous", "ist"};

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
