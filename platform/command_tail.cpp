/*
 * Cuts a raw command tail to its usable text and breaks such text into argument words. Neither
 * function calls the other, so splitting applies no length limit.
 */
#include "platform/command_tail.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string_view CommandTailText(std::string_view tail) {
  // The explicit length 2 keeps the NUL in the search set.
  std::size_t end = tail.find_first_of(std::string_view("\r\0", 2));
  if (end != std::string_view::npos) tail = tail.substr(0, end);
  return tail.substr(0, kMaxCommandTail);
}

std::vector<std::string> SplitCommandTail(std::string_view tail) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < tail.size()) {
    while (at < tail.size() && IsBlank(tail[at])) ++at;
    if (at == tail.size()) break;
    std::string word;
    bool quoted = false;
    // Quotes may open mid-word: a"b c"d gives the single word ab cd.
    for (; at < tail.size() && (quoted || !IsBlank(tail[at])); ++at) {
      if (tail[at] == '"') {
        quoted = !quoted;
      } else {
        word += tail[at];
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}
