/*
 * Turns a parsed mouse report into a viewer event or nothing: releases, motion and cells out of
 * range drop out first, then the button code is matched.
 */
#include "platform/terminal/mouse_reports.h"

namespace {

constexpr std::uint16_t kModifierBits = 4 | 8 | 16;  // Shift, Meta, Ctrl: the same event to the viewer
constexpr std::uint16_t kMotionBit = 32;
constexpr std::uint16_t kFirstButton = 0, kWheelUp = 64, kWheelDown = 65;
constexpr std::uint16_t kLastCell = 255;

}  // namespace

std::optional<MouseEvent> MouseEventOf(const MouseReport& report, std::uint8_t wheelLines) {
  if (report.released || (report.button & kMotionBit) != 0) return std::nullopt;
  // Keeps the narrowing casts below exact: column 256 would otherwise become 0.
  if (report.column < 1 || report.row < 1 || report.column > kLastCell || report.row > kLastCell) return std::nullopt;
  MouseEvent event;
  event.column = static_cast<std::uint8_t>(report.column);
  event.row = static_cast<std::uint8_t>(report.row);
  // Ctrl with a wheel step up arrives as 64 + 16 = 80; cleared of the modifier bits it is 64,
  // kWheelUp.
  const std::uint16_t button = report.button & static_cast<std::uint16_t>(~kModifierBits);
  if (button == kFirstButton) {
    event.action = MouseAction::kClick;
  } else if (button == kWheelUp || button == kWheelDown) {
    event.action = button == kWheelUp ? MouseAction::kWheelUp : MouseAction::kWheelDown;
    event.lines = wheelLines;
  } else {
    return std::nullopt;
  }
  return event;
}
