#pragma once
// Saved screen rectangles, pop-up windows opened and closed in stack order,
// and the hardware cursor.

#include <cstdint>

#include "platform/heap.h"
#include "screen/screen_output.h"

inline constexpr std::uint8_t kWindowSlots = 10;
inline constexpr int kHeapOverflowExit = 203;
inline constexpr const char* kHeapOverflowReason = "out of memory for a saved screen area (exit 203)";

struct SavedWindow {
  HeapBlock cells;             // (right-left+1)*(bottom-top+1) cells, 2 bytes each, row by row
  std::uint8_t left = 0;       // leftmost column of the saved area
  std::uint8_t top = 0;        // top row
  std::uint8_t right = 0;      // rightmost column
  std::uint8_t bottom = 0;     // bottom row
  std::uint8_t cursorColumn = 0;  // cursor column when the window opened (1-based)
  std::uint8_t cursorRow = 0;     // cursor row when the window opened (1-based)
  std::uint8_t cursorStart = 0;   // cursor start scan line (0..15); 0,0 means hidden
  std::uint8_t cursorEnd = 0;     // cursor end scan line (0..15)
};

struct WindowStackState {
  HeapBlock slots[kWindowSlots];    // slot i-1 holds the SavedWindow record of window i
  std::uint8_t depth = 0;           // open windows; slot depth is the top
  std::uint8_t normalCursorStart = 6;  // 12 on a monochrome screen
};

struct CursorState {
  std::uint8_t column = 1, row = 1, startLine = 0, endLine = 0;
};

struct ScreenCell {
  std::uint8_t character = ' ';
  CellAttr attr = 0;
};

class WindowStack {
 public:
  WindowStack(Machine& machine, ScreenOutput& output, WindowStackState& state);

  void InitWindows();
  void SaveRect(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom, std::uint8_t* cells);
  void RestoreRect(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom,
                   const std::uint8_t* cells);
  void FillArea(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom, std::uint8_t fg,
                std::uint8_t bg, char ch);
  ScreenCell ReadCell(std::uint8_t column, std::uint8_t row);
  std::uint8_t ReadCharAt(std::uint8_t column, std::uint8_t row);
  void MoveCursor(std::uint8_t column, std::uint8_t row);
  std::uint8_t CursorColumn();
  std::uint8_t CursorRow();
  CursorState GetCursorState();
  void PlaceCursor(std::uint8_t column, std::uint8_t row);
  void SetCursorShape(std::uint8_t startLine, std::uint8_t endLine);
  void CursorOn();
  void CursorOff();
  // Ends the process with exit code 203 when the heap cannot hold the window.
  void OpenWindow(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom, std::uint8_t fg,
                  std::uint8_t bg, std::uint8_t frameStyle);
  void CloseWindow();
  // Windows from+1..to (1-based) save the screen now under their areas, so
  // that closing them shows the screen as drawn again after a resize.
  void SaveUnderAgain(std::uint8_t from, std::uint8_t to);
  std::uint8_t depth() const { return state_.depth; }

 private:
  Machine& machine_;
  ScreenOutput& output_;
  WindowStackState& state_;
};
