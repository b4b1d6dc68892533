/*
 * Copies rectangles of character cells between the screen and memory, and builds a stack of pop-up
 * windows on those copies. Opening a window stores the cells beneath it in one heap block and its
 * corners and cursor in another, then pushes the handle of the second; closing pops that handle,
 * puts cells and cursor back and frees both blocks. A save holds whatever was on the screen at
 * that moment, older windows included, which is why closing takes the top window first. The stack
 * itself lives in the caller's WindowStackState.
 */
#include "screen/window_stack.h"

#include <cstring>

namespace {
constexpr std::uint8_t kHideCursor = 0x20;  // start line bit 5: no cursor
}  // namespace

WindowStack::WindowStack(Machine& machine, ScreenOutput& output, WindowStackState& state)
    : machine_(machine), output_(output), state_(state) {}

// CursorOn shows lines start and start + 1, so this gives 12 to 13 on a monochrome screen and 6 to
// 7 elsewhere. The screen segment must be settled before the call.
void WindowStack::InitWindows() {
  state_.normalCursorStart = output_.state().ScreenSegment == kMonoSegment ? 12 : 6;
}

// Rows are packed without gaps, so cells needs width * height * 2 bytes: columns 10 to 19 of rows
// 5 to 7 take 60, with row 6 starting at byte 20. Reversed corners leave cells untouched.
void WindowStack::SaveRect(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom,
                           std::uint8_t* cells) {
  if (top > bottom || left > right) return;
  const std::uint32_t width = right - left + 1u;
  auto screen = output_.TargetBytes();
  // The counter is wider than a byte, so the loop still ends when bottom is 255.
  for (std::uint32_t r = top; r <= bottom; ++r) {
    std::uint8_t* to = cells + (r - top) * width * 2;
    const std::uint64_t from = ScreenOutput::CellOffset(left, static_cast<std::uint8_t>(r));
    // The block copy needs the whole row inside the target's bytes; a row that reaches past them
    // goes through ReadWord instead.
    if (!output_.state().RetraceWait && from + width * 2 <= screen.size()) {
      std::memcpy(to, screen.data() + from, width * 2);
      continue;
    }
    // Cell by cell: a CGA shows snow unless each word moves in a retrace.
    for (std::uint32_t i = 0; i < width; ++i) {
      const std::uint16_t word = output_.ReadWord(static_cast<std::uint32_t>(from + i * 2));
      to[i * 2] = static_cast<std::uint8_t>(word);
      to[i * 2 + 1] = static_cast<std::uint8_t>(word >> 8);
    }
  }
}

// The row stride comes from the corners, so cells must have been saved with the same ones.
void WindowStack::RestoreRect(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom,
                              const std::uint8_t* cells) {
  if (top > bottom || left > right) return;
  const std::uint32_t width = right - left + 1u;
  auto screen = output_.TargetBytes();
  for (std::uint32_t r = top; r <= bottom; ++r) {
    const std::uint8_t* from = cells + (r - top) * width * 2;
    const std::uint64_t to = ScreenOutput::CellOffset(left, static_cast<std::uint8_t>(r));
    if (!output_.state().RetraceWait && to + width * 2 <= screen.size()) {
      std::memcpy(screen.data() + to, from, width * 2);
      // The memcpy goes round the output object, which therefore has to be told which bytes
      // changed.
      output_.NoteWritten(static_cast<std::size_t>(to), width * 2);
      continue;
    }
    // Puts the low byte first, undoing the split in SaveRect: 0x41 and 0x07 become 0x0741.
    for (std::uint32_t i = 0; i < width; ++i)
      output_.WriteWord(static_cast<std::uint32_t>(to + i * 2),
                        static_cast<std::uint16_t>(from[i * 2] | (from[i * 2 + 1] << 8)));
  }
}

// The colours go on through ColourArea because PutChars is given none; one run of ch then serves
// all the rows.
void WindowStack::FillArea(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom,
                           std::uint8_t fg, std::uint8_t bg, char ch) {
  output_.ColourArea(left, top, right, bottom, fg, bg);
  const auto run = RunOfChars(static_cast<std::uint8_t>(right - left + 1), ch);
  for (int row = top; row <= bottom; ++row) output_.PutChars(left, static_cast<std::uint8_t>(row), run);
}

// A rectangle of one cell goes through SaveRect, so a single read gets the same retrace handling
// as a large one.
ScreenCell WindowStack::ReadCell(std::uint8_t column, std::uint8_t row) {
  std::uint8_t cell[2] = {' ', 0};
  SaveRect(column, row, column, row, cell);
  return ScreenCell{cell[0], cell[1]};
}

std::uint8_t WindowStack::ReadCharAt(std::uint8_t column, std::uint8_t row) { return ReadCell(column, row).character; }

void WindowStack::MoveCursor(std::uint8_t column, std::uint8_t row) { machine_.console.GotoXY(column, row); }

std::uint8_t WindowStack::CursorColumn() { return machine_.console.WhereX(); }

std::uint8_t WindowStack::CursorRow() { return machine_.console.WhereY(); }

// The video layer counts from 0 and CursorState from 1, hence the + 1 here and the - 1 in
// PlaceCursor. The mask drops bit 5, so a cursor hidden as 0x20, 0 reads back as 0, 0, which
// SetCursorShape turns into hidden again.
CursorState WindowStack::GetCursorState() {
  const CursorReading reading = machine_.video.ReadCursor(machine_.video.ActivePage());
  return CursorState{static_cast<std::uint8_t>(reading.column + 1), static_cast<std::uint8_t>(reading.row + 1),
                     static_cast<std::uint8_t>(reading.startLine & 0x0F),
                     static_cast<std::uint8_t>(reading.endLine & 0x0F)};
}

void WindowStack::PlaceCursor(std::uint8_t column, std::uint8_t row) {
  machine_.video.SetCursorPosition(machine_.video.ActivePage(), static_cast<std::uint8_t>(row - 1),
                                   static_cast<std::uint8_t>(column - 1));
}

void WindowStack::SetCursorShape(std::uint8_t startLine, std::uint8_t endLine) {
  if (startLine == 0 && endLine == 0) {
    machine_.video.SetCursorShape(kHideCursor, 0);
    return;
  }
  machine_.video.SetCursorShape(startLine, endLine);
}

void WindowStack::CursorOn() {
  SetCursorShape(state_.normalCursorStart, static_cast<std::uint8_t>(state_.normalCursorStart + 1));
}

void WindowStack::CursorOff() { SetCursorShape(0, 0); }

void WindowStack::OpenWindow(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom,
                             std::uint8_t fg, std::uint8_t bg, std::uint8_t frameStyle) {
  // An eleventh window is refused: nothing saved, nothing drawn.
  if (state_.depth >= kWindowSlots) return;
  // Reversed corners count as size 0: the window is still pushed, but SaveRect copies nothing for
  // it.
  const int width = right >= left ? right - left + 1 : 0;
  const int height = bottom >= top ? bottom - top + 1 : 0;
  const auto record = machine_.heap.Allocate(sizeof(SavedWindow));
  // The handles are dereferenced further down, which relies on Exit not returning.
  if (!record) machine_.process.Exit(kHeapOverflowExit, kHeapOverflowReason);
  const auto cells = machine_.heap.Allocate(static_cast<std::uint32_t>(width * height * 2));
  if (!cells) machine_.process.Exit(kHeapOverflowExit, kHeapOverflowReason);

  SavedWindow saved;
  saved.cells = *cells;
  // Has to come before DrawPanel, which overwrites these cells.
  SaveRect(left, top, right, bottom, machine_.heap.Bytes(*cells).data());
  saved.left = left;
  saved.top = top;
  saved.right = right;
  saved.bottom = bottom;
  const CursorState cursor = GetCursorState();
  saved.cursorColumn = cursor.column;
  saved.cursorRow = cursor.row;
  saved.cursorStart = cursor.startLine;
  saved.cursorEnd = cursor.endLine;
  std::memcpy(machine_.heap.Bytes(*record).data(), &saved, sizeof saved);
  state_.slots[state_.depth] = *record;
  ++state_.depth;

  output_.DrawPanel(left, top, right, bottom, fg, bg, frameStyle);
}

// With no window open this does nothing, so an unmatched close is harmless to the stack.
void WindowStack::CloseWindow() {
  if (state_.depth == 0) return;
  const HeapBlock record = state_.slots[state_.depth - 1];
  SavedWindow saved;
  // Works on a local copy, so the handle of the cells is still at hand while the blocks are freed.
  std::memcpy(&saved, machine_.heap.Bytes(record).data(), sizeof saved);
  RestoreRect(saved.left, saved.top, saved.right, saved.bottom, machine_.heap.Bytes(saved.cells).data());
  PlaceCursor(saved.cursorColumn, saved.cursorRow);
  SetCursorShape(saved.cursorStart, saved.cursorEnd);
  machine_.heap.Free(saved.cells);
  machine_.heap.Free(record);
  state_.slots[state_.depth - 1] = HeapBlock{};
  --state_.depth;
}

// With from 0 and to 2 this refreshes slots 0 and 1, stopping early at depth. The corners do not
// change, so the existing cell blocks still fit, and the saved cursors stay as they were. Nothing
// is drawn between the saves, so all windows of one call copy the same screen.
void WindowStack::SaveUnderAgain(std::uint8_t from, std::uint8_t to) {
  for (std::uint8_t i = from; i < to && i < state_.depth; ++i) {
    SavedWindow saved;
    std::memcpy(&saved, machine_.heap.Bytes(state_.slots[i]).data(), sizeof saved);
    SaveRect(saved.left, saved.top, saved.right, saved.bottom, machine_.heap.Bytes(saved.cells).data());
  }
}
