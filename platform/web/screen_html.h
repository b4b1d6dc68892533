#pragma once
// One row of the PC's text screen as HTML for the page: runs of cells of the
// same look as <span>s whose classes name the colours (f0..f15 foreground,
// b0..b15 background, in the terminal's ANSI order) or the monochrome looks
// (m, with i intense, u underline, r reverse), k for a blinking cell, c for
// the cell under a visible cursor; the glyphs in Unicode (code page 437),
// escaped for HTML. The page's text is then the row as shown.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct RowLook {
  bool monochrome = false;            // MDA attributes
  bool blinkEnabled = false;          // bit 7 blinks, else bright background
  std::optional<std::uint8_t> cursorColumn;  // 1-based, when the cursor shows on this row
};

// cells: the row's character and attribute bytes (160 for 80 columns).
std::string RowHtml(std::span<const std::uint8_t> cells, const RowLook& look);
