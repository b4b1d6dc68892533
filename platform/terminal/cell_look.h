#pragma once
// How one PC screen cell looks on a terminal with the 16 indexed colours:
// colour attributes through a CGA-to-ANSI colour table, monochrome (MDA)
// attributes through a table of intensity, underline, reverse and invisible.

#include <cstdint>
#include <cstring>

struct CellStyle {
  bool colour = true;            // colour indices below are used; false: the terminal's own two colours
  std::uint8_t foreground = 7;   // ANSI colour index 0..15 (colour only)
  std::uint8_t background = 0;   // ANSI colour index 0..15 (colour only)
  bool bold = false;             // monochrome intensity
  bool underline = false;        // monochrome underline
  bool reverse = false;          // monochrome reverse video
  bool blink = false;            // attribute bit 7 while blinking is on

  friend bool operator==(const CellStyle& a, const CellStyle& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
};
static_assert(sizeof(CellStyle) == 7, "a style is seven bytes without padding");

struct CellLook {
  std::uint8_t glyph = ' ';  // code page 437 byte to show (a blank for invisible cells)
  CellStyle style;           // how it is shown

  // Compared as the eight bytes they are (no padding): the frame writer
  // compares looks for every cell of every row it writes.
  friend bool operator==(const CellLook& a, const CellLook& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
};
static_assert(sizeof(CellLook) == 8, "a look is eight bytes without padding");

// ANSI colour index of a CGA colour number 0..15.
std::uint8_t AnsiColourOf(std::uint8_t cgaColour);

// Which adapter's meaning an attribute byte has: a colour adapter's colours
// or the monochrome adapter's intensity, underline and reverse.
enum class AttrMeaning { kColour, kMonochrome };
// What attribute bit 7 does: blink, or select a bright background (the
// latter on colour adapters only).
enum class Bit7Meaning { kBlink, kBrightBackground };

// The two as the frame's flags hold them.
constexpr AttrMeaning AttrMeaningOf(bool monochrome) {
  return monochrome ? AttrMeaning::kMonochrome : AttrMeaning::kColour;
}
constexpr Bit7Meaning Bit7MeaningOf(bool blinkEnabled) {
  return blinkEnabled ? Bit7Meaning::kBlink : Bit7Meaning::kBrightBackground;
}

// The look of a cell with character ch and attribute attr.
CellLook LookOfCell(std::uint8_t ch, std::uint8_t attr, AttrMeaning meaning, Bit7Meaning bit7Meaning);
