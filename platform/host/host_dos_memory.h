#pragma once
// The program's memory block on the host: pages of a private mapping given
// back (released, so resident memory drops, and protected, so a stray access
// faults at once instead of reading lost data) and taken back.

#include "platform/dos.h"

class HostDosMemory : public DosMemory {
 public:
  bool Shrink(std::span<std::uint8_t> block) override;
  bool Grow(std::span<std::uint8_t> block) override;
};
