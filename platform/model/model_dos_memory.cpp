/*
 * Gives out zeroed, page-aligned heap blocks and imitates handing their contents back to the host.
 * Shrinking keeps the allocation but wipes and poisons it; growing lifts the poison at the same
 * address. A list of first bytes records which blocks are shrunk.
 */
#include "platform/model/model_dos_memory.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <sanitizer/asan_interface.h>

namespace {

std::size_t WholePages(std::size_t bytes) {
  const std::size_t page = ModelDosMemory::kPageBytes;
  // Zero bytes still take a page: 0 and 1 give 4096, 4097 gives 8192.
  return (bytes == 0 ? page : (bytes + page - 1) / page * page);
}

}  // namespace

std::span<std::uint8_t> ModelDosMemory::Allocate(std::size_t bytes) {
  if (refuseAllocate) return {};
  const std::size_t size = WholePages(bytes);
  auto* base = static_cast<std::uint8_t*>(::operator new(size, std::align_val_t{kPageBytes}, std::nothrow));
  if (base == nullptr) return {};
  std::memset(base, 0, size);
  ++blocks_;
  return {base, size};
}

void ModelDosMemory::Release(std::span<std::uint8_t> block) {
  if (block.empty()) return;
  // The poison must go before the heap gets the address back, as a block may be released while
  // shrunk.
  ASAN_UNPOISON_MEMORY_REGION(block.data(), block.size());
  std::erase(shrunk_, block.data());
  ::operator delete(block.data(), std::align_val_t{kPageBytes});
  --blocks_;
}

bool ModelDosMemory::Shrunk(const std::uint8_t* block) const {
  return std::find(shrunk_.begin(), shrunk_.end(), block) != shrunk_.end();
}

bool ModelDosMemory::Shrink(std::span<std::uint8_t> block) {
  if (refuseShrink) return false;
  ++shrinks;
  shrunk_.push_back(block.data());
  // Wiping comes first, since touching the block after poisoning would fault.
  std::memset(block.data(), 0, block.size());
  ASAN_POISON_MEMORY_REGION(block.data(), block.size());
  return true;
}

bool ModelDosMemory::Grow(std::span<std::uint8_t> block) {
  if (refuseGrow) return false;
  ++grows;
  std::erase(shrunk_, block.data());
  ASAN_UNPOISON_MEMORY_REGION(block.data(), block.size());
  return true;
}
