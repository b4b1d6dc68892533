#include "docbuild/markdown_positions.h"

#include <algorithm>

MarkdownPositions::MarkdownPositions(std::string_view markdown) : md_(markdown) {
  for (std::size_t i = md_.find('\n'); i != std::string_view::npos; i = md_.find('\n', i + 1))
    lineStarts_.push_back(static_cast<std::uint32_t>(i + 1));
}

std::size_t MarkdownPositions::LineCount() const {
  return lineStarts_.size() - (md_.empty() || md_.back() == '\n' ? 1 : 0);
}

SourcePosition MarkdownPositions::PositionOf(std::uint32_t offset) const {
  // Most offsets asked for are on the line asked for last, or the next.
  std::uint32_t line = cachedLine_;
  auto on = [&](std::uint32_t l) {
    return l >= 1 && l <= lineStarts_.size() && lineStarts_[l - 1] <= offset &&
           (l == lineStarts_.size() || offset < lineStarts_[l]);
  };
  if (!on(line)) {
    if (on(line + 1)) {
      ++line;
    } else {
      auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
      line = static_cast<std::uint32_t>(after - lineStarts_.begin());
    }
  }
  std::uint32_t start = lineStarts_[line - 1];
  // Lines are mostly asked for in file order: count on from the last
  // position asked for when it is earlier on the same line.
  std::uint32_t column = 1;
  if (cachedLine_ == line && cachedOffset_ <= offset) {
    start = cachedOffset_;
    column = cachedColumn_;
  }
  for (std::uint32_t i = start; i < offset && i < md_.size(); ++i)
    if ((static_cast<unsigned char>(md_[i]) & 0xC0) != 0x80) ++column;
  cachedLine_ = line;
  cachedOffset_ = offset;
  cachedColumn_ = column;
  return {line, column};
}
