#pragma once
// The names headings give: a section's menu entry, the document's title.

#include <cstddef>
#include <cstdint>
#include <string>

#include "docbuild/markdown_cells.h"
#include "docbuild/markdown_notes.h"

// The most characters of a section name (a menu entry).
inline constexpr std::size_t kMaxSectionName = 40;

// A heading's text as one line, blanks at its ends gone, cut to fit a menu
// entry with a warning at offset.
std::u32string SectionName(const Cells& heading, std::uint32_t offset, MarkdownNotes& notes);
