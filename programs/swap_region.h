#pragma once
// The block of the viewer's memory that the swapper copies out while another
// program runs: the run's record (all its state and, last, its heap), in
// pages of its own, so that the pages can be given back to the host
// meanwhile. What lies past the end the swapper copies (the free heap) comes
// back as zero bytes.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/dos.h"

class SwapRegion {
 public:
  virtual ~SwapRegion() = default;
  virtual std::span<std::uint8_t> Bytes() = 0;  // the whole region
  // Gives the memory back to the host: afterwards it may not be touched, and
  // its contents are gone. False (and nothing changed) when the host refuses.
  virtual bool GiveBack() = 0;
  // Makes the memory usable again, contents undefined; false when the host
  // refuses, and then the viewer cannot go on.
  virtual bool TakeBack() = 0;
};

// A region of whole pages of its own, allocated, given back and taken back
// through the program's memory block (DOS 48h, 4Ah, 49h): on the host its
// pages are then released (resident memory drops) and protected, so a stray
// access faults at once instead of reading lost data.
class MappedSwapRegion : public SwapRegion {
 public:
  // Zero-filled; throws std::bad_alloc when there is no memory for it.
  MappedSwapRegion(std::size_t bytes, DosMemory& memory);
  ~MappedSwapRegion() override;
  MappedSwapRegion(const MappedSwapRegion&) = delete;
  MappedSwapRegion& operator=(const MappedSwapRegion&) = delete;

  std::span<std::uint8_t> Bytes() override { return block_.first(bytes_); }
  bool GiveBack() override;
  bool TakeBack() override;

 private:
  DosMemory& memory_;               // gives the pages to the host and takes them back
  std::span<std::uint8_t> block_;   // whole pages, page-aligned
  std::size_t bytes_ = 0;           // bytes in use
};
