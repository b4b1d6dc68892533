#pragma once
// One line of styled cells in the builder's own format: characters escaped
// where the format would read them otherwise, emphasis as its markers.

#include <cstddef>
#include <cstdint>
#include <span>

#include "docbuild/markdown_cells.h"

// The bytes a cell may take at most in a styled line: a {xHH} after a
// change of emphasis ({/1}{2}).
inline constexpr std::size_t kMaxStyledCellBytes = 13;

// One character in the builder's form into room for 5 bytes; gives the end
// written.
char* PutEscaped(char* out, char32_t c);

// What becomes of a run of blanks in a styled line.
enum class BlankRuns : std::uint8_t {
  kCollapse,  // written as one blank, except in a code span
  kKeep,      // written as they are (a table's padding)
  kRefuse,    // not expected: neither they nor a hard line break are written
};

// Writes the cells, each blank in the emphasis of the words on both sides
// of it (else plain), into room for kMaxStyledCellBytes per cell and 8
// more; the markers end plain. Gives the end written, or nullptr when runs
// is kRefuse and the cells hold two blanks together or a hard line break.
char* PutStyled(char* out, std::span<const Cell> cells, BlankRuns runs);
