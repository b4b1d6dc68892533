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
  CellLook look = LookOfCell(next.Char(row, column), next.Attr(row, column), next.monochrome, next.blinkEnabled);
  if (look.glyph == 0) look.glyph = ' ';
  return look;
}

void LooksOfFrame(const TerminalFrame& next, int rows, FrameLooks& looks) { LooksOfRows(next, rows, kEveryRow, looks); }

void LooksOfRows(const TerminalFrame& next, int rows, RowSet which, FrameLooks& looks) {
  // A cell's look is its attribute's, with its character unless the attribute
  // hides it: each attribute is read once, not once a cell.
  std::array<CellLook, 256> ofAttr;
  std::array<bool, 256> read{};
  for (int r = 1; r <= rows; ++r) {
    if (!HasRow(which, r)) continue;
    CellLook* row = &looks[static_cast<std::size_t>(r - 1) * kScreenColumns];
    const std::uint8_t* cell = &next.cells[static_cast<std::size_t>(r - 1) * kRowBytes];
    for (int c = 0; c < kScreenColumns; ++c, cell += kCellBytes) {
      const std::uint8_t attr = cell[1];
      if (!read[attr]) {
        ofAttr[attr] = LookOfCell('A', attr, next.monochrome, next.blinkEnabled);
        read[attr] = true;
      }
      CellLook look = ofAttr[attr];
      if (look.glyph != ' ') look.glyph = cell[0] == 0 ? ' ' : cell[0];
      row[c] = look;
    }
  }
}

// Looks are plain bytes without padding: rows compare as memory.
static_assert(std::has_unique_object_representations_v<CellLook>);
bool SameRow(const CellLook* a, const CellLook* b) { return std::memcmp(a, b, sizeof(CellLook) * kScreenColumns) == 0; }

