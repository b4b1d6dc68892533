#include "docstore/line_prefix.h"

#include <algorithm>

namespace {

constexpr std::size_t kTagCloseFrom = 4;  // the find looks for a tag's "]" from this position
constexpr std::size_t kMinTagLength = 3;  // what an open tag counts at least, before the one added

}  // namespace

std::uint8_t TagSkipLength(std::string_view text) {
  if (!StartsProgramTag(text)) return 0;
  for (std::size_t pos = kTagCloseFrom; pos <= text.size(); ++pos) {
    if (text[pos - 1] == kProgramTagEnd) return static_cast<std::uint8_t>(pos);
  }
  return static_cast<std::uint8_t>(std::max(text.size(), kMinTagLength) + 1);
}

std::size_t FindHiddenLength(std::string_view text) {
  return IsScreenOnly(text) ? kScreenOnlyMarker.size() : TagSkipLength(text);
}
