#include "platform/terminal/terminal_picture.h"

#include <cstring>
#include <type_traits>

void InvalidatePicture(TerminalPicture& picture, std::uint8_t terminalRows) {
  picture.valid = false;
  picture.terminalRows = terminalRows;
  picture.cursorKnown = false;
  picture.penKnown = false;
  picture.regionKnown = false;
  picture.cursorShownKnown = false;
  picture.shapeKnown = false;
}

CellLook NextLook(const TerminalFrame& next, int row, int column) {
  CellLook look = LookOfCell(next.Char(row, column), next.Attr(row, column), AttrMeaningOf(next.monochrome),
                             Bit7MeaningOf(next.blinkEnabled));
  if (look.glyph == 0) look.glyph = ' ';
  return look;
}

void LooksOfFrame(const TerminalFrame& next, int rows, FrameLooks& looks) { LooksOfRows(next, rows, kEveryRow, looks); }

void LooksOfRows(const TerminalFrame& next, int rows, RowSet which, FrameLooks& looks) {
  for (int r = 1; r <= rows; ++r) {
    if (!HasRow(which, r)) continue;
    for (int c = 1; c <= kScreenColumns; ++c) {
      looks[static_cast<std::size_t>(r - 1) * kScreenColumns + (c - 1)] = NextLook(next, r, c);
    }
  }
}

// Looks are plain bytes without padding: rows compare as memory.
static_assert(std::has_unique_object_representations_v<CellLook>);
bool SameRow(const CellLook* a, const CellLook* b) { return std::memcmp(a, b, sizeof(CellLook) * kScreenColumns) == 0; }

