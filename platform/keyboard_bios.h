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
  // The program reads typed text now (its line editor), or keys (anywhere
  // else, the start). A keyboard whose keys may read either way (a
  // terminal's 8-bit meta characters, Alt with a key or a character) reads
  // them as the characters while text is typed, else as the Alt keys.
  virtual void SetTypingText(bool typing) { (void)typing; }
};
