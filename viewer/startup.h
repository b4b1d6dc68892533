#pragma once
// Start-up and shutdown: the video set-up, the first state of the run, the
// colours, the help file search, the menu entries, the first screen, and the
// hand-back of the screen.

#include <cstdint>

#include "viewer/page_display.h"
#include "viewer/viewer_context.h"

inline constexpr const char* kValidColoursText = "Valid colours 0..";

class Startup {
 public:
  Startup(ViewerContext& context, PageDisplay& display) : context_(context), display_(display) {}

  // Everything up to the first screen; the caller then opens the document
  // menu or calls ShowFirstPage (the features' states start in their own records).
  void StartViewer();
  void ShowFirstPage();        // status rows and the page at topLine
  void InitVideo();            // text mode, screenRows, adapter class, bright backgrounds, no cursor
  void ChooseColourScheme();   // the header's scheme, then the command line's; may end the process
  void ApplyColourScheme(std::uint8_t n);
  void SetMessageColour();     // from the header's scheme number
  void PadMenuEntries();       // trims the menu entries and pads them to one width
  void ResetTextAttr();        // text attribute := text colour
  void RestoreScreen();        // gives the screen back

 private:
  ViewerContext& context_;
  PageDisplay& display_;
};
