#pragma once
// Key reading for the whole viewer and the one-line editor.

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/mouse_event.h"
#include "platform/pstring.h"
#include "platform/ascii_case.h"
#include "screen/redraw_layers.h"
#include "screen/window_stack.h"

// Scan codes the viewer compares with (extended keys).
namespace scan {
inline constexpr std::uint8_t F1 = 0x3B, F10 = 0x44, Home = 0x47, Up = 0x48, PgUp = 0x49, Left = 0x4B,
                              Right = 0x4D, End = 0x4F, Down = 0x50, PgDn = 0x51, Ins = 0x52, Del = 0x53,
                              ShiftF1 = 0x54, ShiftF3 = 0x56, ShiftTab = 0x0F, AltC = 0x2E, CtrlPgDn = 0x76,
                              CtrlPgUp = 0x84, CtrlLeft = 0x73, CtrlRight = 0x74;
}

struct KeyboardState {
  bool KeyIsExtended = false;  // the last key read had no character code; its code is the scan code
  bool MonoMode = false;       // the video mode was 7 when the keyboard started
  bool InsertMode = true;      // the editor inserts (true) or overwrites
  std::uint8_t rowsSeen = 0;   // text rows of the screen when the keyboard last looked (a terminal can resize it)
  MouseEvent mouse;            // the last key read was this mouse event; action kNone when it was a key
};

bool InPrintableSet(std::uint8_t ch);  // 32..125

class Keyboard {
 public:
  Keyboard(Machine& machine, ScreenOutput& output, WindowStack& windows, KeyboardState& state);

  void InitKeyboardUnit();
  std::uint8_t NextKey();
  bool KeyWaiting();
  void WriteAtCursor(std::uint8_t col, std::uint8_t row, std::string_view text);
  void ShowNormalCursor();
  String255 EditLine(std::uint8_t col, std::uint8_t row, std::uint16_t maxLen, std::string_view initial,
                     std::uint8_t& exitKey);
  void PromptLine(std::uint8_t col, std::uint8_t row, std::uint8_t maxLen, std::string_view prompt, String255& text,
                  std::uint8_t& exitKey);
  bool KeyIsExtended() const { return state_.KeyIsExtended; }
  // The last key read was a mouse event (an extended key of kMouseScanCode): the event; else null.
  const MouseEvent* Mouse() const { return state_.mouse.action == MouseAction::kNone ? nullptr : &state_.mouse; }
  // Called while a key is awaited when the screen's text rows have changed
  // under the program (the terminal it is shown on was resized).
  // Whatever is open over the page is then drawn again by its layer.
  void OnScreenRowsChanged(std::function<void()> handler) { rowsChanged_ = std::move(handler); }
  RedrawLayers& layers() { return layers_; }
  std::uint8_t ScreenRows();  // the text rows the screen has now
  KeyboardState& state() { return state_; }

 private:
  // A field on the screen's last row stays on the last row when the rows change.
  String255 EditLineOn(std::uint8_t col, std::uint8_t& row, std::uint16_t maxLen, std::string_view initial,
                       std::uint8_t& exitKey, const std::function<void()>& drawLabel);

  Machine& machine_;
  ScreenOutput& output_;
  WindowStack& windows_;
  KeyboardState& state_;
  std::function<void()> rowsChanged_;  // sets the video up again and redraws
  RedrawLayers layers_{windows_};      // modals open over the page, bottom first
};
