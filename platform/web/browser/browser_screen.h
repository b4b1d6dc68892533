#pragma once
// Shows the PC's screen in the page: after each change, the rows whose cells
// or cursor changed are written again as text (screen_html.h).

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/visible_screen.h"

class BrowserScreen {
 public:
  void Attach(VisibleScreen& screen) { screen_ = &screen; }
  // Brings the page up to date with the screen; a frame ends.
  void Present();

 private:
  VisibleScreen* screen_ = nullptr;
  std::vector<std::uint8_t> shown_;              // the cells the page shows
  std::optional<std::uint8_t> shownCursorRow_;   // where the page shows the cursor
  std::uint8_t shownCursorColumn_ = 0;
  bool shownMonochrome_ = false, shownBlink_ = false;
  int shownRows_ = 0;
};
