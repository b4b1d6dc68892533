#pragma once
// Byte offsets of a Markdown file turned into line and column for messages.

#include <cstdint>
#include <string_view>
#include <vector>

#include "docbuild/document_source.h"

class MarkdownPositions {
 public:
  explicit MarkdownPositions(std::string_view markdown);

  // The line and column (characters, from 1) of a byte offset.
  SourcePosition PositionOf(std::uint32_t offset) const;
  // The offset of the first byte of a line (1-based).
  std::uint32_t LineStart(std::uint32_t line) const { return lineStarts_[line - 1]; }
  // The number of lines, a last one without its line end included.
  std::size_t LineCount() const;
  std::string_view Text() const { return md_; }

 private:
  std::string_view md_;                       // the whole file
  std::vector<std::uint32_t> lineStarts_{0};  // offset of each line's first byte, one past a final line end too
  mutable std::uint32_t cachedLine_ = 0;      // the last position given: its line,
  mutable std::uint32_t cachedOffset_ = 0;    // its offset
  mutable std::uint32_t cachedColumn_ = 1;    // and its column
};
