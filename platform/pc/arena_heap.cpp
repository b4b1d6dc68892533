#include "platform/pc/arena_heap.h"

#include <algorithm>

namespace {
// Blocks are granted in 8-byte units, as the runtime's heap manager does.
constexpr std::uint32_t kGranule = 8;

// Bytes of the arena a block of this size takes; an empty block still takes one unit.
std::uint64_t Footprint(std::uint32_t bytes) {
  return std::max<std::uint64_t>((std::uint64_t{bytes} + kGranule - 1) / kGranule * kGranule, kGranule);
}

void Empty(HeapArena& arena, std::uint32_t limit) {
  arena.limit = limit;
  arena.blockCount = 0;
}
}  // namespace

ArenaHeap::ArenaHeap(std::uint32_t limit)
    // Default-initialised: the bookkeeping is set below, and the bytes are
    // the blocks' own to fill, so the arena's pages stay untouched until used.
    : limit_(std::min(limit, kHeapArenaBytes)), own_(new HeapArena), arena_(own_.get()) {
  Empty(*own_, limit_);
}

void ArenaHeap::Attach(HeapArena& arena) {
  Empty(arena, limit_);
  arena_ = &arena;
}

void ArenaHeap::Detach(HeapArena& arena) {
  if (arena_ != &arena) return;
  Empty(*own_, limit_);
  arena_ = own_.get();
}

std::optional<HeapBlock> ArenaHeap::Allocate(std::uint32_t bytes) {
  HeapArena& a = *arena_;
  if (a.blockCount >= kHeapBlockSlots) return std::nullopt;
  const std::uint64_t need = Footprint(bytes);
  const std::uint64_t limit = std::min(a.limit, kHeapArenaBytes);
  std::uint64_t start = 0;
  std::uint16_t at = 0;
  for (;; ++at) {
    const std::uint64_t end = at == a.blockCount ? limit : a.blocks[at].offset;
    if (end >= start && end - start >= need) break;
    if (at == a.blockCount) return std::nullopt;
    start = a.blocks[at].offset + Footprint(a.blocks[at].size);
  }
  const HeapBlock block{static_cast<std::uint32_t>(start), bytes};
  std::copy_backward(a.blocks + at, a.blocks + a.blockCount, a.blocks + a.blockCount + 1);
  a.blocks[at] = block;
  ++a.blockCount;
  return block;
}

void ArenaHeap::Free(HeapBlock block) {
  HeapArena& a = *arena_;
  auto* end = a.blocks + a.blockCount;
  auto* at = std::find_if(a.blocks, end, [&](const HeapBlock& b) { return b.offset == block.offset; });
  if (at == end) return;  // a block not handed out is ignored
  std::copy(at + 1, end, at);
  --a.blockCount;
}

std::span<std::uint8_t> ArenaHeap::Bytes(HeapBlock block) {
  if (std::uint64_t{block.offset} + block.size > std::min(arena_->limit, kHeapArenaBytes)) return {};
  return std::span<std::uint8_t>(arena_->bytes).subspan(block.offset, block.size);
}

std::uint32_t ArenaHeap::BytesInUse() const {
  std::uint32_t total = 0;
  for (std::uint16_t i = 0; i < arena_->blockCount; ++i) total += arena_->blocks[i].size;
  return total;
}

std::uint32_t ArenaHeap::TopOfUsed() const {
  if (arena_->blockCount == 0) return 0;
  const HeapBlock& last = arena_->blocks[arena_->blockCount - 1];
  return last.offset + last.size;
}
