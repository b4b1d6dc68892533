#pragma once
// GitHub's tables drawn with box lines: columns as wide as their widest
// cell, narrowed (their cells wrapped at blanks) when the table is wider
// than the wrap width.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <md4c.h>

#include "docbuild/markdown_cells.h"
#include "docbuild/markdown_notes.h"
#include "docbuild/markdown_writer.h"

// A table being read.
struct TableFrame {
  std::vector<std::vector<Cells>> rows;  // rows of cells
  std::vector<MD_ALIGN> align;           // per column
  std::size_t headRows = 0;              // rows of the head
  bool inHead = false;                   // reading the head
  std::uint32_t offset = 0;              // where the table starts
  bool started = false;                  // its first cell has been seen
};

// The column of a table row that the text at offset stands in: the pipes
// before it in its line, less a leading one; an escaped pipe (\|) is text.
std::size_t CellColumnAt(std::string_view markdown, std::uint32_t lineStart, std::uint32_t offset);

// Writes the table's lines; a table too wide even with its cells wrapped is
// refused.
void WriteTable(TableFrame table, MarkdownWriter& writer, MarkdownNotes& notes);
