// The page asks, for each key event, which BIOS key it is (0 for a key the
// PC has not, which the page leaves to the browser); for each click or wheel
// event over the screen, which mouse event it is. Only the wheel keeps a
// state: the parts of a notch that a touchpad sends.

#include <emscripten.h>

#include "platform/web/browser_keys.h"
#include "platform/web/page_pointer.h"

extern "C" EMSCRIPTEN_KEEPALIVE int BrowserKeyCode(const char* key, unsigned modifiers) {
  const std::optional<BiosKey> bios = BiosKeyOfBrowserKey(key, modifiers);
  if (!bios) return 0;
  return bios->character | (bios->scanCode << 8);
}

// A click at the point (relative to the screen element, of that size and
// rows): the packed mouse event, 0 outside the screen.
extern "C" EMSCRIPTEN_KEEPALIVE unsigned BrowserClick(double x, double y, double width, double height, int rows) {
  const std::optional<ScreenCell> cell = CellUnderPoint({x, y}, {width, height, rows});
  return cell ? PackMouse(MouseAction::kClick, *cell) : 0;
}

// A wheel event: the packed mouse event of one step in its low 24 bits and
// the number of steps in the top 8; 0 for no step (or outside the screen).
extern "C" EMSCRIPTEN_KEEPALIVE unsigned BrowserWheel(double x, double y, double width, double height, int rows,
                                                      double delta, int unit) {
  static WheelNotches notches;
  const std::optional<ScreenCell> cell = CellUnderPoint({x, y}, {width, height, rows});
  if (!cell) return 0;
  const int steps = notches.Steps(delta, static_cast<WheelUnit>(unit));
  if (steps == 0) return 0;
  const MouseAction action = steps > 0 ? MouseAction::kWheelDown : MouseAction::kWheelUp;
  const unsigned count = static_cast<unsigned>(steps > 0 ? steps : -steps);
  return PackMouse(action, *cell) | count << 24;
}
