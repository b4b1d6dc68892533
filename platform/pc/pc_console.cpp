/*
 * Writes text into screen memory inside a window and leaves scrolling, clearing and cursor moves
 * to the BIOS. Write takes the cursor of page 0 from the BIOS, follows it in local variables and
 * hands it back once at the end. The window is kept in 0-based screen coordinates, while callers
 * of Window, GotoXY, WhereX and WhereY count from 1, the last three relative to the window. The
 * display must be powered on before a console is built, since the constructor reads its rows,
 * cursor and cells.
 */
#include "platform/pc/pc_console.h"

#include "platform/retrace_wait.h"

namespace {
constexpr std::uint8_t kBell = 7, kBackspace = 8, kLineFeed = 10, kReturn = 13;
}  // namespace

PcConsole::PcConsole(PcDisplayState& display, PcBios& bios, PcVideoMemory& memory, IoPorts& ports, Sleeper& sleeper)
    : display_(display), bios_(bios), memory_(memory), ports_(ports), sleeper_(sleeper) {
  ResetWindow();
  const auto cells = memory_.Segment(VisibleSegment(display_));
  // The final + 1 selects the attribute byte of the cell under the cursor.
  const std::size_t at = static_cast<std::size_t>(display_.cursorRow[0]) * kRowBytes +
                          static_cast<std::size_t>(display_.cursorColumn[0]) * kCellBytes + 1;
  // In a graphics mode, or with the cursor beyond the memory, the default attribute 07h stays.
  if (IsTextMode(display_.mode) && at < cells.size()) state_.normAttr = cells[at];
  state_.textAttr = state_.normAttr;
  state_.checkSnow = TraitsOf(display_.adapter).snows;
}

void PcConsole::ResetWindow() {
  state_.windowLeft = 0;
  state_.windowTop = 0;
  state_.windowRight = 79;
  // The row count comes from the BIOS, so this has to run after a change of mode or rows: 50 rows
  // give a bottom of 49.
  state_.windowBottom = static_cast<std::uint8_t>(bios_.TextRows() - 1);
}

void PcConsole::Window(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom) {
  // As the runtime does: an impossible window is ignored.
  if (left < 1 || top < 1 || left > right || top > bottom || right > kScreenColumns || bottom > bios_.TextRows()) return;
  state_.windowLeft = static_cast<std::uint8_t>(left - 1);
  state_.windowTop = static_cast<std::uint8_t>(top - 1);
  state_.windowRight = static_cast<std::uint8_t>(right - 1);
  state_.windowBottom = static_cast<std::uint8_t>(bottom - 1);
  // The cursor goes to the new window's corner, so the four edges must be stored first.
  GotoXY(1, 1);
}

void PcConsole::GotoXY(std::uint8_t column, std::uint8_t row) {
  if (column < 1 || row < 1) return;
  // The sums are made in int, so a large column can't wrap back into the window: left edge 70 and
  // column 200 give 269, which is rejected.
  const int x = state_.windowLeft + column - 1;
  const int y = state_.windowTop + row - 1;
  if (x > state_.windowRight || y > state_.windowBottom) return;  // outside the window: ignored
  bios_.SetCursorPosition(0, static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x));
}

std::uint8_t PcConsole::WhereX() {
  // With the left edge at 10, screen column 12 reads as 3.
  return static_cast<std::uint8_t>(bios_.ReadCursor(0).column - state_.windowLeft + 1);
}

std::uint8_t PcConsole::WhereY() { return static_cast<std::uint8_t>(bios_.ReadCursor(0).row - state_.windowTop + 1); }

// Column and row are 0-based screen coordinates, not relative to the window.
void PcConsole::PutChar(std::uint8_t column, std::uint8_t row, std::uint8_t ch) {
  auto cells = memory_.Segment(VisibleSegment(display_));
  const std::size_t at = static_cast<std::size_t>(row) * kRowBytes + static_cast<std::size_t>(column) * kCellBytes;
  if (at + 1 >= cells.size()) return;
  // Both the program's setting and the adapter must call for the wait, so switching the check on
  // has no effect on an adapter that doesn't snow.
  if (state_.checkSnow && TraitsOf(display_.adapter).snows) WaitForRetrace(ports_);
  cells[at] = ch;
  cells[at + 1] = state_.textAttr;
}

void PcConsole::Write(std::string_view text) {
  const CursorReading cursor = bios_.ReadCursor(0);
  int x = cursor.column;
  int y = cursor.row;
  for (char c : text) {
    const auto ch = static_cast<std::uint8_t>(c);
    if (ch == kBell) {
      ++state_.bells;
    } else if (ch == kBackspace) {
      // Backspace only moves the cursor; it erases nothing and stops at the window's left edge.
      if (x > state_.windowLeft) --x;
    } else if (ch == kLineFeed) {
      // A line feed keeps the column, which is why WriteLine sends a carriage return as well.
      ++y;
    } else if (ch == kReturn) {
      x = state_.windowLeft;
    } else {
      // In a graphics mode no cell is stored, but the cursor still advances.
      if (IsTextMode(display_.mode)) PutChar(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), ch);
      // The wrap happens at once, not at the next character, so filling the window's bottom right
      // cell scrolls the window.
      if (++x > state_.windowRight) {
        x = state_.windowLeft;
        ++y;
      }
    }
    // Tested after every character, so the next one is stored on a row inside the window.
    if (y > state_.windowBottom) {
      bios_.ScrollWindow(state_.windowTop, state_.windowLeft, state_.windowBottom, state_.windowRight, 1,
                         state_.textAttr);
      y = state_.windowBottom;
    }
  }
  bios_.SetCursorPosition(0, static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x));
}

void PcConsole::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void PcConsole::ClrScr() {
  // A count of 0 blanks the whole window in the current attribute.
  bios_.ScrollWindow(state_.windowTop, state_.windowLeft, state_.windowBottom, state_.windowRight, 0,
                     state_.textAttr);
  GotoXY(1, 1);
}

void PcConsole::InsLine() {
  const std::uint8_t row = bios_.ReadCursor(0).row;
  if (row >= state_.windowBottom) {
    // The bottom row itself: blanking it is all an insert can do.
    bios_.ScrollWindow(row, state_.windowLeft, row, state_.windowRight, 0, state_.textAttr);
    return;
  }
  bios_.ScrollWindow(row, state_.windowLeft, state_.windowBottom, state_.windowRight, -1, state_.textAttr);
}

// Rows below the cursor move up and the cursor stays: at row 5 with the bottom at 24, rows 6 to 24
// go to 5 to 23 and row 24 is blanked.
void PcConsole::DelLine() {
  const std::uint8_t row = bios_.ReadCursor(0).row;
  if (row >= state_.windowBottom) {
    bios_.ScrollWindow(row, state_.windowLeft, row, state_.windowRight, 0, state_.textAttr);
    return;
  }
  bios_.ScrollWindow(row, state_.windowLeft, state_.windowBottom, state_.windowRight, 1, state_.textAttr);
}

void PcConsole::Delay(unsigned milliseconds) { sleeper_.Sleep(milliseconds); }

void PcConsole::TextMode(std::uint8_t mode) {
  // The mode set comes first because ResetWindow reads the rows it leaves. If the adapter lacks
  // the mode, the window and attribute are still reset.
  bios_.SetMode(mode);
  ResetWindow();
  state_.textAttr = state_.normAttr;
}
