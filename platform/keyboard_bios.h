#pragma once
// The keyboard BIOS (interrupt 16h) and the DOS idle call.

#include <cstdint>

struct BiosKey {
  std::uint8_t character = 0;  // AL: 0 for an extended key
  std::uint8_t scanCode = 0;   // AH: the PC keyboard's scan code
};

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
};
