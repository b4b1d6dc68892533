#include "platform/terminal/frame_writer.h"

#include <memory>

#include "platform/terminal/cursor_shape.h"
#include "platform/terminal/row_shifter.h"
#include "platform/terminal/row_writer.h"
#include "platform/terminal/scroll_finder.h"
#include "platform/terminal/scroll_replay.h"

namespace {

void Repaint(TerminalPicture& picture, std::uint8_t rows, std::string& out) {
  out += "\x1b[m\x1b[r\x1b[H\x1b[2J";
  picture.pen = kResetStyle;
  picture.penKnown = true;
  picture.cursorKnown = true;
  picture.cursorRow = 1;
  picture.cursorColumn = 1;
  picture.regionKnown = true;
  picture.regionTop = 1;
  picture.regionBottom = 0;  // the whole terminal
  picture.rows = rows;
  // The clear leaves blanks in the terminal's own colours everywhere.
  picture.looks.fill(CellLook{' ', kResetStyle});
  picture.rowStale.fill(false);
  picture.valid = true;
}

// The rows a scroll moves.
RowSet BandRows(const ScrollEvent& event) {
  RowSet band = 0;
  for (int r = event.top; r <= event.bottom; ++r) band |= RowOf(r);
  return band;
}

// Whether the rows outside the scrolled bands (which) are better written
// before the scrolls: the pen the terminal has is the one their first
// changed cell wants, and the first scroll sets another for the rows it
// brings in. The pen then changes once in the frame instead of twice.
bool RowsFirstPay(const TerminalPicture& picture, const FrameLooks& wants, int rows, RowSet which,
                  const TerminalFrame& next, const ScrollEvent& firstScroll, const WriterOptions& options) {
  if (!picture.penKnown) return false;
  const std::optional<CellStyle> scrollPen = PenForScroll(next, firstScroll, options);
  if (!scrollPen || *scrollPen == picture.pen) return false;
  for (int r = 1; r <= rows; ++r) {
    if (!HasRow(which, r)) continue;
    const CellLook* want = RowLooks(wants, r);
    for (int c = 1; c <= kScreenColumns; ++c) {
      if (picture.rowStale[r - 1] || !(LookAt(picture, r, c) == want[c - 1])) return want[c - 1].style == picture.pen;
    }
  }
  return false;
}

// What one frame works with: the terminal as the writer knows it, the frame
// and its looks, and the rows still to be compared.
struct FrameStep {
  TerminalPicture& picture;
  const TerminalFrame& next;
  const WriterOptions& options;
  FrameLooks& wants;
  std::string& out;
  int rows = 0;           // rows written: those of the frame the terminal has
  bool shown = false;     // the terminal shows the last frame, at this height
  RowSet compare = 0;     // rows that may differ from what the terminal shows
  RowSet looked = 0;      // rows whose looks are in wants
};

// Repaints all when the terminal shows something else, or a scroll would not fit it.
void StartFrame(FrameStep& step, std::span<const ScrollEvent> scrolls, RowSet written) {
  TerminalPicture& picture = step.picture;
  step.rows = std::min<int>(step.next.rows, picture.terminalRows);
  step.shown = picture.valid && picture.rows == step.next.rows;
  for (const ScrollEvent& event : scrolls) {
    if (step.shown && !ScrollFits(picture, event)) picture.valid = false;
  }
  if (!picture.valid || picture.rows != step.next.rows) {
    Repaint(picture, step.next.rows, step.out);
    step.shown = false;
  }
  // Only rows written since the last frame can differ from what the terminal
  // shows, unless the terminal shows something else or the cells are read otherwise.
  step.compare = written;
  if (!step.shown || picture.looksMonochrome != step.next.monochrome || picture.looksBlink != step.next.blinkEnabled) {
    step.compare = kEveryRow;
  }
  picture.looksMonochrome = step.next.monochrome;
  picture.looksBlink = step.next.blinkEnabled;
}

// The looks of the rows in which that are not in wants yet.
void LookAtRows(FrameStep& step, RowSet which) {
  LooksOfRows(step.next, step.rows, which & ~step.looked, step.wants);
  step.looked |= which;
}

// The PC's own scrolls, replayed; the rows they leave alone go first when
// that pays (see RowsFirstPay). Rows whose contents the terminal lost are compared after.
void ReplayScrolls(FrameStep& step, std::span<const ScrollEvent> scrolls) {
  TerminalPicture& picture = step.picture;
  RowSet done = 0;
  if (step.shown && !scrolls.empty()) {
    RowSet bands = 0;
    for (const ScrollEvent& event : scrolls) bands |= BandRows(event);
    RowSet outside = step.compare & ~bands;
    for (int r = 1; r <= step.rows; ++r) {
      if (picture.rowStale[r - 1] && !HasRow(bands, r)) outside |= RowOf(r);
    }
    if (outside != 0) {
      LookAtRows(step, outside);
      if (RowsFirstPay(picture, step.wants, step.rows, outside, step.next, scrolls.front(), step.options)) {
        WriteRowsShifting(picture, step.wants, step.rows, outside, step.options, step.out);
        done = outside;
      }
    }
    for (const ScrollEvent& event : scrolls) ApplyScroll(picture, step.next, event, step.options, step.out);
  }
  for (int r = 1; r <= step.rows; ++r) {
    if (picture.rowStale[r - 1]) step.compare |= RowOf(r);
  }
  step.compare &= ~done;
}

// A scroll of rows the terminal shows moved (a page redrawn after a move),
// when the cheap count finds one. Every row is compared then: a scroll moves
// rows that were not written too.
std::optional<FoundScroll> FindMovedRows(FrameStep& step) {
  const TerminalPicture& picture = step.picture;
  if (!step.shown || !step.options.findScrolls || step.compare == 0) return std::nullopt;
  RowHashes hashes;  // the rows looked at are hashed once for both
  if (!MovedRowsMayPay(picture, step.wants, step.rows, step.compare, hashes)) return std::nullopt;
  LookAtRows(step, kEveryRow);
  step.compare = kEveryRow;
  return FindScroll(picture, step.wants, step.rows, step.options, hashes);
}

// The rows and the cursor after the scroll found, on picture: the rows the
// scroll leaves alone first when the pen the terminal has is theirs, so that
// it changes once.
void WriteScrolled(TerminalPicture& picture, const FrameStep& step, const ScrollEvent& event, std::string& bytes) {
  const RowSet band = BandRows(event);
  const RowSet outside = ~band & step.compare;
  const bool outsideFirst =
      outside != 0 && RowsFirstPay(picture, step.wants, step.rows, outside, step.next, event, step.options);
  if (outsideFirst) WriteRowsShifting(picture, step.wants, step.rows, outside, step.options, bytes);
  ApplyScroll(picture, step.next, event, step.options, bytes);
  WriteRowsShifting(picture, step.wants, step.rows, outsideFirst ? band : kEveryRow, step.options, bytes);
  WriteCursor(picture, step.next, step.rows, step.options, bytes);
}

// A saving by the cheap count, beyond what shifting the band's rows sideways
// in place might win, past which the scroll is sent unmeasured: the rest the
// count leaves out (the pen, moves counted at a guess) comes to a few bytes.
constexpr int kSureSaving = 64;

// A saving by the cheap count, a row of the band, past which no sideways
// shift is looked for: shifts that win back so much on every row are lines
// alike but for their start throughout, which a page of text does not have.
constexpr int kSidewaysWorthLooking = 8;

// Whether the scroll found saves bytes for certain: the cheap count does not
// see rows written in place shifted sideways (lines alike but for their
// start), so what such shifts might gain on the band's rows is taken off it,
// unless the saving is past what they could plausibly gain.
bool SurelyPays(const FrameStep& step, const FoundScroll& found) {
  int saving = found.saving;
  const int height = found.event.bottom - found.event.top + 1;
  if (saving >= kSureSaving + kSidewaysWorthLooking * height) return true;
  for (int r = found.event.top; r <= found.event.bottom && saving >= kSureSaving; ++r) {
    if (HasRow(step.compare, r)) saving -= SidewaysGain(step.picture, RowLooks(step.wants, r), r, step.options);
  }
  return saving >= kSureSaving;
}

// The scroll found is sent only if the whole frame is really shorter with it,
// the scroll region it gives up counted at what setting it again costs, unless
// it surely pays. The frame is written with the scroll first, on the picture
// itself, and the other way on a copy: the picture is copied back only when
// that is shorter. Measuring both ways encodes the frame twice.
void WriteWithOrWithout(FrameStep& step, const FoundScroll& found) {
  if (SurelyPays(step, found)) {
    WriteScrolled(step.picture, step, found.event, step.out);
    return;
  }
  TerminalPicture unscrolled = step.picture;
  const KnownRegion before = RegionOf(unscrolled);
  const std::size_t start = step.out.size();
  WriteScrolled(step.picture, step, found.event, step.out);
  const std::size_t withScroll = step.out.size() - start;
  std::string without;
  WriteRowsShifting(unscrolled, step.wants, step.rows, step.compare, step.options, without);
  WriteCursor(unscrolled, step.next, step.rows, step.options, without);
  if (withScroll + RegionRestoreCost(before, step.picture) >= without.size() + RegionRestoreCost(before, unscrolled)) {
    step.picture = unscrolled;
    step.out.resize(start);
    step.out += without;
  }
}

}  // namespace

void WriteFrame(TerminalPicture& picture, const TerminalFrame& next, std::span<const ScrollEvent> scrolls,
                const WriterOptions& options, std::string& out, RowSet written) {
  auto wants = std::make_unique<FrameLooks>();  // large: off the stack
  WriteFrame(picture, next, scrolls, options, out, written, *wants);
}

void WriteFrame(TerminalPicture& picture, const TerminalFrame& next, std::span<const ScrollEvent> scrolls,
                const WriterOptions& options, std::string& out, RowSet written, FrameLooks& wants) {
  FrameStep step{picture, next, options, wants, out};
  StartFrame(step, scrolls, written);
  ReplayScrolls(step, scrolls);
  LookAtRows(step, step.compare);
  if (scrolls.empty()) {
    if (std::optional<FoundScroll> found = FindMovedRows(step)) {
      WriteWithOrWithout(step, *found);
      return;
    }
  }
  WriteRowsShifting(picture, wants, step.rows, step.compare, options, out);
  WriteCursor(picture, next, step.rows, options, out);
}
