#include "platform/host/host_dos_memory.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {

std::size_t WholePages(std::size_t bytes) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return (bytes + page - 1) / page * page;
}

}  // namespace

std::span<std::uint8_t> HostDosMemory::Allocate(std::size_t bytes) {
  const std::size_t mapped = WholePages(bytes == 0 ? 1 : bytes);
  void* base = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) return {};
  return {static_cast<std::uint8_t*>(base), mapped};
}

void HostDosMemory::Release(std::span<std::uint8_t> block) {
  if (!block.empty()) munmap(block.data(), block.size());
}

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
