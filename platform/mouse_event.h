#pragma once
// What the pointer did, as the keyboard service delivers it among the keys:
// a click of the first button or a step of the wheel at a screen cell. The
// terminal's reports and any other front end's events both come down to this.

#include <cstdint>

enum class MouseAction : std::uint8_t {
  kNone,       // no mouse event
  kClick,      // the first button went down
  kWheelUp,    // the wheel turned one step away from the reader
  kWheelDown,  // the wheel turned one step towards the reader
};

struct MouseEvent {
  MouseAction action = MouseAction::kNone;  // what happened
  std::uint8_t column = 0;                  // screen column of the pointer, 1-based
  std::uint8_t row = 0;                     // screen row of the pointer, 1-based
  std::uint8_t lines = 0;                   // the wheel: lines the page moves per step (the reader's setting)
};

// Lines per wheel step unless the reader sets another number.
inline constexpr std::uint8_t kDefaultWheelLines = 3;
inline constexpr std::uint8_t kMaxWheelLines = 10;
