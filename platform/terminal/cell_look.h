#pragma once
// How one PC screen cell looks on a terminal with the 16 indexed colours:
// colour attributes through a CGA-to-ANSI colour table, monochrome (MDA)
// attributes through a table of intensity, underline, reverse and invisible.

#include <cstdint>

struct CellStyle {
  bool colour = true;            // colour indices below are used; false: the terminal's own two colours
  std::uint8_t foreground = 7;   // ANSI colour index 0..15 (colour only)
  std::uint8_t background = 0;   // ANSI colour index 0..15 (colour only)
  bool bold = false;             // monochrome intensity
  bool underline = false;        // monochrome underline
  bool reverse = false;          // monochrome reverse video
  bool blink = false;            // attribute bit 7 while blinking is on

  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

struct CellLook {
  std::uint8_t glyph = ' ';  // code page 437 byte to show (a blank for invisible cells)
  CellStyle style;           // how it is shown

  friend bool operator==(const CellLook&, const CellLook&) = default;
};

// ANSI colour index of a CGA colour number 0..15.
std::uint8_t AnsiColourOf(std::uint8_t cgaColour);

// The look of a cell with character ch and attribute attr. blinkEnabled: bit 7
// blinks; otherwise it selects bright backgrounds (colour adapters only).
CellLook LookOfCell(std::uint8_t ch, std::uint8_t attr, bool monochrome, bool blinkEnabled);
