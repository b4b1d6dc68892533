#include "platform/pc/arena_heap.h"

#include <algorithm>

namespace {
// Blocks are granted in 8-byte units, as the runtime's heap manager does.
constexpr std::uint32_t kGranule = 8;

// Bytes of the arena a block of this size takes; an empty block still takes one unit.
std::uint64_t Footprint(std::uint32_t bytes) {
  return std::max<std::uint64_t>((std::uint64_t{bytes} + kGranule - 1) / kGranule * kGranule, kGranule);
}
}  // namespace

ArenaHeap::ArenaHeap(std::uint32_t bytes) : arena_(bytes) {}

std::optional<HeapBlock> ArenaHeap::Allocate(std::uint32_t bytes) {
  const std::uint64_t need = Footprint(bytes);
  std::uint64_t start = 0;
  auto at = used_.begin();
  for (;; ++at) {
    const std::uint64_t end = at == used_.end() ? arena_.size() : at->offset;
    if (end >= start && end - start >= need) break;
    if (at == used_.end()) return std::nullopt;
    start = at->offset + Footprint(at->size);
  }
  const HeapBlock block{static_cast<std::uint32_t>(start), bytes};
  used_.insert(at, block);
  return block;
}

void ArenaHeap::Free(HeapBlock block) {
  auto at = std::find_if(used_.begin(), used_.end(), [&](const HeapBlock& b) { return b.offset == block.offset; });
  if (at != used_.end()) used_.erase(at);  // a block not handed out is ignored
}

std::span<std::uint8_t> ArenaHeap::Bytes(HeapBlock block) {
  if (std::uint64_t{block.offset} + block.size > arena_.size()) return {};
  return std::span<std::uint8_t>(arena_).subspan(block.offset, block.size);
}

std::uint32_t ArenaHeap::BytesInUse() const {
  std::uint32_t total = 0;
  for (const HeapBlock& b : used_) total += b.size;
  return total;
}
