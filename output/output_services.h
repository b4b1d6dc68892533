#pragma once
// What the output commands work through: the viewer's services and page, the
// bottom-row line prompt, and the output state.

#include <cstdint>
#include <string_view>

#include "output/output_state.h"
#include "platform/dos.h"
#include "platform/pstring.h"
#include "viewer/navigation.h"
#include "viewer/page_display.h"
#include "viewer/startup.h"
#include "viewer/viewer_context.h"

inline constexpr std::uint8_t kPromptEsc = 27;  // promptExitKey after a cancelled prompt

// The bottom-row prompt with its 37-character field; the key that ended it
// goes to the promptExitKey the services name.
class LinePrompt {
 public:
  virtual ~LinePrompt() = default;
  virtual String255 AskLine(std::string_view prompt, std::string_view initial) = 0;
};

struct OutputServices {
  ViewerContext& c;              // machine, run state, screen, keyboard, decoder
  PageDisplay& display;          // the page, the status lines, messages
  Startup& startup;              // ResetTextAttr
  Navigation& navigation;        // BottomLine and the section range
  LinePrompt& prompt;            // AskLine
  std::uint8_t& promptExitKey;   // the key that ended the last prompt or choice; 27 cancelled
  OutputState& state;            // the range, the file and printer settings
  DosFiles& files;               // files, and the device LPT1
  PrinterBios& printerBios;      // the printer status
};
