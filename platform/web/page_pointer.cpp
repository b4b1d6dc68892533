#include "platform/web/page_pointer.h"

#include <cmath>

#include "platform/screen_geometry.h"

namespace {

// Chromium and most browsers send about this many pixels per notch.
constexpr double kPixelsPerNotch = 100;
// A single delta at least this large is a notch of its own (some send 53,
// some 120 per notch); smaller ones come from touchpads and add up.
constexpr double kWholeNotchPixels = 40;
// Lines per notch where the browser counts lines (Firefox: 3).
constexpr double kLinesPerNotch = 3;

}  // namespace

std::optional<ScreenCell> CellUnderPoint(ScreenPoint point, const ScreenBox& box) {
  if (box.width <= 0 || box.height <= 0 || box.rows <= 0) return std::nullopt;
  if (point.x < 0 || point.y < 0 || point.x >= box.width || point.y >= box.height) return std::nullopt;
  const int column = static_cast<int>(point.x * kScreenColumns / box.width) + 1;
  const int row = static_cast<int>(point.y * box.rows / box.height) + 1;
  // Rounding at the last edge never gives a cell past the screen.
  return ScreenCell{static_cast<std::uint8_t>(column > kScreenColumns ? kScreenColumns : column),
                    static_cast<std::uint8_t>(row > box.rows ? box.rows : row)};
}

int WheelNotches::Steps(double delta, WheelUnit unit) {
  if (!std::isfinite(delta) || delta == 0) return 0;
  double notches = 0;
  switch (unit) {
    case WheelUnit::kPage:
      notches = delta;
      break;
    case WheelUnit::kLine:
      notches = delta / kLinesPerNotch;
      break;
    case WheelUnit::kPixel:
      if (std::fabs(delta) < kWholeNotchPixels) {
        // A turn the other way starts again.
        if ((pending_ < 0) != (delta < 0)) pending_ = 0;
        pending_ += delta;
        const double whole = std::trunc(pending_ / kPixelsPerNotch);
        pending_ -= whole * kPixelsPerNotch;
        return static_cast<int>(whole);
      }
      pending_ = 0;
      notches = delta / kPixelsPerNotch;
      break;
  }
  // Whole notches, and a part of one counts as one: a click of the wheel
  // never goes unanswered.
  double steps = std::round(notches);
  if (steps == 0) steps = notches < 0 ? -1 : 1;
  if (steps > 100) steps = 100;
  if (steps < -100) steps = -100;
  return static_cast<int>(steps);
}

std::uint32_t PackMouse(MouseAction action, ScreenCell cell) {
  return static_cast<std::uint32_t>(action) | static_cast<std::uint32_t>(cell.column) << 8 |
         static_cast<std::uint32_t>(cell.row) << 16;
}

MouseEvent UnpackMouse(std::uint32_t packed, std::uint8_t wheelLines) {
  MouseEvent event;
  const std::uint32_t action = packed & 0xFF;
  event.action = action <= static_cast<std::uint32_t>(MouseAction::kWheelDown) ? static_cast<MouseAction>(action)
                                                                               : MouseAction::kNone;
  event.column = static_cast<std::uint8_t>((packed >> 8) & 0xFF);
  event.row = static_cast<std::uint8_t>((packed >> 16) & 0xFF);
  if (event.action == MouseAction::kWheelUp || event.action == MouseAction::kWheelDown) event.lines = wheelLines;
  return event;
}
