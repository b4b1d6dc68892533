#pragma once
// The program's heap: a bounded arena. Blocks are offsets into it, and the
// arena with its block table is a plain record that the run's state holds,
// so that the run can be copied out and back as one block.

#include <cstdint>
#include <optional>
#include <span>

struct HeapBlock {
  std::uint32_t offset = 0;  // start of the block inside the arena
  std::uint32_t size = 0;    // bytes in the block
};

inline constexpr std::uint32_t kHeapArenaBytes = 64 * 1024;  // the most a heap can hold
inline constexpr std::uint16_t kHeapBlockSlots = 32;         // the most blocks handed out at once

// The heap's memory and its bookkeeping, with nothing outside it.
struct HeapArena {
  std::uint32_t limit;                  // bytes the heap may use, at most kHeapArenaBytes
  std::uint16_t blockCount;             // blocks handed out: the first blockCount entries of blocks
  HeapBlock blocks[kHeapBlockSlots];    // those blocks, sorted by offset, sizes as asked
  std::uint8_t bytes[kHeapArenaBytes];  // the memory the blocks lie in
};

class Heap {
 public:
  virtual ~Heap() = default;
  // Empty when the heap cannot supply the bytes.
  virtual std::optional<HeapBlock> Allocate(std::uint32_t bytes) = 0;
  virtual void Free(HeapBlock block) = 0;
  virtual std::span<std::uint8_t> Bytes(HeapBlock block) = 0;
  virtual std::uint32_t BytesInUse() const = 0;
  // The end of the highest block handed out (0 when none): the top of the
  // used heap, where the part of the arena that matters ends.
  virtual std::uint32_t TopOfUsed() const = 0;
  // From now on the heap lives in arena, emptied, with the heap's limit;
  // Detach goes back to the heap's own arena (the run's state is gone).
  virtual void Attach(HeapArena& arena) = 0;
  virtual void Detach(HeapArena& arena) = 0;
};
