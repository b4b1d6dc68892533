#include "platform/terminal/scroll_finder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "platform/terminal/cursor_shape.h"
#include "platform/terminal/row_shifter.h"
#include "platform/terminal/row_writer.h"
#include "platform/terminal/scroll_replay.h"

namespace {

// A look as one number, for fast comparing and hashing.
std::uint64_t LookWord(const CellLook& look) {
  static_assert(sizeof(CellLook) == sizeof(std::uint64_t));
  std::uint64_t word;
  std::memcpy(&word, &look, sizeof word);
  return word;
}

// FNV-1a over the row's looks, a cell at a time, in four interleaved lanes
// (one chain of multiplications would be four times slower), folded at the end.
std::uint64_t RowHash(const CellLook* row) {
  static_assert(kScreenColumns % 4 == 0);
  constexpr std::uint64_t kPrime = 1099511628211ull;
  std::uint64_t lanes[4] = {14695981039346656037ull, 1, 2, 3};
  for (int c = 0; c < kScreenColumns; c += 4) {
    for (int lane = 0; lane < 4; ++lane) lanes[lane] = (lanes[lane] ^ LookWord(row[c + lane])) * kPrime;
  }
  std::uint64_t hash = lanes[0];
  for (int lane = 1; lane < 4; ++lane) hash = (hash ^ lanes[lane]) * kPrime;
  return hash;
}

// Moved rows, by the same count, that make a scroll worth measuring.
constexpr int kMovedRowsToPay = 2;

// About the bytes of bringing a row showing shown (nullptr: blanks in the look
// of want's last cell, as a scroll brings in) to want: the cells that differ,
// the blanks at the end of the row as one erase.
int CellsToWrite(const CellLook* want, const CellLook* shown) {
  const CellLook blank{' ', want[kScreenColumns - 1].style};
  auto at = [&](int c) -> const CellLook& { return shown ? shown[c] : blank; };
  int end = kScreenColumns;
  while (end > 0 && want[end - 1] == blank) --end;
  int cells = 0;
  for (int c = 0; c < end; ++c) cells += want[c] == at(c) ? 0 : 1;
  for (int c = end; c < kScreenColumns; ++c) {
    if (!(at(c) == blank)) return cells + 3;
  }
  return cells;
}

// Whether scrolling the band that brings the one row r moved by lines into
// place may save bytes: the band's rows written after the scroll against
// written in place, counted in cells that differ, the scroll itself left to
// the exact measure. Rows not in which show what they are to show already.
bool OneMovedRowPays(const TerminalPicture& picture, const FrameLooks& wants, int r, int lines, RowSet which) {
  const int top = lines > 0 ? r : r + lines;
  const int bottom = lines > 0 ? r + lines : r;
  int change = 0;
  for (int row = top; row <= bottom; ++row) {
    if (picture.rowStale[row - 1]) continue;
    const CellLook* want = HasRow(which, row) ? RowLooks(wants, row) : RowLooks(picture, row);
    const int source = row + lines;
    const CellLook* after = source >= top && source <= bottom && !picture.rowStale[source - 1]
                                ? RowLooks(picture, source) : nullptr;
    change += CellsToWrite(want, after) - CellsToWrite(want, RowLooks(picture, row));
  }
  return change < 0;
}

// Looks for rows of next that the terminal shows already, moved up or down
// by the same count, as a frame redrawn after a page move has them: when
// scrolling a band of rows saves more bytes than the scroll costs, gives the
// best such band. Rows are compared by hash first, so that this stays cheap.
class ScrollFinder {
 public:
  ScrollFinder(const TerminalPicture& picture, const TerminalFrame& next, const FrameLooks& wants, int rows,
               const WriterOptions& options)
      : picture_(picture), next_(next), wants_(wants), rows_(rows), options_(options), scratch_(picture) {}

  std::optional<FoundScroll> Find() {
    bool anyChanged = false;
    for (int r = 1; r <= rows_; ++r) {
      changed_[r - 1] = picture_.rowStale[r - 1] || !SameRow(RowLooks(wants_, r), RowLooks(picture_, r));
      anyChanged = anyChanged || changed_[r - 1];
      inPlaceCost_[r - 1] = -1;
    }
    if (!anyChanged) return std::nullopt;
    for (int r = 1; r <= rows_; ++r) {
      if (!picture_.rowStale[r - 1]) oldHash_[r - 1] = RowHash(RowLooks(picture_, r));
      if (changed_[r - 1]) newHash_[r - 1] = RowHash(RowLooks(wants_, r));
    }
    std::optional<FoundScroll> best;
    for (int lines = 1 - rows_; lines < rows_; ++lines) {
      if (lines == 0) continue;
      // The rows that would show right after the shift and do not now, in runs.
      // Each run is a band; so is the span of them all when there are several.
      int spanFirst = 0;
      int spanLast = 0;
      int runFirst = 0;
      int runLast = 0;
      int runs = 0;
      for (int r = 1; r <= rows_ + 1; ++r) {
        if (r <= rows_ && Gains(r, lines)) {
          if (spanFirst == 0) spanFirst = r;
          spanLast = r;
          if (runFirst == 0) runFirst = r;
          runLast = r;
        } else if (runFirst != 0) {
          Consider(runFirst, runLast, lines, best);
          runFirst = 0;
          ++runs;
        }
      }
      if (runs > 1) Consider(spanFirst, spanLast, lines, best);
    }
    return best;
  }

 private:
  // Row r of next equals what the terminal shows lines rows further down, and not what it shows there.
  bool Gains(int r, int lines) const {
    int source = r + lines;
    if (!changed_[r - 1] || source < 1 || source > rows_ || picture_.rowStale[source - 1]) return false;
    return newHash_[r - 1] == oldHash_[source - 1] && SameRow(RowLooks(wants_, r), RowLooks(picture_, source));
  }

  // What the row writer itself sends for row r of next on picture, from a
  // cursor it does not know (each row as a piece of the frame of its own);
  // picture is left as it was.
  int RowBytes(TerminalPicture& picture, int r) {
    std::array<CellLook, kScreenColumns> looks;
    std::copy_n(&LookAt(picture, r, 1), kScreenColumns, looks.begin());
    const bool stale = picture.rowStale[r - 1];
    const CellStyle pen = picture.pen;
    const bool penKnown = picture.penKnown;
    const std::uint8_t cursorRow = picture.cursorRow, cursorColumn = picture.cursorColumn;
    const bool cursorKnown = picture.cursorKnown;
    picture.cursorKnown = false;
    bytes_.clear();
    WriteRow(picture, RowLooks(wants_, r), r, options_, bytes_);
    std::copy(looks.begin(), looks.end(), &LookAt(picture, r, 1));
    picture.rowStale[r - 1] = stale;
    picture.pen = pen;
    picture.penKnown = penKnown;
    picture.cursorRow = cursorRow;
    picture.cursorColumn = cursorColumn;
    picture.cursorKnown = cursorKnown;
    return static_cast<int>(bytes_.size());
  }

  int InPlaceCost(int r) {
    int& cost = inPlaceCost_[r - 1];
    if (cost < 0) cost = changed_[r - 1] ? RowBytes(scratch_, r) : 0;
    return cost;
  }

  // The bytes of the whole frame as the writer sends it on picture: the rows, then the cursor.
  int FrameBytes(TerminalPicture& picture) {
    bytes_.clear();
    WriteRowsShifting(picture, wants_, rows_, kEveryRow, options_, bytes_);
    WriteCursor(picture, next_, rows_, options_, bytes_);
    return static_cast<int>(bytes_.size());
  }

  // The band that moves rows first..last of next into place, and what it
  // saves: the frame as the writer sends it after the scroll replay, against
  // the frame without the scroll.
  void Consider(int first, int last, int lines, std::optional<FoundScroll>& best) {
    int top = lines > 0 ? first : first + lines;
    int bottom = lines > 0 ? last + lines : last;
    ScrollEvent event{static_cast<std::uint8_t>(top), static_cast<std::uint8_t>(bottom), lines};
    // The saving is in the band's rows: those that come right and those the
    // scroll brings in blank. When they could not beat the best band even
    // with a free scroll, costing nothing after it, the band is not looked at further.
    int bound = 0;
    for (int r = top; r <= bottom; ++r) bound += InPlaceCost(r);
    if (bound <= 0 || (best && bound <= best->saving)) return;
    if (withoutScroll_ < 0) {
      TerminalPicture unscrolled = picture_;
      withoutScroll_ = FrameBytes(unscrolled) + static_cast<int>(RegionRestoreCost(RegionOf(picture_), unscrolled));
    }
    TerminalPicture scrolled = picture_;
    bytes_.clear();
    ApplyScroll(scrolled, next_, event, options_, bytes_);
    const int scrollBytes = static_cast<int>(bytes_.size());
    const int saving = withoutScroll_ - scrollBytes - FrameBytes(scrolled) -
                       static_cast<int>(RegionRestoreCost(RegionOf(picture_), scrolled));
    if (saving > 0 && (!best || saving > best->saving)) best = FoundScroll{event, saving};
  }

  const TerminalPicture& picture_;
  const TerminalFrame& next_;
  const FrameLooks& wants_;
  int rows_;
  const WriterOptions& options_;
  std::array<bool, kMaxScreenRows> changed_{};          // row differs from what the terminal shows there
  std::array<std::uint64_t, kMaxScreenRows> oldHash_{};  // of what the terminal shows (rows not stale)
  std::array<std::uint64_t, kMaxScreenRows> newHash_{};  // of next (changed rows)
  std::array<int, kMaxScreenRows> inPlaceCost_{};        // RowBytes against the row there; -1: not yet
  TerminalPicture scratch_;                              // the picture, for measuring rows on
  int withoutScroll_ = -1;                               // bytes of the frame without a scroll; -1: not yet
  std::string bytes_;                                    // what a measured piece would send
};


}  // namespace

bool MovedRowsMayPay(const TerminalPicture& picture, const FrameLooks& wants, int rows, RowSet which) {
  std::array<std::uint64_t, kMaxScreenRows> oldHash{};
  bool hashed = false;
  std::array<int, 2 * kMaxScreenRows> movedBy{};    // rows found moved by each count, offset by rows
  std::array<int, 2 * kMaxScreenRows> movedRow{};   // the first such row
  for (int r = 1; r <= rows; ++r) {
    const CellLook* want = RowLooks(wants, r);
    if (!HasRow(which, r)) continue;
    if (!picture.rowStale[r - 1] && SameRow(want, RowLooks(picture, r))) continue;
    if (!hashed) {
      for (int s = 1; s <= rows; ++s) {
        if (!picture.rowStale[s - 1]) oldHash[s - 1] = RowHash(RowLooks(picture, s));
      }
      hashed = true;
    }
    const std::uint64_t hash = RowHash(want);
    for (int s = 1; s <= rows; ++s) {
      if (s == r || picture.rowStale[s - 1] || oldHash[s - 1] != hash || !SameRow(want, RowLooks(picture, s))) continue;
      const auto at = static_cast<std::size_t>(s - r + rows);
      if (++movedBy[at] >= kMovedRowsToPay) return true;
      movedRow[at] = r;
    }
  }
  // Counts with one moved row each: the cells of its band say whether it may pay.
  for (std::size_t at = 0; at < movedBy.size(); ++at) {
    if (movedBy[at] == 1 && OneMovedRowPays(picture, wants, movedRow[at], static_cast<int>(at) - rows, which)) {
      return true;
    }
  }
  return false;
}

std::optional<FoundScroll> FindScroll(const TerminalPicture& picture, const TerminalFrame& next,
                                      const FrameLooks& wants, int rows, const WriterOptions& options) {
  auto finder = std::make_unique<ScrollFinder>(picture, next, wants, rows, options);  // large: off the stack
  return finder->Find();
}
