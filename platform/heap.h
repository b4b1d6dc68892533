#pragma once
// The program's heap: a bounded arena. Blocks are offsets into it, so that the
// run's state can be copied out and back as one block.

#include <cstdint>
#include <optional>
#include <span>

struct HeapBlock {
  std::uint32_t offset = 0;  // start of the block inside the arena
  std::uint32_t size = 0;    // bytes in the block
};

class Heap {
 public:
  virtual ~Heap() = default;
  // Empty when the heap cannot supply the bytes.
  virtual std::optional<HeapBlock> Allocate(std::uint32_t bytes) = 0;
  virtual void Free(HeapBlock block) = 0;
  virtual std::span<std::uint8_t> Bytes(HeapBlock block) = 0;
  virtual std::uint32_t BytesInUse() const = 0;
};
