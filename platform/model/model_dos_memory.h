#pragma once
// The program's memory block for tests: blocks from the test's own heap. A
// shrunk block loses its contents (it reads as zeros, as the host's fresh
// pages do) and, under AddressSanitizer, any touch of it faults until it is
// grown again; a test can make the memory refuse to be had, to shrink or to
// grow again.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/dos.h"

class ModelDosMemory : public DosMemory {
 public:
  static constexpr std::size_t kPageBytes = 4096;  // the blocks' unit and alignment

  std::span<std::uint8_t> Allocate(std::size_t bytes) override;
  void Release(std::span<std::uint8_t> block) override;
  bool Shrink(std::span<std::uint8_t> block) override;
  bool Grow(std::span<std::uint8_t> block) override;

  int blocks() const { return blocks_; }  // allocated and not yet released
  // Whether the block that begins at the byte is shrunk now.
  bool Shrunk(const std::uint8_t* block) const;

  bool refuseAllocate = false;  // no memory for a new block
  bool refuseShrink = false;    // the host keeps the memory: the swap-out fails
  bool refuseGrow = false;      // the memory cannot be had again: the viewer ends with 255
  int shrinks = 0;              // blocks given to the host so far
  int grows = 0;                // blocks taken back so far

 private:
  int blocks_ = 0;
  std::vector<const std::uint8_t*> shrunk_;  // the first bytes of the blocks shrunk now
};
