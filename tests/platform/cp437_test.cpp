// The one code page 437 table: every byte's glyph leads back to the byte, the
// other spellings the builder and the terminal take lead to their glyphs, and
// what the code page lacks has no byte.

#include <gtest/gtest.h>

#include <optional>

#include "platform/cp437.h"

namespace {

TEST(Cp437, EveryGlyphLeadsBackToItsByte) {
  for (int b = 1; b < 256; ++b) {
    EXPECT_EQ(Cp437FromUnicode(Cp437ToUnicode(static_cast<std::uint8_t>(b))), std::optional<std::uint8_t>(b)) << b;
  }
  EXPECT_EQ(Cp437ToUnicode(0), U' ') << "byte 0 shows blank";
}

TEST(Cp437, OtherSpellingsAndCharactersItLacks) {
  struct Spelling {
    char32_t c;                         // the character
    std::optional<std::uint8_t> byte;   // its byte
  };
  const Spelling spellings[] = {
      {U'\u03B2', 0xE1},  {U'\u00DF', 0xE1},  // beta and sharp s
      {U'\u03BC', 0xE6},  {U'\u00B5', 0xE6},  // mu and the micro sign
      {U'\u2126', 0xEA},  {U'\u03A9', 0xEA},  // the ohm sign and omega
      {U'\u2208', 0xEE},  {U'\u03B5', 0xEE},  // element of and epsilon
      {U'\u2302', 0x7F},  {U'\u263A', 0x01},  {U'\u25BC', 0x1F}, {U' ', 0x20}, {U'~', 0x7E},
      {U'\u00A0', 0xFF},
      {U'\u0001', std::nullopt}, {U'\u001B', std::nullopt}, {U'\u007F', std::nullopt},  // control characters
      {U'\u20AC', std::nullopt}, {U'\u00E3', std::nullopt}, {0x10FFFF, std::nullopt},
  };
  for (const Spelling& s : spellings) EXPECT_EQ(Cp437FromUnicode(s.c), s.byte) << std::hex << unsigned(s.c);
}

}  // namespace
