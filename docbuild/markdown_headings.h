#pragma once
// The sections that headings make, and the names they give: a section's
// menu entry, the document's title.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "docbuild/markdown_cells.h"
#include "docbuild/markdown_notes.h"

// The most characters of a section name (a menu entry) and of the title.
inline constexpr std::size_t kMaxSectionName = 40;
inline constexpr std::size_t kMaxTitle = 30;

// A heading of level 1 or 2 outside any list or quote: a section, if its
// level is one that fits.
struct HeadingSection {
  unsigned level = 1;       // 1 for #, 2 for ##
  std::u32string name;      // its text as one line (not cut)
  SourcePosition where;     // its place
  bool section = false;     // it starts one, once all headings are known
};

// A heading's text as one line, blanks at its ends gone.
std::u32string HeadingText(const Cells& heading);

// A name cut to at most max characters, ending in ".." when cut so that the
// reader sees it was (code page 437 has no ellipsis).
std::u32string CutName(std::u32string name, std::size_t max);

// The deepest heading level that makes sections: 2 when the # and ##
// headings fit into a document's sections, 1 when the # ones alone do, 0
// when not even those do.
unsigned SectionLevels(const std::vector<HeadingSection>& headings, std::size_t maxSections);
