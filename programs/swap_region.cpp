/*
 * Keeps the swap region in anonymous pages of its own; giving back and taking back cover the whole
 * mapped length, not just the bytes asked for.
 */
#include "programs/swap_region.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>

namespace {

// Rounds up: with 4096-byte pages, 5000 bytes become 8192. The constructor never passes 0, a
// length mmap refuses.
std::size_t WholePages(std::size_t bytes) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return (bytes + page - 1) / page * page;
}

}  // namespace

MappedSwapRegion::MappedSwapRegion(std::size_t bytes) : MappedSwapRegion(bytes, hostMemory_) {}

MappedSwapRegion::MappedSwapRegion(std::size_t bytes, DosMemory& memory)
    : memory_(memory), bytes_(bytes), mapped_(WholePages(bytes == 0 ? 1 : bytes)) {
  void* base = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) throw std::bad_alloc();
  base_ = static_cast<std::uint8_t*>(base);
}

MappedSwapRegion::~MappedSwapRegion() { munmap(base_, mapped_); }

bool MappedSwapRegion::GiveBack() { return memory_.Shrink({base_, mapped_}); }

bool MappedSwapRegion::TakeBack() { return memory_.Grow({base_, mapped_}); }
