#include "platform/terminal/terminal_picture.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

// The old looks stay in the array; the cleared flags are what keep them from being trusted.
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
  // A cell's look is its attribute's, with its character unless the attribute
  // hides it: each attribute is read once, not once a cell, into the look's
  // other seven bytes and a mask that keeps or drops the character. A cell
  // left with no character (NUL, or hidden) shows a blank. The looks are
  // moved as the eight bytes they are (the glyph the first of them).
  static_assert(sizeof(CellLook) == sizeof(std::uint64_t) && offsetof(CellLook, glyph) == 0);
  std::array<std::uint64_t, 256> styleOf;
  std::array<std::uint8_t, 256> glyphMask;
  std::array<bool, 256> read{};
  for (int r = 1; r <= rows; ++r) {
    if (!HasRow(which, r)) continue;
    CellLook* row = &looks[static_cast<std::size_t>(r - 1) * kScreenColumns];
    const std::uint8_t* cell = &next.cells[static_cast<std::size_t>(r - 1) * kRowBytes];
    // Runs of one attribute are the rule: the last one's style and mask stay at hand.
    int lastAttr = -1;
    std::uint64_t style = 0;
    std::uint8_t mask = 0;
    for (int c = 0; c < kScreenColumns; ++c, cell += kCellBytes) {
      const std::uint8_t attr = cell[1];
      if (attr != lastAttr) {
        if (!read[attr]) {
          const CellLook look =
              LookOfCell('A', attr, AttrMeaningOf(next.monochrome), Bit7MeaningOf(next.blinkEnabled));
          std::memcpy(&styleOf[attr], &look, sizeof look);
          styleOf[attr] &= ~std::uint64_t{0xFF};
          glyphMask[attr] = look.glyph == 'A' ? 0xFF : 0x00;
          read[attr] = true;
        }
        lastAttr = attr;
        style = styleOf[attr];
        mask = glyphMask[attr];
      }
      const std::uint8_t kept = cell[0] & mask;
      const std::uint64_t word = style | (kept == 0 ? std::uint8_t{' '} : kept);
      std::memcpy(static_cast<void*>(&row[c]), &word, sizeof word);  // trivially copyable, no padding
    }
  }
}

// Looks are plain bytes without padding: rows compare as memory.
static_assert(std::has_unique_object_representations_v<CellLook>);
bool SameRow(const CellLook* a, const CellLook* b) { return std::memcmp(a, b, sizeof(CellLook) * kScreenColumns) == 0; }

namespace {

struct LookHalves {
  std::uint32_t low;
  std::uint32_t high;
};

LookHalves HalvesOf(const CellLook& look) {
  LookHalves halves;
  std::memcpy(&halves.low, reinterpret_cast<const unsigned char*>(&look), sizeof halves.low);
  std::memcpy(&halves.high, reinterpret_cast<const unsigned char*>(&look) + sizeof halves.low, sizeof halves.high);
  return halves;
}

int Differ(const LookHalves& x, const LookHalves& y) { return ((x.low ^ y.low) | (x.high ^ y.high)) != 0 ? 1 : 0; }

}  // namespace

int DifferingLooks(const CellLook* a, const CellLook* b, int count) {
  int differing = 0;
  for (int k = 0; k < count; ++k) differing += Differ(HalvesOf(a[k]), HalvesOf(b[k]));
  return differing;
}

int LooksOtherThan(const CellLook* a, const CellLook& look, int count) {
  const LookHalves halves = HalvesOf(look);
  int differing = 0;
  for (int k = 0; k < count; ++k) differing += Differ(HalvesOf(a[k]), halves);
  return differing;
}

// Each look the same as the one after it: one memory comparison, shifted by a look.
bool OneLook(const CellLook* a, int count) {
  return count <= 1 || std::memcmp(a, a + 1, sizeof(CellLook) * static_cast<std::size_t>(count - 1)) == 0;
}
