#pragma once
// The page's pointer as the PC's mouse: a point over the screen element
// becomes the character cell under it (80 columns by the rows shown, the
// element's box split evenly), a wheel event becomes whole wheel steps, and
// the event travels to the keyboard service packed into one number. Pure.

#include <cstdint>
#include <optional>

#include "platform/mouse_event.h"

// A point relative to the screen element's top left corner, in the same
// units as the element's size (CSS pixels).
struct ScreenPoint {
  double x = 0;
  double y = 0;
};

struct ScreenBox {
  double width = 0;
  double height = 0;
  int rows = 25;
};

struct ScreenCell {
  std::uint8_t column = 0;  // 1 to 80
  std::uint8_t row = 0;     // 1 to rows
  bool operator==(const ScreenCell&) const = default;
};

// The cell under the point; empty for a point outside the screen.
std::optional<ScreenCell> CellUnderPoint(ScreenPoint point, const ScreenBox& box);

// The DOM's WheelEvent.deltaMode.
enum class WheelUnit : int { kPixel = 0, kLine = 1, kPage = 2 };

// Wheel steps of one wheel event's vertical delta: positive towards the
// reader (down), negative away. One notch is one step however the browser
// measures it (about 100 pixels, 3 lines or a page); a notch the browser
// sends in parts (a touchpad, smooth scrolling) adds up until it is a step.
class WheelNotches {
 public:
  int Steps(double delta, WheelUnit unit);

 private:
  double pending_ = 0;  // pixels of small deltas not yet a step
};

// A mouse event packed into one number for the page's key queue, and back;
// the lines per wheel step are the reader's setting, not the page's.
std::uint32_t PackMouse(MouseAction action, ScreenCell cell);
MouseEvent UnpackMouse(std::uint32_t packed, std::uint8_t wheelLines);
