/*
 * Brings the terminal's cursor to the state the frame asks for, sending only what the picture does
 * not already record as so. A visible cursor is moved and shaped before it is shown.
 */
#include "platform/terminal/cursor_shape.h"

#include "platform/terminal/cursor_moves.h"

void WriteCursor(TerminalPicture& picture, const TerminalFrame& next, int rows, const WriterOptions& options,
                 std::string& out) {
  // A cursor outside the rows being written or the 80 columns counts as hidden, so MoveTo never
  // gets such a cell from here.
  bool visible = next.cursorVisible && next.cursorRow >= 1 && next.cursorRow <= rows && next.cursorColumn >= 1 &&
                 next.cursorColumn <= kScreenColumns;
  if (!visible) {
    if (!picture.cursorShownKnown || picture.cursorShown) out += "\x1b[?25l";
    picture.cursorShownKnown = true;
    picture.cursorShown = false;
    return;
  }
  MoveTo(picture, next.cursorRow, next.cursorColumn, out);
  if (options.cursorShapes && (!picture.shapeKnown || picture.shape != next.cursorShape)) {
    // Blinking forms, as the PC's cursor blinks.
    out += next.cursorShape == CursorShape::Block ? "\x1b[1 q" : "\x1b[3 q";
    picture.shapeKnown = true;
    picture.shape = next.cursorShape;
  }
  if (!picture.cursorShownKnown || !picture.cursorShown) out += "\x1b[?25h";
  picture.cursorShownKnown = true;
  picture.cursorShown = true;
}

