#pragma once
// The video hardware reached without the BIOS: text screen memory and I/O ports.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/screen_geometry.h"

inline constexpr std::uint16_t kMonoSegment = 0xB000;
inline constexpr std::uint16_t kColourSegment = 0xB800;
inline constexpr std::uint16_t kCgaModeControlPort = 0x3D8;
inline constexpr std::uint16_t kCgaStatusPort = 0x3DA;
inline constexpr std::size_t kTextMemoryBytes = 0x8000;  // 32K per segment

// Bits of the display status register 3DAh.
inline constexpr std::uint8_t kStatusHorizontalRetrace = 0x01;  // bit 0: a horizontal retrace is under way
inline constexpr std::uint8_t kStatusVerticalRetrace = 0x08;    // bit 3: a vertical retrace is under way
// Bit 5 of the CGA mode control register 3D8h: attribute bit 7 blinks.
inline constexpr std::uint8_t kModeControlBlink = 0x20;

class VideoMemory {
 public:
  virtual ~VideoMemory() = default;
  // The text memory window at B000h or B800h; kRowBytes a row, character then attribute.
  virtual std::span<std::uint8_t> Segment(std::uint16_t segment) = 0;
  // A BIOS or runtime scroll moved rows top..bottom (1-based) by lines
  // (positive up); the terminal can then scroll instead of repainting.
  virtual void NoteScroll(std::uint8_t top, std::uint8_t bottom, int lines) = 0;
};

class IoPorts {
 public:
  virtual ~IoPorts() = default;
  virtual std::uint8_t In(std::uint16_t port) = 0;
  virtual void Out(std::uint16_t port, std::uint8_t value) = 0;
};
