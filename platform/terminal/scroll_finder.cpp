#include "platform/terminal/scroll_finder.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>

#include "platform/terminal/terminal_sequences.h"

namespace {

// A look as one number, for fast comparing and hashing.
std::uint64_t LookWord(const CellLook& look) {
  static_assert(sizeof(CellLook) == sizeof(std::uint64_t));
  std::uint64_t word;
  std::memcpy(&word, &look, sizeof word);
  return word;
}

// FNV-1a over the row's looks, a cell at a time, in four interleaved lanes
// (one chain of multiplications would be four times slower), folded at the
// end. The lanes are spelled out: at -O2 a loop over them is not unrolled.
std::uint64_t RowHash(const CellLook* row) {
  static_assert(kScreenColumns % 4 == 0);
  constexpr std::uint64_t kPrime = 1099511628211ull;
  std::uint64_t lane0 = 14695981039346656037ull;
  std::uint64_t lane1 = 1;
  std::uint64_t lane2 = 2;
  std::uint64_t lane3 = 3;
  for (int c = 0; c < kScreenColumns; c += 4) {
    lane0 = (lane0 ^ LookWord(row[c])) * kPrime;
    lane1 = (lane1 ^ LookWord(row[c + 1])) * kPrime;
    lane2 = (lane2 ^ LookWord(row[c + 2])) * kPrime;
    lane3 = (lane3 ^ LookWord(row[c + 3])) * kPrime;
  }
  std::uint64_t hash = lane0;
  hash = (hash ^ lane1) * kPrime;
  hash = (hash ^ lane2) * kPrime;
  hash = (hash ^ lane3) * kPrime;
  return hash;
}

std::uint64_t ShownHash(RowHashes& hashes, const TerminalPicture& picture, int r) {
  if (!HasRow(hashes.shownTaken, r)) {
    hashes.shown[r - 1] = RowHash(RowLooks(picture, r));
    hashes.shownTaken |= RowOf(r);
  }
  return hashes.shown[r - 1];
}

std::uint64_t WantedHash(RowHashes& hashes, const FrameLooks& wants, int r) {
  if (!HasRow(hashes.wantedTaken, r)) {
    hashes.wanted[r - 1] = RowHash(RowLooks(wants, r));
    hashes.wantedTaken |= RowOf(r);
  }
  return hashes.wanted[r - 1];
}

// Moved rows, by the same count, that make a scroll worth measuring.
constexpr int kMovedRowsToPay = 2;

// Where the cells of want end: the cells after it are blanks in the look of its last cell.
int ContentEnd(const CellLook* want) {
  const std::uint64_t blank = LookWord(CellLook{' ', want[kScreenColumns - 1].style});
  int end = kScreenColumns;
  while (end > 0 && LookWord(want[end - 1]) == blank) --end;
  return end;
}

// About the bytes of bringing a row showing shown (nullptr: blanks in the look
// of want's last cell, as a scroll brings in) to want, whose content ends at
// end (ContentEnd): the cells that differ, the blanks at the end of the row as one erase.
int CellsToWrite(const CellLook* want, int end, const CellLook* shown) {
  // Looks compared as words: this runs for every row of every band looked at.
  const CellLook blankLook{' ', want[kScreenColumns - 1].style};
  if (!shown) return LooksOtherThan(want, blankLook, end);
  const int cells = DifferingLooks(want, shown, end);
  return LooksOtherThan(shown + end, blankLook, kScreenColumns - end) > 0 ? cells + 3 : cells;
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
    const int end = ContentEnd(want);
    change += CellsToWrite(want, end, after) - CellsToWrite(want, end, RowLooks(picture, row));
  }
  return change < 0;
}

// Whether the row shows one blank look from its second cell on: an empty
// line of the page, or one with only the cut mark of a sideways move in
// front. Such rows are alike wherever they stand and say nothing of a move.
constexpr std::uint8_t kLeftCutMark = 0xAE;
bool FeaturelessRow(const CellLook* row) {
  if (row[1].glyph != ' ' || (row[0].glyph != ' ' && row[0].glyph != kLeftCutMark)) return false;
  for (int c = 2; c < kScreenColumns; ++c) {
    if (!(row[c] == row[1])) return false;
  }
  return true;
}

// Whether the row shows one blank look in every cell.
bool BlankRow(const CellLook* row) { return FeaturelessRow(row) && row[0] == row[1]; }

// About the bytes of reaching a row of the frame and bringing it from shown
// (nullptr: blanks, as a scroll brings in or an unknown row) to want.
constexpr int kRowMoveBytes = 4;
int RowEstimate(const CellLook* want, int end, const CellLook* shown) {
  if (shown && SameRow(want, shown)) return 0;
  const int cells = CellsToWrite(want, end, shown);
  return cells == 0 ? 0 : cells + kRowMoveBytes;
}

// Shifts looked at beyond the first: those with the most moved rows.
constexpr int kShiftsLooked = 2;

// Looks for rows of next that the terminal shows already, moved up or down
// by the same count, as a frame redrawn after a page move has them, and gives
// the band whose scroll saves the most bytes by a cheap count: the cells that
// differ, row by row, against the cost of the scroll. Rows are compared by
// hash; blank rows match everywhere, so they count for little in choosing the
// shifts looked at. The caller measures the one band found exactly.
class ScrollFinder {
 public:
  ScrollFinder(const TerminalPicture& picture, const FrameLooks& wants, int rows, const WriterOptions& options,
               RowHashes& hashes)
      : picture_(picture), wants_(wants), rows_(rows), options_(options), hashes_(hashes) {}

  std::optional<FoundScroll> Find() {
    bool anyChanged = false;
    for (int r = 1; r <= rows_; ++r) {
      const CellLook* want = RowLooks(wants_, r);
      changed_[r - 1] = picture_.rowStale[r - 1] || !SameRow(want, RowLooks(picture_, r));
      anyChanged = anyChanged || changed_[r - 1];
      blank_[r - 1] = FeaturelessRow(want);
      if (!picture_.rowStale[r - 1]) oldHash_[r - 1] = ShownHash(hashes_, picture_, r);
      if (changed_[r - 1]) newHash_[r - 1] = WantedHash(hashes_, wants_, r);
      inPlace_[r - 1] = -1;
      fromBlank_[r - 1] = -1;
      end_[r - 1] = -1;
    }
    if (!anyChanged) return std::nullopt;
    // Moved rows by shift, then the shifts with the most of them; a blank
    // row counts as a small part of one, so that shifts of text rows come
    // first. The rows the terminal shows are chained by the low bits of
    // their hash, and each changed row meets only those of its chain.
    std::array<int, kHashSlots> chainOf;
    chainOf.fill(0);
    std::array<int, kMaxScreenRows + 1> nextInChain{};  // by row; 0 ends a chain
    for (int s = 1; s <= rows_; ++s) {
      if (picture_.rowStale[s - 1]) continue;
      int& head = chainOf[oldHash_[s - 1] % kHashSlots];
      nextInChain[s] = head;
      head = s;
    }
    std::array<int, 2 * kMaxScreenRows> moved{};
    for (int r = 1; r <= rows_; ++r) {
      if (!changed_[r - 1]) continue;
      const std::uint64_t hash = newHash_[r - 1];
      for (int s = chainOf[hash % kHashSlots]; s != 0; s = nextInChain[s]) {
        if (s != r && oldHash_[s - 1] == hash) {
          moved[static_cast<std::size_t>(s - r + rows_)] += blank_[r - 1] ? 1 : kMaxScreenRows;
        }
      }
    }
    std::array<int, kShiftsLooked> shifts{};
    for (int lines = 1 - rows_; lines < rows_; ++lines) {
      const int count = moved[static_cast<std::size_t>(lines + rows_)];
      if (lines == 0 || count == 0) continue;
      for (int i = 0; i < kShiftsLooked; ++i) {
        const int held = shifts[i] == 0 ? 0 : moved[static_cast<std::size_t>(shifts[i] + rows_)];
        if (count > held) {
          for (int k = kShiftsLooked - 1; k > i; --k) shifts[k] = shifts[k - 1];
          shifts[i] = lines;
          break;
        }
      }
    }
    std::optional<FoundScroll> best;
    for (int lines : shifts) {
      if (lines != 0) ConsiderShift(lines, best);
    }
    ConsiderClearing(best);
    return best;
  }

 private:
  // Chains of the rows the terminal shows, by hash: a power of two past the rows.
  static constexpr std::uint64_t kHashSlots = 128;
  static_assert(kHashSlots >= 2 * kMaxScreenRows);

  // Row r of next equals what the terminal shows lines rows further down, and
  // not what it shows there. Equal hashes are taken for equal rows: a count
  // chooses the band, and every row is compared again as it is written.
  bool Fits(int r, int lines) const {
    const int source = r + lines;
    if (!changed_[r - 1] || source < 1 || source > rows_ || picture_.rowStale[source - 1]) return false;
    return newHash_[r - 1] == oldHash_[source - 1];
  }

  // The bands of one shift: each run of rows it brings into place, and the
  // span of them all when there are several.
  void ConsiderShift(int lines, std::optional<FoundScroll>& best) {
    int spanFirst = 0;
    int spanLast = 0;
    int runFirst = 0;
    int runLast = 0;
    int runs = 0;
    for (int r = 1; r <= rows_ + 1; ++r) {
      if (r <= rows_ && Fits(r, lines)) {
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

  // A scroll of nearly its whole height clears a band: its rows then need
  // no erasing (a jump to a page that shares no rows with this one). The
  // band is the one whose rows cost the most more in place than from blank,
  // found in one pass; the row the scroll keeps is counted by Consider.
  void ConsiderClearing(std::optional<FoundScroll>& best) {
    int sum = 0;
    int start = 1;
    int bestSum = 0;
    int bestTop = 0;
    int bestBottom = 0;
    for (int r = 1; r <= rows_; ++r) {
      if (sum <= 0) {
        sum = 0;
        start = r;
      }
      sum += InPlace(r) - FromBlank(r);
      if (sum > bestSum && r > start) {
        bestSum = sum;
        bestTop = start;
        bestBottom = r;
      }
    }
    if (bestTop == 0) return;
    Consider(bestTop, bestTop, bestBottom - bestTop, best);
    Consider(bestBottom, bestBottom, bestTop - bestBottom, best);
  }

  int End(int r) {
    int& end = end_[r - 1];
    if (end < 0) end = ContentEnd(RowLooks(wants_, r));
    return end;
  }

  int FromBlank(int r) {
    int& cost = fromBlank_[r - 1];
    if (cost < 0) cost = RowEstimate(RowLooks(wants_, r), End(r), nullptr);
    return cost;
  }

  int InPlace(int r) {
    int& cost = inPlace_[r - 1];
    if (cost < 0) {
      cost = !changed_[r - 1] ? 0
                              : RowEstimate(RowLooks(wants_, r), End(r),
                                            picture_.rowStale[r - 1] ? nullptr : RowLooks(picture_, r));
    }
    return cost;
  }

  // RowEstimate of row r brought from lines rows further down; the bands of
  // one shift share their rows.
  int Brought(int r, int lines) {
    if (broughtBy_[r - 1] != lines) {
      broughtBy_[r - 1] = lines;
      broughtCost_[r - 1] = Fits(r, lines) ? 0 : RowEstimate(RowLooks(wants_, r), End(r), RowLooks(picture_, r + lines));
    }
    return broughtCost_[r - 1];
  }

  // RowEstimate of row r from a row of fill, the blanks a scroll brings in
  // when they are not the row's own: the bands of one pen share it.
  int FromFill(int r, const CellLook& fill) {
    if (!filledKnown_[r - 1] || !(filledWith_[r - 1] == fill)) {
      std::array<CellLook, kScreenColumns> filled;
      filled.fill(fill);
      filledCost_[r - 1] = RowEstimate(RowLooks(wants_, r), End(r), filled.data());
      filledWith_[r - 1] = fill;
      filledKnown_[r - 1] = true;
    }
    return filledCost_[r - 1];
  }

  // The band that moves rows first..last of next into place, and what it saves by the cheap count.
  void Consider(int first, int last, int lines, std::optional<FoundScroll>& best) {
    const int top = lines > 0 ? first : first + lines;
    const int bottom = lines > 0 ? last + lines : last;
    const int height = bottom - top + 1;
    // The rows the scroll brings in are blanks in the pen the scroll replay
    // sets: the style the last new row ends in, where the terminal erases in it.
    const CellStyle penStyle = RowLooks(wants_, lines > 0 ? bottom : top)[kScreenColumns - 1].style;
    const CellLook fill = ErasesIn(penStyle, options_) ? CellLook{' ', penStyle} : kUnknownLook;
    int saving = 0;
    for (int r = top; r <= bottom; ++r) {
      const int source = r + lines;
      const bool brought = source >= top && source <= bottom && !picture_.rowStale[source - 1];
      const CellLook* want = RowLooks(wants_, r);
      int after = 0;
      if (brought) {
        after = Brought(r, lines);
      } else if (fill == CellLook{' ', want[kScreenColumns - 1].style}) {
        after = FromBlank(r);
      } else {
        after = FromFill(r, fill);
      }
      saving += InPlace(r) - after;
    }
    const bool sameRegion = picture_.regionKnown && picture_.regionTop == top &&
                            (picture_.regionBottom == bottom ||
                             (picture_.regionBottom == 0 && bottom == picture_.terminalRows));
    const int regionBytes = sameRegion ? 0 : 4 + static_cast<int>(DigitCount(top) + DigitCount(bottom));
    const int scrollBytes = options_.linuxConsole ? std::abs(lines) * (lines > 0 ? 1 : 2) + kRowMoveBytes
                                                  : static_cast<int>(CountedCost(std::abs(lines)));
    saving -= regionBytes + scrollBytes;
    if (std::abs(lines) >= height || saving <= 0) return;
    if (!best || saving > best->saving) {
      best = FoundScroll{ScrollEvent{static_cast<std::uint8_t>(top), static_cast<std::uint8_t>(bottom), lines},
                         saving};
    }
  }

  const TerminalPicture& picture_;
  const FrameLooks& wants_;
  int rows_;
  const WriterOptions& options_;
  RowHashes& hashes_;
  std::array<bool, kMaxScreenRows> changed_{};           // row differs from what the terminal shows there
  std::array<bool, kMaxScreenRows> blank_{};             // row of next is featureless (FeaturelessRow)
  std::array<std::uint64_t, kMaxScreenRows> oldHash_{};  // of what the terminal shows (rows not stale)
  std::array<std::uint64_t, kMaxScreenRows> newHash_{};  // of next (changed rows)
  std::array<int, kMaxScreenRows> inPlace_{};            // RowEstimate of the row where it is; -1: not yet
  std::array<int, kMaxScreenRows> fromBlank_{};          // RowEstimate of the row from blanks; -1: not yet
  std::array<int, kMaxScreenRows> end_{};                // ContentEnd of the row of next; -1: not yet
  std::array<int, kMaxScreenRows> broughtBy_{};          // the shift broughtCost_ is for; 0: none yet
  std::array<int, kMaxScreenRows> broughtCost_{};        // RowEstimate of the row brought by that shift
  std::array<bool, kMaxScreenRows> filledKnown_{};       // filledCost_ is there
  std::array<CellLook, kMaxScreenRows> filledWith_{};    // the fill filledCost_ is for
  std::array<int, kMaxScreenRows> filledCost_{};         // RowEstimate of the row from a row of that fill
};

}  // namespace

bool MovedRowsMayPay(const TerminalPicture& picture, const FrameLooks& wants, int rows, RowSet which,
                     RowHashes& hashes) {
  std::array<int, 2 * kMaxScreenRows> movedBy{};    // rows found moved by each count, offset by rows
  std::array<int, 2 * kMaxScreenRows> movedRow{};   // the first such row
  for (int r = 1; r <= rows; ++r) {
    const CellLook* want = RowLooks(wants, r);
    if (!HasRow(which, r)) continue;
    if (!picture.rowStale[r - 1] && SameRow(want, RowLooks(picture, r))) continue;
    const std::uint64_t hash = WantedHash(hashes, wants, r);
    const bool blank = BlankRow(want);
    if (!blank && FeaturelessRow(want)) continue;  // alike wherever it stands: no sign of a move
    for (int s = 1; s <= rows; ++s) {
      if (s == r || picture.rowStale[s - 1] || ShownHash(hashes, picture, s) != hash ||
          !SameRow(want, RowLooks(picture, s))) {
        continue;
      }
      // A blank row to be made out of something else, shown blank elsewhere:
      // a scroll may clear the rows around it (a box closed over empty lines).
      if (blank) return true;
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

std::optional<FoundScroll> FindScroll(const TerminalPicture& picture, const FrameLooks& wants, int rows,
                                      const WriterOptions& options, RowHashes& hashes) {
  return ScrollFinder(picture, wants, rows, options, hashes).Find();
}
