#pragma once
// The services every part of the viewer works through, over one run's state.

#include "docstore/line_decoder.h"
#include "platform/machine.h"
#include "screen/keyboard.h"
#include "screen/screen_output.h"
#include "screen/window_stack.h"
#include "viewer/move_observer.h"
#include "viewer/viewer_state.h"

struct ViewerContext {
  Machine& machine;       // the platform services
  ViewerState& run;       // the viewer's part of this run's state
  ScreenOutput& output;   // direct screen writes over run.screen
  WindowStack& windows;   // cursor and saved windows over run.windows
  Keyboard& keyboard;     // keys over run.keyboard
  LineDecoder& decoder;   // document lines over run.header and run.decoder
  MoveObserver* moveObserver = nullptr;  // follows every move of topLine (the marked block); null: none
};
