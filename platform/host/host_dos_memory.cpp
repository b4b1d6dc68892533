#include "platform/host/host_dos_memory.h"

#include <sys/mman.h>

bool HostDosMemory::Shrink(std::span<std::uint8_t> block) {
  if (mprotect(block.data(), block.size(), PROT_NONE) != 0) return false;
  // Private anonymous pages: the host frees them now and hands out zero
  // pages on the next touch. Should it refuse, the pages merely stay.
  madvise(block.data(), block.size(), MADV_DONTNEED);
  return true;
}

bool HostDosMemory::Grow(std::span<std::uint8_t> block) {
  return mprotect(block.data(), block.size(), PROT_READ | PROT_WRITE) == 0;
}
