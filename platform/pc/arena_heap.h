#pragma once
// The program's heap: one bounded arena, blocks handed out first fit.

#include <vector>

#include "platform/heap.h"

class ArenaHeap : public Heap {
 public:
  explicit ArenaHeap(std::uint32_t bytes);

  std::optional<HeapBlock> Allocate(std::uint32_t bytes) override;
  void Free(HeapBlock block) override;
  std::span<std::uint8_t> Bytes(HeapBlock block) override;
  std::uint32_t BytesInUse() const override;
  std::uint32_t Capacity() const { return static_cast<std::uint32_t>(arena_.size()); }

 private:
  std::vector<std::uint8_t> arena_;  // the whole heap
  std::vector<HeapBlock> used_;      // blocks handed out, sorted by offset, sizes rounded up
};
