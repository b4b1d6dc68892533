#pragma once
// Running text of a Markdown block as the converter holds it before it is
// laid out: one styled character per cell, each remembering its byte in the
// Markdown file so that messages can name it.

#include <cstdint>
#include <vector>

// The emphasis a character is shown in: the builder's markers {1} {2} {3}.
enum Style : std::uint8_t { kPlain = 0, kStrong = 1, kEmphasis = 2, kCode = 3 };

// One character of running text, before it is wrapped.
struct Cell {
  char32_t ch = 0;           // the character; U'\n' is a hard line break
  Style style = kPlain;      // how it is shown
  bool address = false;      // part of a link's address the converter added: not part of a name
  std::uint32_t offset = 0;  // byte offset in the Markdown file it came from
};
using Cells = std::vector<Cell>;
