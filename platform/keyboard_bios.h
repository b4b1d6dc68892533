#pragma once
// The keyboard BIOS (interrupt 16h) and the DOS idle call.

#include <cstdint>

#include "platform/mouse_event.h"

// The scan code no key has, under which a mouse event comes among the keys:
// a reader that does not look at the mouse takes it as an unknown extended key.
inline constexpr std::uint8_t kMouseScanCode = 0xFF;

struct BiosKey {
  constexpr BiosKey() = default;
  constexpr BiosKey(std::uint8_t c, std::uint8_t s) : character(c), scanCode(s) {}
  constexpr BiosKey(std::uint8_t c, std::uint8_t s, const MouseEvent& event) : character(c), scanCode(s), mouse(event) {}

  std::uint8_t character = 0;  // AL: 0 for an extended key
  std::uint8_t scanCode = 0;   // AH: the PC keyboard's scan code
  MouseEvent mouse;            // the event, when scanCode is kMouseScanCode and character 0
};

inline BiosKey MouseKey(const MouseEvent& event) { return BiosKey{0, kMouseScanCode, event}; }
inline bool IsMouseKey(const BiosKey& key) { return key.character == 0 && key.scanCode == kMouseScanCode; }

class KeyboardBios {
 public:
  virtual ~KeyboardBios() = default;
  // 01h: is a key waiting? Reads nothing.
  virtual bool KeyWaiting() = 0;
  // 00h: waits for a key and takes it.
  virtual BiosKey ReadKey() = 0;
  // Interrupt 28h: the program has nothing to do until a key arrives. May
  // block for a short while (never busy-waits) and shows the screen.
  virtual void Idle() = 0;
  // The program reads typed text now (its line editor), or keys (anywhere
  // else, the start). A keyboard whose keys may read either way (a
  // terminal's 8-bit meta characters, Alt with a key or a character) reads
  // them as the characters while text is typed, else as the Alt keys.
  virtual void SetTypingText(bool typing) { (void)typing; }
};
