#pragma once
// The program's memory block for tests: the host's own (the pages are really
// released and protected), and a test can make the host refuse to shrink it
// or to grow it again.

#include "platform/host/host_dos_memory.h"

struct ModelDosMemory : DosMemory {
  bool Shrink(std::span<std::uint8_t> block) override {
    if (refuseShrink) return false;
    ++shrinks;
    return host.Shrink(block);
  }
  bool Grow(std::span<std::uint8_t> block) override {
    if (refuseGrow) return false;
    ++grows;
    return host.Grow(block);
  }

  HostDosMemory host;         // what does the work
  bool refuseShrink = false;  // the host keeps the memory: the swap-out fails
  bool refuseGrow = false;    // the memory cannot be had again: the viewer ends with 255
  int shrinks = 0;            // blocks given to the host so far
  int grows = 0;              // blocks taken back so far
};
