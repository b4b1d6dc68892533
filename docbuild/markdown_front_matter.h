#pragma once
// The front matter of a Markdown file: the settings between a first line
// "---" and the next "---" (or "..."), passed on to the builder as they are,
// and the few the converter itself needs.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "docbuild/markdown_notes.h"
#include "docbuild/markdown_source.h"

struct FrontMatter {
  std::vector<std::pair<std::string, MarkdownOrigin>> settings;  // lines for the builder's settings block
  std::size_t bodyStart = 0;                    // offset where the Markdown text starts
  std::size_t wrapWidth = kDefaultWrapWidth;    // columns text is wrapped to
  std::size_t leftMargin = 0;                   // the left-margin setting
  bool hasTitle = false;                        // the front matter sets these itself
  bool hasMenu = false;
  bool menuYes = false;                         // its value is yes
  bool hasHiddenChar = false;
};

FrontMatter ReadFrontMatter(MarkdownNotes& notes);
