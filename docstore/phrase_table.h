#pragma once
// The constant table of 128 phrases that the phrase codes 0x7F..0xFE stand
// for. The builder and the viewer use this one table; changing it changes
// the meaning of every phrase-coded document, so it is frozen data.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

inline constexpr std::size_t kPhraseCount = 128;
inline constexpr std::size_t kPhraseCapacity = 6;

// One entry: a string of capacity 6, stored as its length byte and 6
// character bytes (7 bytes, as the document format counts it).
struct Phrase {
  std::uint8_t length;                // characters in use, 0..6
  char chars[kPhraseCapacity];        // only the first `length` count

  constexpr std::string_view view() const { return std::string_view(chars, length); }
};
static_assert(sizeof(Phrase) == 7 && alignof(Phrase) == 1);

using PhraseTable = std::array<Phrase, kPhraseCount>;
static_assert(sizeof(PhraseTable) == 896);

// The table itself; entry k - 0x7F is the phrase of code k.
const PhraseTable& ThePhraseTable();

// The phrase of a phrase code (0x7F..0xFE); any other byte gives an empty phrase.
const Phrase& PhraseOf(std::uint8_t code);
