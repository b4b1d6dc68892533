#pragma once
// What the output commands work through: the viewer's services and page, and
// the output state.

#include <cstdint>
#include <string_view>

#include "output/output_state.h"
#include "platform/dos.h"
#include "platform/pstring.h"
#include "viewer/navigation.h"
#include "viewer/page_display.h"
#include "viewer/startup.h"
#include "viewer/viewer_context.h"

struct OutputServices {
  ViewerContext& c;              // machine, run state, screen, keyboard, decoder
  PageDisplay& display;          // the page, the status lines, messages
  Startup& startup;              // ResetTextAttr
  Navigation& navigation;        // BottomLine and the section range
  OutputState& state;            // the range, the file and printer settings
  DosFiles& files;               // files, and the device LPT1
  PrinterBios& printerBios;      // the printer status
};
