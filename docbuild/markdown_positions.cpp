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
    // Else mostly a few lines on: those are looked at first, then the rest
    // by halves (from the line asked for last when the offset is past it).
    auto from = lineStarts_.begin();
    if (line >= 1 && line <= lineStarts_.size() && lineStarts_[line - 1] <= offset) from += line;
    const auto near = lineStarts_.end() - from > 8 ? from + 8 : lineStarts_.end();
    auto after = std::find_if(from, near, [&](std::uint32_t start) { return start > offset; });
    if (after == near) after = std::upper_bound(near, lineStarts_.end(), offset);
    line = static_cast<std::uint32_t>(after - lineStarts_.begin());
  }
  std::uint32_t start = lineStarts_[line - 1];
  // Lines are mostly asked for in file order: count on from the last
  // position asked for when it is earlier on the same line.
  std::uint32_t column = 1;
  if (cachedLine_ == line && cachedOffset_ <= offset) {
    start = cachedOffset_;
    column = cachedColumn_;
  }
  // A count with no test per byte to stop at, so that it is done many
  // bytes at a time.
  const std::size_t stop = std::min<std::size_t>(offset, md_.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(md_.data());
  for (std::size_t i = start; i < stop; ++i) column += (bytes[i] & 0xC0) != 0x80 ? 1 : 0;
  cachedLine_ = line;
  cachedOffset_ = offset;
  cachedColumn_ = column;
  return {line, column};
}
