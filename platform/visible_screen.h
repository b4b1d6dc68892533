#pragma once
// What the PC's display shows at this moment, for whatever presents it (a
// terminal). Read-only; the PC model implements it.

#include <cstdint>
#include <optional>
#include <span>

struct ScrollEvent {
  std::uint8_t top = 0;     // first row moved, 1-based
  std::uint8_t bottom = 0;  // last row moved, 1-based
  int lines = 0;            // positive: moved up; negative: moved down
};

class VisibleScreen {
 public:
  virtual ~VisibleScreen() = default;
  virtual std::uint8_t Rows() = 0;                       // 25, 43 or 50 text rows
  virtual std::span<const std::uint8_t> Cells() = 0;     // Rows() * kRowBytes: character, attribute
  virtual bool InTextMode() = 0;                         // false while a graphics mode is set
  virtual bool Monochrome() = 0;                         // MDA attributes (underline, intensity)
  virtual bool BlinkEnabled() = 0;                       // attribute bit 7 blinks, else bright background
  virtual bool CursorVisible() = 0;
  virtual std::uint8_t CursorColumn() = 0;               // 1-based
  virtual std::uint8_t CursorRow() = 0;                  // 1-based
  virtual std::uint8_t CursorStartLine() = 0;            // scan lines, for underline or block
  virtual std::uint8_t CursorEndLine() = 0;
  virtual std::uint8_t CharacterHeight() = 0;            // scan lines per character cell
  // Scrolls since the last call, oldest first, so the presenter can scroll too.
  virtual std::optional<ScrollEvent> TakeScroll() = 0;
  // BEL characters the console wrote since the last call: the PC's speaker
  // beeps, no cell changes.
  virtual std::uint32_t TakeBells() = 0;
};
