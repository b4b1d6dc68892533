/*
 * Scrolls a band of terminal rows by appending sequences to out, and makes the same change in the
 * TerminalPicture so that the two stay in step. ApplyScroll sets the pen, then the region, then
 * scrolls: the blank rows come in with the pen of that moment, and a new region homes the cursor.
 * It does not itself check the bounds that ScrollFits tests. RegionOf and RegionRestoreCost let a
 * caller charge a scroll for the region it gave up.
 */
#include "platform/terminal/scroll_replay.h"

#include <algorithm>
#include <cstdlib>

#include "platform/terminal/cursor_moves.h"
#include "platform/terminal/sgr_codes.h"
#include "platform/terminal/terminal_sequences.h"

void SetRegion(TerminalPicture& picture, int top, int bottom, std::string& out) {
  // With these margins already set nothing is sent, and the cursor stays where it was instead of
  // going home.
  if (picture.regionKnown && picture.regionTop == top && picture.regionBottom == bottom) return;
  // Always both margins: the terminal may have more rows than the PC shows.
  out += kCsi;
  AppendNumber(out, top);
  out.push_back(';');
  AppendNumber(out, bottom);
  out.push_back('r');
  picture.regionKnown = true;
  picture.regionTop = static_cast<std::uint8_t>(top);
  picture.regionBottom = static_cast<std::uint8_t>(bottom);
  picture.cursorKnown = true;
  picture.cursorRow = 1;
  picture.cursorColumn = 1;
}

KnownRegion RegionOf(const TerminalPicture& picture) {
  return KnownRegion{picture.regionKnown, picture.regionTop, picture.regionBottom};
}

std::size_t RegionRestoreCost(const KnownRegion& before, const TerminalPicture& after) {
  if (!before.known || (after.regionKnown && after.regionTop == before.top && after.regionBottom == before.bottom)) {
    return 0;
  }
  // CSI, ';' and 'r' make four bytes and the digits the rest: rows 5..20 cost 4 + 1 + 2 = 7.
  return 4 + DigitCount(before.top) + DigitCount(before.bottom);
}

bool ScrollFits(const TerminalPicture& picture, const ScrollEvent& event) {
  return event.top >= 1 && event.bottom >= event.top && event.bottom <= picture.rows &&
         event.bottom <= picture.terminalRows && event.lines != 0;
}

std::optional<CellStyle> PenForScroll(const TerminalFrame& next, const ScrollEvent& event,
                                      const WriterOptions& options) {
  if (std::abs(event.lines) >= event.bottom - event.top + 1) return std::nullopt;
  // The style the new rows end in: blanks brought in then match where they can.
  const CellLook fill = NextLook(next, event.lines > 0 ? event.bottom : event.top, kScreenColumns);
  if (!ErasesIn(fill.style, options)) return std::nullopt;
  return fill.style;
}

void ApplyScroll(TerminalPicture& picture, const TerminalFrame& next, const ScrollEvent& event,
                 const WriterOptions& options, std::string& out) {
  int top = event.top;
  int bottom = event.bottom;
  int height = bottom - top + 1;
  int count = std::abs(event.lines);
  // No row survives a shift by the full height, so nothing is sent and the rows are left stale: in
  // rows 5..8 a count of 4 ends here, 3 does not.
  if (count >= height) {
    for (int r = top; r <= bottom; ++r) picture.rowStale[r - 1] = true;
    return;
  }
  bool up = event.lines > 0;
  if (std::optional<CellStyle> pen = PenForScroll(next, event, options)) SetPen(picture, *pen, options, out);
  SetRegion(picture, top, bottom, out);
  if (!options.linuxConsole) {
    AppendCounted(out, count, up ? 'S' : 'T');  // SU / SD: the cursor stays
  } else if (up) {
    // A line feed scrolls only at the bottom margin; above it, it would just move the cursor.
    MoveTo(picture, bottom, 1, out);
    out.append(static_cast<std::size_t>(count), '\n');
  } else {
    MoveTo(picture, top, 1, out);
    for (int i = 0; i < count; ++i) out += "\x1bM";
  }
  if (up) {
    // Top down, so that each row is read before it is overwritten: in rows 3..10 with count 2, row
    // 3 takes row 5, row 8 takes row 10, and rows 9 and 10 are new.
    for (int r = top; r <= bottom - count; ++r) {
      std::copy_n(&LookAt(picture, r + count, 1), kScreenColumns, &LookAt(picture, r, 1));
      picture.rowStale[r - 1] = picture.rowStale[r + count - 1];
    }
  } else {
    // Bottom up here, for the same reason.
    for (int r = bottom; r >= top + count; --r) {
      std::copy_n(&LookAt(picture, r - count, 1), kScreenColumns, &LookAt(picture, r, 1));
      picture.rowStale[r - 1] = picture.rowStale[r - count - 1];
    }
  }
  int firstNew = up ? bottom - count + 1 : top;
  int lastNew = up ? bottom : top + count - 1;
  bool filled = picture.penKnown && ErasesIn(picture.pen, options);
  for (int r = firstNew; r <= lastNew; ++r) {
    picture.rowStale[r - 1] = !filled;
    if (filled) std::fill_n(&LookAt(picture, r, 1), kScreenColumns, ErasedLook(picture));
  }
}

