#pragma once
// Running text of a Markdown block as the converter holds it before it is
// laid out: one styled character per cell, each remembering its byte in the
// Markdown file so that messages can name it.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// The emphasis a character is shown in: the builder's markers {1} {2} {3}.
enum Style : std::uint8_t { kPlain = 0, kStrong = 1, kEmphasis = 2, kCode = 3 };

// One character of running text, before it is wrapped. No member has a
// default of its own (Cell{} is all zero), so that room for cells can be
// made without writing it twice.
struct Cell {
  char32_t ch;           // the character; U'\n' is a hard line break
  Style style;           // how it is shown
  bool address;          // part of a link's address the converter added: not part of a name
  std::uint32_t offset;  // byte offset in the Markdown file it came from
};
// A vector's room for cells, grown by resize, made without writing it:
// the cells are written at once (the text appended to a block's cells).
template <typename T>
struct UnclearedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UnclearedAllocator<U>;
  };
  UnclearedAllocator() = default;
  template <typename U>
  UnclearedAllocator(const UnclearedAllocator<U>&) noexcept {}
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using Cells = std::vector<Cell, UnclearedAllocator<Cell>>;
