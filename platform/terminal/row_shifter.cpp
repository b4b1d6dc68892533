#include "platform/terminal/row_shifter.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/terminal/cursor_moves.h"
#include "platform/terminal/row_writer.h"
#include "platform/terminal/scroll_replay.h"
#include "platform/terminal/sgr_codes.h"
#include "platform/terminal/terminal_sequences.h"

namespace {

// Shifts looked at for one row, each from one of the first columns that
// differ: the first, or the one after it (a cut mark that changes).
constexpr int kStartsTried = 2;
// Cells a shift must put right beyond those right in place before it is
// measured exactly: a short line shifted by a column gains a few already.
constexpr int kShiftMustGain = 2;
// Shifts counted for one row at most; the first ones found are the likely ones.
constexpr int kMostCounted = 3;

// What writing one row changes in the picture, to measure a way of writing it and go back.
struct RowSnapshot {
  std::array<CellLook, kScreenColumns> looks;  // the row's looks
  bool stale;                                  // its rowStale
  CellStyle pen;                               // the pen and whether it is known
  bool penKnown;
  bool cursorKnown;                            // the cursor and whether it is known
  std::uint8_t cursorRow;
  std::uint8_t cursorColumn;
  bool regionKnown;                            // the scroll region and whether it is known
  std::uint8_t regionTop;
  std::uint8_t regionBottom;
};

RowSnapshot TakeSnapshot(const TerminalPicture& picture, int row) {
  RowSnapshot snapshot{};
  std::copy_n(RowLooks(picture, row), kScreenColumns, snapshot.looks.begin());
  snapshot.stale = picture.rowStale[row - 1];
  snapshot.pen = picture.pen;
  snapshot.penKnown = picture.penKnown;
  snapshot.cursorKnown = picture.cursorKnown;
  snapshot.cursorRow = picture.cursorRow;
  snapshot.cursorColumn = picture.cursorColumn;
  snapshot.regionKnown = picture.regionKnown;
  snapshot.regionTop = picture.regionTop;
  snapshot.regionBottom = picture.regionBottom;
  return snapshot;
}

void PutBack(TerminalPicture& picture, int row, const RowSnapshot& snapshot) {
  std::copy(snapshot.looks.begin(), snapshot.looks.end(), &LookAt(picture, row, 1));
  picture.rowStale[row - 1] = snapshot.stale;
  picture.pen = snapshot.pen;
  picture.penKnown = snapshot.penKnown;
  picture.cursorKnown = snapshot.cursorKnown;
  picture.cursorRow = snapshot.cursorRow;
  picture.cursorColumn = snapshot.cursorColumn;
  picture.regionKnown = snapshot.regionKnown;
  picture.regionTop = snapshot.regionTop;
  picture.regionBottom = snapshot.regionBottom;
}

// One way to shift a row: from column, by shift (positive: left).
struct RowShift {
  int column = 0;
  int shift = 0;
};

// Looks compared a word a cell: the shifts of every changed row are looked
// at on every frame.
struct RowWords {
  const CellLook* looks;
  std::uint64_t operator[](int column) const {
    static_assert(sizeof(CellLook) == sizeof(std::uint64_t));
    std::uint64_t word;
    std::memcpy(&word, &looks[column], sizeof word);
    return word;
  }
};

// Cells among count from shown and want that are alike.
int AlikeCells(const RowWords& shown, int shownFrom, const RowWords& want, int wantFrom, int count) {
  return count <= 0 ? 0 : count - DifferingLooks(shown.looks + shownFrom - 1, want.looks + wantFrom - 1, count);
}

// Cells from column on that show want after the shift, less those that show
// it in place (inPlace, the same for every shift from column).
int ShiftGain(const RowWords& shown, const RowWords& want, int column, int shift, int inPlace) {
  const int moved = kScreenColumns - column + 1 - std::abs(shift);
  const int after = shift > 0 ? AlikeCells(shown, column + shift, want, column, moved)
                              : AlikeCells(shown, column, want, column - shift, moved);
  return after - inPlace;
}

// Sets the pen, before the shift, to the blank the cells coming in are to
// show, where the terminal erases in it: they are right without being written.
void PenForIncoming(TerminalPicture& picture, const CellLook* want, const RowShift& shift,
                    const WriterOptions& options, std::string& out) {
  const CellLook& incoming = want[shift.shift > 0 ? kScreenColumns - 1 : shift.column - 1];
  if (incoming.glyph == ' ' && ErasesIn(incoming.style, options)) SetPen(picture, incoming.style, options, out);
}

// The bytes of bringing row to want, shifted first or not; the picture is left
// as it was. A scroll region the shift gives up counts with what setting it
// again costs: the region is there for the next scroll of the text area.
std::size_t MeasureRow(TerminalPicture& picture, const CellLook* want, int row, const RowShift* shift,
                       const WriterOptions& options, std::string& scratch) {
  const RowSnapshot snapshot = TakeSnapshot(picture, row);
  scratch.clear();
  if (shift) {
    PenForIncoming(picture, want, *shift, options, scratch);
    ShiftRowCells(picture, row, shift->column, shift->shift, options, scratch);
  }
  WriteRow(picture, want, row, options, scratch);
  std::size_t bytes = scratch.size();
  if (snapshot.regionKnown && (picture.regionTop != snapshot.regionTop || picture.regionBottom != snapshot.regionBottom)) {
    bytes += 4 + DigitCount(snapshot.regionTop) + DigitCount(snapshot.regionBottom);
  }
  PutBack(picture, row, snapshot);
  return bytes;
}

}  // namespace

void ShiftRowCells(TerminalPicture& picture, int row, int column, int shift, const WriterOptions& options,
                   std::string& out) {
  const int count = std::abs(shift);
  CellLook* looks = &LookAt(picture, row, 1);
  // Terminals ignore DCH and ICH on rows outside the scroll region.
  const int regionBottom = picture.regionBottom == 0 ? picture.terminalRows : picture.regionBottom;
  if (!picture.regionKnown || row < picture.regionTop || row > regionBottom) {
    SetRegion(picture, 1, picture.terminalRows, out);
  }
  MoveTo(picture, row, column, out);
  AppendCounted(out, count, shift > 0 ? 'P' : '@');
  const CellLook fill = picture.penKnown && ErasesIn(picture.pen, options) ? ErasedLook(picture) : kUnknownLook;
  if (shift > 0) {
    std::copy(looks + column - 1 + count, looks + kScreenColumns, looks + column - 1);
    std::fill(looks + kScreenColumns - count, looks + kScreenColumns, fill);
  } else {
    std::copy_backward(looks + column - 1, looks + kScreenColumns - count, looks + kScreenColumns);
    std::fill(looks + column - 1, looks + column - 1 + count, fill);
  }
}

namespace {

// Whether the cells from column on all show one look: shifted either way they
// show it still, so no shift can put a cell right that is wrong in place.
bool UniformFrom(const RowWords& shown, int column) {
  return OneLook(shown.looks + column - 1, kScreenColumns - column + 1);
}

// Of the first shifts found, the one that puts the most cells right, counted
// cheaply, and the cells it gains; a shift of 0 when none gains enough.
struct ShiftFound {
  RowShift shift;
  int gain = 0;
};
ShiftFound BestShift(const CellLook* shown, const CellLook* want, const WriterOptions& options) {
  int first = 1;
  while (first <= kScreenColumns && shown[first - 1] == want[first - 1]) ++first;
  const RowWords shownWords{shown};
  const RowWords wantWords{want};
  ShiftFound best;
  if (first > kScreenColumns || UniformFrom(shownWords, first)) return best;
  int bestGain = kShiftMustGain - 1;
  int found = 0;
  for (int start = first; start < first + kStartsTried && start < kScreenColumns && found < kMostCounted; ++start) {
    // A shift is counted when the two cells from start show want after it:
    // with DCH the cells distance columns right of them land there, with ICH
    // they move distance columns right. The row's end ends the distances.
    const std::uint64_t want0 = wantWords[start - 1];
    const std::uint64_t want1 = wantWords[start];
    const std::uint64_t shown0 = shownWords[start - 1];
    const std::uint64_t shown1 = shownWords[start];
    int inPlace = -1;  // counted once a shift from start matches
    auto count = [&](int shift) {
      ++found;
      if (inPlace < 0) inPlace = AlikeCells(shownWords, start, wantWords, start, kScreenColumns - start + 1);
      const int gain = ShiftGain(shownWords, wantWords, start, shift, inPlace);
      if (gain > bestGain) {
        bestGain = gain;
        best = ShiftFound{RowShift{start, shift}, gain};
      }
    };
    for (int distance = 1; distance <= kMaxRowShift && found < kMostCounted; ++distance) {
      if (start + distance + 1 > kScreenColumns) break;
      if (options.deleteCharacters && shownWords[start + distance - 1] == want0 &&
          shownWords[start + distance] == want1) {
        count(distance);
      }
      if (found < kMostCounted && options.insertCharacters && wantWords[start + distance - 1] == shown0 &&
          wantWords[start + distance] == shown1) {
        count(-distance);
      }
    }
  }
  return best;
}

bool MayShift(const TerminalPicture& picture, int row, const WriterOptions& options) {
  return !picture.rowStale[row - 1] && (options.deleteCharacters || options.insertCharacters);
}

}  // namespace

int SidewaysGain(const TerminalPicture& picture, const CellLook* want, int row, const WriterOptions& options) {
  if (!MayShift(picture, row, options)) return 0;
  return BestShift(RowLooks(picture, row), want, options).gain;
}

void WriteRowShifting(TerminalPicture& picture, const CellLook* want, int row, const WriterOptions& options,
                      std::string& out) {
  const CellLook* shown = RowLooks(picture, row);
  if (!MayShift(picture, row, options)) {
    WriteRow(picture, want, row, options, out);
    return;
  }
  if (SameRow(shown, want)) return;
  const RowShift best = BestShift(shown, want, options).shift;
  if (best.shift == 0) {
    WriteRow(picture, want, row, options, out);
    return;
  }
  std::string scratch;
  const std::size_t plain = MeasureRow(picture, want, row, nullptr, options, scratch);
  const std::size_t shifted = MeasureRow(picture, want, row, &best, options, scratch);
  const RowShift* chosen = shifted < plain ? &best : nullptr;
  if (chosen) {
    PenForIncoming(picture, want, *chosen, options, out);
    ShiftRowCells(picture, row, chosen->column, chosen->shift, options, out);
  }
  WriteRow(picture, want, row, options, out);
}

void WriteRowsShifting(TerminalPicture& picture, const FrameLooks& wants, int rows, RowSet which,
                       const WriterOptions& options, std::string& out) {
  for (int r = 1; r <= rows; ++r) {
    if (HasRow(which, r)) WriteRowShifting(picture, RowLooks(wants, r), r, options, out);
  }
}
