#include "platform/terminal/frame_writer.h"

#include "platform/terminal/cursor_shape.h"
#include "platform/terminal/row_writer.h"
#include "platform/terminal/scroll_finder.h"
#include "platform/terminal/scroll_replay.h"

namespace {

void Repaint(TerminalPicture& picture, std::uint8_t rows, std::string& out) {
  out += "\x1b[0m\x1b[r\x1b[H\x1b[2J";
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

}  // namespace

void WriteFrame(TerminalPicture& picture, const TerminalFrame& next, std::span<const ScrollEvent> scrolls,
                const WriterOptions& options, std::string& out) {
  int rows = std::min<int>(next.rows, picture.terminalRows);
  bool shown = picture.valid && picture.rows == next.rows;
  if (shown) {
    for (const ScrollEvent& event : scrolls) {
      if (!ScrollFits(picture, event)) {
        picture.valid = false;
        break;
      }
      ApplyScroll(picture, next, event, options, out);
    }
  }
  if (!picture.valid || picture.rows != next.rows) Repaint(picture, next.rows, out);

  FrameLooks wants;
  LooksOfFrame(next, rows, wants);
  std::optional<FoundScroll> found;
  if (shown && scrolls.empty() && options.findScrolls) found = FindScroll(picture, next, wants, rows, options);
  if (!found) {
    WriteRows(picture, wants, rows, options, out);
    WriteCursor(picture, next, rows, options, out);
    return;
  }
  // The scroll is sent only if the whole frame is really shorter with it.
  TerminalPicture scrolled = picture;
  std::string withScroll;
  ApplyScroll(scrolled, next, found->event, options, withScroll);
  WriteRows(scrolled, wants, rows, options, withScroll);
  WriteCursor(scrolled, next, rows, options, withScroll);
  std::string without;
  WriteRows(picture, wants, rows, options, without);
  WriteCursor(picture, next, rows, options, without);
  if (withScroll.size() < without.size()) {
    picture = scrolled;
    out += withScroll;
  } else {
    out += without;
  }
}

