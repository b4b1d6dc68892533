#pragma once
// The program's memory block on the host: blocks are private mappings of
// whole pages, and a shrunk block's pages are given back (released, so
// resident memory drops, and protected, so a stray access faults at once
// instead of reading lost data) until it is grown again.

#include "platform/dos.h"

class HostDosMemory : public DosMemory {
 public:
  std::span<std::uint8_t> Allocate(std::size_t bytes) override;
  void Release(std::span<std::uint8_t> block) override;
  bool Shrink(std::span<std::uint8_t> block) override;
  bool Grow(std::span<std::uint8_t> block) override;
};
