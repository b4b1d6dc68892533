#pragma once
// What the output commands work through: the viewer's services and page, the
// prompt's exit key, and the output state.

#include <cstdint>
#include <string_view>

#include "output/output_state.h"
#include "platform/dos.h"
#include "platform/pstring.h"
#include "search/search_state.h"
#include "viewer/navigation.h"
#include "viewer/page_display.h"
#include "viewer/startup.h"
#include "viewer/viewer_context.h"

inline constexpr std::uint8_t kPromptEsc = kPromptCancelled;  // promptExitKey after a cancelled prompt

struct OutputServices {
  ViewerContext& c;              // machine, run state, screen, keyboard, decoder
  PageDisplay& display;          // the page, the status lines, messages
  Startup& startup;              // ResetTextAttr
  Navigation& navigation;        // BottomLine and the section range
  SearchState& search;           // promptExitKey, which AskLine and the range choice set
  OutputState& state;            // the range, the file and printer settings
  DosFiles& files;               // files, and the device LPT1
  PrinterBios& printerBios;      // the printer status
};
