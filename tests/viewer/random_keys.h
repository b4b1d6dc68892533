#pragma once
// The keys of the long random run: a weighted table of what a reader presses,
// mostly the viewer's commands, then the answers its prompts take (Y, N, G,
// L, W, S, C, M, text for the find prompt and file names), then keys no table
// names. The generator is its own (splitmix64), so that a seed gives the same
// keys with every standard library.

#include <cstdint>
#include <span>
#include <string>

#include "platform/keyboard_bios.h"

// How an entry of the table makes its key.
enum class KeyMaking : std::uint8_t {
  kFixed,         // the character and scan code as given
  kFindText,      // a character of the documents' own text ("line", digits, blank), so finds hit
  kLetter,        // any letter a..z or A..Z with its scan code
  kAnyCharacter,  // any character 1..255, scan code 0
  kAnyExtended,   // character 0 and any scan code 1..255
  kClick,         // a mouse click on any cell of the screen
  kWheel,         // a step of the mouse wheel, either way, anywhere
};

struct WeightedKey {
  const char* name;         // how a failure report names it
  std::uint8_t character;   // AL, 0 for an extended key (kFixed only)
  std::uint8_t scanCode;    // AH (kFixed only)
  std::uint16_t weight;     // share of the stream, out of the table's total
  KeyMaking making = KeyMaking::kFixed;
};

std::span<const WeightedKey> RandomRunKeyTable();

// A reproducible stream of numbers and keys from one seed.
class RandomKeys {
 public:
  explicit RandomKeys(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();                   // the next 64 random bits
  std::uint32_t Below(std::uint32_t n);   // 0..n-1 (n > 0)
  BiosKey NextKey();                      // one key by the table's weights
 private:
  std::uint64_t state_;  // splitmix64 state
};

// "PgDn", "'x'", "ext 3Bh" and the like: for the key history of a failure.
std::string KeyName(BiosKey key);
