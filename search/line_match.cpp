#include "search/line_match.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "docstore/line_decoder.h"
#include "docstore/line_prefix.h"
#include "docstore/phrase_table.h"
#include "platform/ascii_case.h"

namespace {

constexpr int kFirstColumn = 1, kLastColumn = 80;

constexpr std::array<std::uint8_t, 256> MakeFoldTable() {
  std::array<std::uint8_t, 256> table{};
  for (unsigned b = 0; b < 256; ++b) table[b] = UpperCasedCode(static_cast<std::uint8_t>(b));
  return table;
}
constexpr std::array<std::uint8_t, 256> kFold = MakeFoldTable();

// The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
std::uint8_t Fold(char c) { return kFold[static_cast<std::uint8_t>(c)]; }

// The first byte at or after from that folds to target: a memchr for each of
// its two spellings when it is a letter.
const char* NextCandidate(const char* from, const char* end, std::uint8_t target) {
  const std::size_t n = static_cast<std::size_t>(end - from);
  const void* upper = std::memchr(from, target, n);
  if (target < 'A' || target > 'Z') return static_cast<const char*>(upper);
  const char* limit = upper != nullptr ? static_cast<const char*>(upper) : end;
  // Looking only before the upper-case find makes the earlier spelling win: for A in "xaBA" the
  // first search stops at index 3 and this one finds index 1.
  const void* lower = std::memchr(from, target - 'A' + 'a', static_cast<std::size_t>(limit - from));
  return lower != nullptr ? static_cast<const char*>(lower) : static_cast<const char*>(upper);
}

}  // namespace

std::size_t FirstMatch(std::string_view line, std::string_view key) {
  if (key.empty() || key.size() > line.size()) return 0;
  const char* const begin = line.data();
  const char* const last = begin + (line.size() - key.size());  // the last place a match can start
  const std::uint8_t first = static_cast<std::uint8_t>(key[0]);
  for (const char* at = begin; at <= last;) {
    // Ending the search after last keeps at[k] inside the line: with 5 characters and a key of 3,
    // candidates are indexes 0 to 2.
    at = NextCandidate(at, last + 1, first);
    if (at == nullptr) return 0;
    std::size_t k = 1;
    while (k < key.size() && Fold(at[k]) == static_cast<std::uint8_t>(key[k])) ++k;
    if (k == key.size()) return static_cast<std::size_t>(at - begin) + 1;
    ++at;
  }
  return 0;
}

KeyBytes::KeyBytes(std::string_view key, bool phrasesCoded) {
  // By character, as the comparison sees it (itself, and a to z as A to Z):
  // the key's distinct characters it is, and the pairs it can start and end.
  std::array<std::uint64_t, 256> isKeyChar{}, startsPair{}, endsPair{};
  int used = 0;
  auto matching = [](std::array<std::uint64_t, 256>& table, std::uint8_t k, std::uint64_t bit) {
    table[k] |= bit;
    if (k >= 'A' && k <= 'Z') table[k - 'A' + 'a'] |= bit;  // the small letter folds to it
  };
  for (char c : key) {
    const auto k = static_cast<std::uint8_t>(c);
    if (isKeyChar[k] != 0 || used == 64) continue;  // met before, or a small letter after its capital: either will do
    const std::uint64_t bit = std::uint64_t{1} << used++;
    allCharacters_ |= bit;
    matching(isKeyChar, k, bit);
  }
  for (std::size_t j = 0; j + 1 < key.size() && used < 64; ++j) {
    const std::uint64_t bit = std::uint64_t{1} << used++;
    allPairs_ |= bit;
    matching(startsPair, static_cast<std::uint8_t>(key[j]), bit);
    matching(endsPair, static_cast<std::uint8_t>(key[j + 1]), bit);
  }

  const PhraseTable& phrases = ThePhraseTable();
  for (unsigned b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    Gives& g = gives_[b];
    const TextByteKind kind = (phrasesCoded ? kTextByteKinds : kUnphrasedTextByteKinds)[byte];
    if (kind == TextByteKind::kCharacter) {
      g = {isKeyChar[byte], endsPair[byte], startsPair[byte], 0};  // the byte itself
      characters_[b] = isKeyChar[byte];
      continue;
    }
    const std::string_view chars = kind == TextByteKind::kTab ? kTabBlanks
                                   : kind == TextByteKind::kPhrase ? phrases[b - kFirstPhraseCode].view()
                                                                   : std::string_view();
    if (chars.empty()) {  // an emphasis code
      g.keeps = ~std::uint64_t{0};
      continue;
    }
    for (std::size_t i = 0; i < chars.size(); ++i) {
      const auto ch = static_cast<std::uint8_t>(chars[i]);
      g.within |= isKeyChar[ch];
      if (i > 0) g.within |= startsPair[static_cast<std::uint8_t>(chars[i - 1])] & endsPair[ch];
    }
    g.starts = endsPair[static_cast<std::uint8_t>(chars.front())];
    g.ends = startsPair[static_cast<std::uint8_t>(chars.back())];
    characters_[b] = g.within & allCharacters_;
  }
}

bool KeyBytes::MayHold(std::string_view bytes) const {
  // The characters first: a key with a rare one fails most lines here, at a look-up a byte.
  std::uint64_t found = 0;
  for (char b : bytes) found |= characters_[static_cast<std::uint8_t>(b)];
  if (found != allCharacters_) return false;
  found = 0;
  std::uint64_t open = 0;  // pairs the characters so far start with their last one
  for (char b : bytes) {
    const Gives& g = gives_[static_cast<std::uint8_t>(b)];
    found |= g.within | (open & g.starts);
    open = (open & g.keeps) | g.ends;
  }
  return (found & allPairs_) == allPairs_;
}

HitColumns::HitColumns(std::string_view text, std::uint8_t margin, std::uint8_t hOffset, std::uint8_t hiddenChar,
                       bool runLine)
    : text_(text),
      hidden_(runLine ? 0 : FindHiddenLength(text)),
      margin_(runLine ? 0 : margin),
      hOffset_(hOffset),
      hiddenChar_(hiddenChar),
      runLine_(runLine) {}

int HitColumns::ColumnOf(std::size_t pos) const {
  if (pos <= hidden_ || pos > text_.size()) return 0;
  if (!runLine_ && static_cast<std::uint8_t>(text_[pos - 1]) == hiddenChar_) return 0;
  // Page-break marks before the character take no column either.
  const std::size_t marks = runLine_ ? 0 : static_cast<std::size_t>(
      std::count(text_.begin() + static_cast<std::ptrdiff_t>(hidden_), text_.begin() + static_cast<std::ptrdiff_t>(pos - 1),
                 static_cast<char>(hiddenChar_)));
  const int col = margin_ + static_cast<int>(pos - hidden_ - marks) - hOffset_;
  return col >= kFirstColumn && col <= kLastColumn ? col : 0;
}
