#pragma once
// GitHub's tables drawn with box lines: columns as wide as their widest
// cell, narrowed (their cells wrapped at blanks) when the table is wider
// than the wrap width.

#include <cstddef>
#include <cstdint>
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

// Writes the table's lines; a table too wide even with its cells wrapped is
// refused.
void WriteTable(TableFrame table, MarkdownWriter& writer, MarkdownNotes& notes);
