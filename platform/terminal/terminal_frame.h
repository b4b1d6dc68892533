#pragma once
// One picture of the PC's display as a terminal is to show it: the cells,
// how attributes are read, and the cursor.

#include <array>
#include <cstdint>

#include "platform/screen_geometry.h"
#include "platform/visible_screen.h"


enum class CursorShape : std::uint8_t {
  Underline,  // a thin cursor, a few scan lines at the bottom of the cell
  Block,      // a tall cursor, half the cell or more
};

struct TerminalFrame {
  std::uint8_t rows = 25;                                   // text rows shown, 1..kMaxScreenRows
  std::array<std::uint8_t, kMaxScreenRows * kRowBytes> cells{};  // per cell: character, then attribute
  bool monochrome = false;                                  // MDA attributes
  bool blinkEnabled = true;                                 // attribute bit 7 blinks, else bright background
  bool cursorVisible = false;                               // the hardware cursor shows
  std::uint8_t cursorColumn = 1;                            // 1-based
  std::uint8_t cursorRow = 1;                               // 1-based
  CursorShape cursorShape = CursorShape::Underline;         // thin or tall

  std::uint8_t Char(int row, int column) const { return cells[(row - 1) * kRowBytes + (column - 1) * kCellBytes]; }
  std::uint8_t Attr(int row, int column) const { return cells[(row - 1) * kRowBytes + (column - 1) * kCellBytes + 1]; }
};

// A frame of blanks in light grey on black, no cursor.
void ClearFrame(TerminalFrame& frame, std::uint8_t rows);

// The cursor shape for scan lines start..end of a cell of the given height.
CursorShape ShapeOfCursor(std::uint8_t startLine, std::uint8_t endLine, std::uint8_t characterHeight);

// Copies what the PC shows into frame, at most maxRows rows. A graphics mode
// shows as a blank screen.
void CaptureFrame(VisibleScreen& screen, std::uint8_t maxRows, TerminalFrame& frame);
