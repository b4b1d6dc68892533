#pragma once
// The program's heap: one bounded arena, blocks handed out first fit. It
// works in an arena record that is attached (the run's state holds it), and
// in one of its own until then.

#include <memory>

#include "platform/heap.h"

class ArenaHeap : public Heap {
 public:
  // limit: the bytes it may hand out, cut to kHeapArenaBytes.
  explicit ArenaHeap(std::uint32_t limit);

  std::optional<HeapBlock> Allocate(std::uint32_t bytes) override;
  void Free(HeapBlock block) override;
  std::span<std::uint8_t> Bytes(HeapBlock block) override;
  std::uint32_t BytesInUse() const override;
  std::uint32_t TopOfUsed() const override;
  void Attach(HeapArena& arena) override;
  void Detach(HeapArena& arena) override;
  std::uint32_t Capacity() const { return limit_; }
  bool Attached(const HeapArena& arena) const { return arena_ == &arena; }

 private:
  std::uint32_t limit_;               // the heap's size setting, within the arena's capacity
  std::unique_ptr<HeapArena> own_;    // used while no arena is attached
  HeapArena* arena_;                  // the arena in use: own_ or the attached one
};
