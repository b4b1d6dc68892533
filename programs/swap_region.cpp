/*
 * Holds one DosMemory block for the object's lifetime and forwards release, shrink and grow to it;
 * an empty allocation throws.
 */
#include "programs/swap_region.h"

#include <new>

MappedSwapRegion::MappedSwapRegion(std::size_t bytes, DosMemory& memory)
    : memory_(memory), block_(memory.Allocate(bytes)), bytes_(bytes) {
  if (block_.empty()) throw std::bad_alloc();
}

MappedSwapRegion::~MappedSwapRegion() { memory_.Release(block_); }

bool MappedSwapRegion::GiveBack() { return memory_.Shrink(block_); }

bool MappedSwapRegion::TakeBack() { return memory_.Grow(block_); }
