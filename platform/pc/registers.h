/*
 * Holds four 16-bit registers and gives access to their high and low bytes. The getters split a
 * word, and the setters rebuild it through Pair from the new byte and the untouched other half.
 */
#pragma once
// The processor registers an interrupt call passes and gets back.

#include <cstdint>

struct Registers {
  std::uint16_t ax = 0;  // AH function, AL sub-function or result
  std::uint16_t bx = 0;
  std::uint16_t cx = 0;
  std::uint16_t dx = 0;

  std::uint8_t ah() const { return static_cast<std::uint8_t>(ax >> 8); }
  std::uint8_t al() const { return static_cast<std::uint8_t>(ax); }
  std::uint8_t bh() const { return static_cast<std::uint8_t>(bx >> 8); }
  std::uint8_t bl() const { return static_cast<std::uint8_t>(bx); }
  std::uint8_t ch() const { return static_cast<std::uint8_t>(cx >> 8); }
  std::uint8_t cl() const { return static_cast<std::uint8_t>(cx); }
  std::uint8_t dh() const { return static_cast<std::uint8_t>(dx >> 8); }
  std::uint8_t dl() const { return static_cast<std::uint8_t>(dx); }

  // The first argument becomes the upper byte: Pair(0x12, 0x34) is 0x1234.
  static std::uint16_t Pair(std::uint8_t high, std::uint8_t low) {
    return static_cast<std::uint16_t>((high << 8) | low);
  }
  // AH is read back first and survives: 0x4C00 becomes 0x4C05 after SetAl(5).
  void SetAl(std::uint8_t v) { ax = Pair(ah(), v); }
  void SetAh(std::uint8_t v) { ax = Pair(v, al()); }
  void SetBl(std::uint8_t v) { bx = Pair(bh(), v); }
  void SetBh(std::uint8_t v) { bx = Pair(v, bl()); }

  friend bool operator==(const Registers&, const Registers&) = default;
};
