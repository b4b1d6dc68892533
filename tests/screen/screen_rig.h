#pragma once
// The three screen units started on a fresh modelled PC, in start-up order.

#include "screen/keyboard.h"
#include "screen/screen_output.h"
#include "screen/window_stack.h"
#include "tests/support/test_pc.h"

struct ScreenRig {
  explicit ScreenRig(const PcConfig& config = {}) : t(config) {
    output.InitScreenOutput();
    windows.InitWindows();
    keyboard.InitKeyboardUnit();
  }

  TestPc t;
  ScreenOutputState outputState;
  ScreenOutput output{t.machine(), outputState};
  WindowStackState windowState;
  WindowStack windows{t.machine(), output, windowState};
  KeyboardState keyState;
  Keyboard keyboard{t.machine(), output, windows, keyState};
};
