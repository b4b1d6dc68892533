#include "platform/terminal/terminal_frame.h"

#include <algorithm>
#include <cstring>

namespace {

// Blanks in light grey on black in bytes from..end-1 of the cells.
void ClearCells(TerminalFrame& frame, std::size_t from, std::size_t end) {
  for (std::size_t i = from; i < end; i += 2) {
    frame.cells[i] = ' ';
    frame.cells[i + 1] = 0x07;
  }
}

}  // namespace

void ClearFrame(TerminalFrame& frame, std::uint8_t rows) {
  frame.rows = std::clamp<std::uint8_t>(rows, 1, kMaxScreenRows);
  ClearCells(frame, 0, frame.cells.size());
  frame.cursorVisible = false;
  frame.cursorColumn = 1;
  frame.cursorRow = 1;
}

CursorShape ShapeOfCursor(std::uint8_t startLine, std::uint8_t endLine, std::uint8_t characterHeight) {
  // A start line below the end line is the split cursor of a PC: it covers the cell ends.
  if (startLine > endLine) return CursorShape::Block;
  int lines = endLine - startLine + 1;
  int height = std::max<int>(characterHeight, 1);
  return lines * 2 >= height ? CursorShape::Block : CursorShape::Underline;
}

void CaptureFrame(VisibleScreen& screen, std::uint8_t maxRows, TerminalFrame& frame) {
  std::uint8_t rows = std::min<std::uint8_t>(std::min<std::uint8_t>(screen.Rows(), maxRows), kMaxScreenRows);
  frame.monochrome = screen.Monochrome();
  frame.blinkEnabled = screen.BlinkEnabled();
  if (!screen.InTextMode()) {
    ClearFrame(frame, rows);
    return;
  }
  // The rows shown are copied; only what the screen lacks of them is cleared.
  frame.rows = std::clamp<std::uint8_t>(rows, 1, kMaxScreenRows);
  std::span<const std::uint8_t> cells = screen.Cells();
  std::size_t bytes = std::min<std::size_t>(cells.size(), static_cast<std::size_t>(frame.rows) * kRowBytes);
  std::memcpy(frame.cells.data(), cells.data(), bytes);
  ClearCells(frame, bytes, static_cast<std::size_t>(frame.rows) * kRowBytes);
  std::uint8_t column = screen.CursorColumn();
  std::uint8_t row = screen.CursorRow();
  frame.cursorVisible = screen.CursorVisible() && column >= 1 && column <= kScreenColumns && row >= 1 &&
                        row <= frame.rows;
  frame.cursorColumn = column;
  frame.cursorRow = row;
  frame.cursorShape = ShapeOfCursor(screen.CursorStartLine(), screen.CursorEndLine(), screen.CharacterHeight());
}
