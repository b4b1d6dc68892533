#include "platform/terminal/scroll_finder.h"

#include <cstdlib>
#include <cstring>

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

// Roughly the bytes WriteRow sends to turn a row showing have (nullptr:
// unknown) into want: the cells that differ, a move before each run of them
// (or the few unchanged cells between printed again), and the blanks the row
// ends in as one erase.
int RowCostEstimate(const CellLook* want, const CellLook* have, const WriterOptions& options) {
  constexpr int kMoveBytes = 5;
  constexpr int kEraseBytes = 3;
  std::uint64_t wanted[kScreenColumns];
  std::uint64_t shown[kScreenColumns];
  for (int c = 0; c < kScreenColumns; ++c) {
    wanted[c] = LookWord(want[c]);
    shown[c] = have == nullptr ? ~wanted[c] : LookWord(have[c]);
  }
  int tail = kScreenColumns;
  const CellLook& last = want[kScreenColumns - 1];
  if (last.glyph == ' ' && ErasesIn(last.style, options)) {
    while (tail > 0 && wanted[tail - 1] == wanted[kScreenColumns - 1]) --tail;
  }
  int bytes = 0;
  int gap = kMoveBytes;  // the way over the unchanged cells before the next change
  for (int c = 0; c < tail; ++c) {
    if (shown[c] != wanted[c]) {
      bytes += 1 + gap;
      gap = 0;
    } else {
      gap = std::min(gap + 1, kMoveBytes);
    }
  }
  for (int c = tail; c < kScreenColumns; ++c) {
    if (shown[c] != wanted[c]) return bytes + kEraseBytes + gap;
  }
  return bytes;
}

// Looks for rows of next that the terminal shows already, moved up or down
// by the same count, as a frame redrawn after a page move has them: when
// scrolling a band of rows saves more bytes than the scroll costs, gives the
// best such band. Rows are compared by hash first, so that this stays cheap.
class ScrollFinder {
 public:
  ScrollFinder(const TerminalPicture& picture, const FrameLooks& wants, int rows, const WriterOptions& options)
      : picture_(picture), wants_(wants), rows_(rows), options_(options) {}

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

  int InPlaceCost(int r) {
    int& cost = inPlaceCost_[r - 1];
    if (cost < 0) {
      cost = changed_[r - 1] ? RowCostEstimate(RowLooks(wants_, r),
                                               picture_.rowStale[r - 1] ? nullptr : RowLooks(picture_, r), options_)
                             : 0;
    }
    return cost;
  }

  // The band that moves rows first..last of next into place, and what it saves.
  void Consider(int first, int last, int lines, std::optional<FoundScroll>& best) {
    int top = lines > 0 ? first : first + lines;
    int bottom = lines > 0 ? last + lines : last;
    ScrollEvent event{static_cast<std::uint8_t>(top), static_cast<std::uint8_t>(bottom), lines};
    int cost = ScrollCost(event);
    // Most of the saving is in the rows that come right: when they do not pay
    // for the scroll, the band is not looked at further.
    int bound = -cost;
    for (int r = first; r <= last; ++r) bound += InPlaceCost(r);
    if (bound <= 0 || (best && bound <= best->saving)) return;
    std::optional<CellLook> blank = ScrolledInLook(event);
    std::array<CellLook, kScreenColumns> blankRow;
    if (blank) blankRow.fill(*blank);
    int saving = -cost;
    for (int r = top; r <= bottom; ++r) {
      int source = r + lines;
      const CellLook* basis = nullptr;
      if (source >= top && source <= bottom) {
        if (!picture_.rowStale[source - 1]) basis = RowLooks(picture_, source);
      } else if (blank) {
        basis = blankRow.data();
      }
      saving += InPlaceCost(r) - RowCostEstimate(RowLooks(wants_, r), basis, options_);
    }
    if (saving > 0 && (!best || saving > best->saving)) best = FoundScroll{event, saving};
  }

  // The look of the rows the terminal brings in, as ApplyScroll leaves them; none when unknown.
  std::optional<CellLook> ScrolledInLook(const ScrollEvent& event) const {
    const CellLook& fill = RowLooks(wants_, event.lines > 0 ? event.bottom : event.top)[kScreenColumns - 1];
    if (ErasesIn(fill.style, options_)) return CellLook{' ', fill.style};
    if (picture_.penKnown && ErasesIn(picture_.pen, options_)) return CellLook{' ', picture_.pen};
    return std::nullopt;
  }

  // Roughly the bytes of the pen, the region and the scroll ApplyScroll sends.
  int ScrollCost(const ScrollEvent& event) const {
    constexpr int kPenBytes = 8;
    constexpr int kMoveBytes = 5;
    int count = std::abs(event.lines);
    int bytes = 0;
    const CellLook& fill = RowLooks(wants_, event.lines > 0 ? event.bottom : event.top)[kScreenColumns - 1];
    if (ErasesIn(fill.style, options_) && !(picture_.penKnown && picture_.pen == fill.style)) bytes += kPenBytes;
    if (!picture_.regionKnown || picture_.regionTop != event.top || picture_.regionBottom != event.bottom) {
      bytes += static_cast<int>(4 + DigitCount(event.top) + DigitCount(event.bottom)) + kMoveBytes;
    }
    if (!options_.linuxConsole) return bytes + static_cast<int>(CountedCost(count));
    // Line feeds at the bottom margin, or reverse index at the top one.
    return bytes + kMoveBytes + (event.lines > 0 ? count : 2 * count);
  }

  const TerminalPicture& picture_;
  const FrameLooks& wants_;
  int rows_;
  const WriterOptions& options_;
  std::array<bool, kMaxScreenRows> changed_{};          // row differs from what the terminal shows there
  std::array<std::uint64_t, kMaxScreenRows> oldHash_{};  // of what the terminal shows (rows not stale)
  std::array<std::uint64_t, kMaxScreenRows> newHash_{};  // of next (changed rows)
  std::array<int, kMaxScreenRows> inPlaceCost_{};        // RowCostEstimate against the row there; -1: not yet
};


}  // namespace

std::optional<FoundScroll> FindScroll(const TerminalPicture& picture, const FrameLooks& wants, int rows,
                                      const WriterOptions& options) {
  return ScrollFinder(picture, wants, rows, options).Find();
}
