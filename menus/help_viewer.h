#pragma once
// The help screen (H, F1): the beginning of HELP.DOC on the whole screen,
// each line's label highlighted, until a key.

#include "viewer/page_display.h"
#include "viewer/viewer_context.h"

inline constexpr const char* kHelpMissingText = "Cannot find HELP.DOC";

class HelpViewer {
 public:
  HelpViewer(ViewerContext& context, PageDisplay& display) : context_(context), display_(display) {}

  // Shows the help and waits for a key, then redraws the page; without a
  // readable HELP.DOC a message on the bottom row instead.
  void ShowHelp();

 private:
  ViewerContext& context_;
  PageDisplay& display_;
};
