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

}  // namespace

void WriteFrame(TerminalPicture& picture, const TerminalFrame& next, std::span<const ScrollEvent> scrolls,
                const WriterOptions& options, std::string& out, RowSet written) {
  auto wants = std::make_unique<FrameLooks>();  // large: off the stack
  WriteFrame(picture, next, scrolls, options, out, written, *wants);
}

void WriteFrame(TerminalPicture& picture, const TerminalFrame& next, std::span<const ScrollEvent> scrolls,
                const WriterOptions& options, std::string& out, RowSet written, FrameLooks& wants) {
  int rows = std::min<int>(next.rows, picture.terminalRows);
  bool shown = picture.valid && picture.rows == next.rows;
  for (const ScrollEvent& event : scrolls) {
    if (shown && !ScrollFits(picture, event)) picture.valid = false;
  }
  if (!picture.valid || picture.rows != next.rows) {
    Repaint(picture, next.rows, out);
    shown = false;
  }
  // Only rows written since the last frame can differ from what the terminal
  // shows, unless the terminal shows something else or the cells are read otherwise.
  RowSet compare = written;
  if (!shown || picture.looksMonochrome != next.monochrome || picture.looksBlink != next.blinkEnabled) {
    compare = kEveryRow;
  }
  picture.looksMonochrome = next.monochrome;
  picture.looksBlink = next.blinkEnabled;
  // Rows the scrolls leave alone may be written before them (see RowsFirstPay).
  RowSet done = 0;
  RowSet looked = 0;
  if (shown && !scrolls.empty()) {
    RowSet bands = 0;
    for (const ScrollEvent& event : scrolls) bands |= BandRows(event);
    RowSet outside = compare & ~bands;
    for (int r = 1; r <= rows; ++r) {
      if (picture.rowStale[r - 1] && !HasRow(bands, r)) outside |= RowOf(r);
    }
    if (outside != 0) {
      LooksOfRows(next, rows, outside, wants);
      looked = outside;
      if (RowsFirstPay(picture, wants, rows, outside, next, scrolls.front(), options)) {
        WriteRowsShifting(picture, wants, rows, outside, options, out);
        done = outside;
      }
    }
  }
  if (shown) {
    for (const ScrollEvent& event : scrolls) ApplyScroll(picture, next, event, options, out);
  }
  for (int r = 1; r <= rows; ++r) {
    if (picture.rowStale[r - 1]) compare |= RowOf(r);
  }
  compare &= ~done;

  LooksOfRows(next, rows, compare & ~looked, wants);
  std::optional<FoundScroll> found;
  if (shown && scrolls.empty() && options.findScrolls && compare != 0 &&
      MovedRowsMayPay(picture, wants, rows, compare)) {
    // A scroll moves rows that were not written too: every row is compared then.
    LooksOfRows(next, rows, ~compare, wants);
    compare = kEveryRow;
    found = FindScroll(picture, next, wants, rows, options);
  }
  if (!found) {
    WriteRowsShifting(picture, wants, rows, compare, options, out);
    WriteCursor(picture, next, rows, options, out);
    return;
  }
  // The scroll is sent only if the whole frame is really shorter with it. The
  // rows it leaves alone may go first, in the pen the last frame ended in.
  const RowSet band = BandRows(found->event);
  TerminalPicture scrolled = picture;
  std::string withScroll;
  ApplyScroll(scrolled, next, found->event, options, withScroll);
  WriteRowsShifting(scrolled, wants, rows, kEveryRow, options, withScroll);
  WriteCursor(scrolled, next, rows, options, withScroll);
  TerminalPicture outsideFirst = picture;
  std::string withScrollLater;
  WriteRowsShifting(outsideFirst, wants, rows, ~band, options, withScrollLater);
  ApplyScroll(outsideFirst, next, found->event, options, withScrollLater);
  WriteRowsShifting(outsideFirst, wants, rows, band, options, withScrollLater);
  WriteCursor(outsideFirst, next, rows, options, withScrollLater);
  const KnownRegion before = RegionOf(picture);
  std::string without;
  WriteRowsShifting(picture, wants, rows, kEveryRow, options, without);
  WriteCursor(picture, next, rows, options, without);
  if (withScrollLater.size() < withScroll.size()) {
    scrolled = outsideFirst;
    withScroll.swap(withScrollLater);
  }
  if (withScroll.size() + RegionRestoreCost(before, scrolled) < without.size() + RegionRestoreCost(before, picture)) {
    picture = scrolled;
    out += withScroll;
  } else {
    out += without;
  }
}
