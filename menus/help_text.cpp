/*
 * Splits a text's bytes into lines and measures the label that opens a line.
 */
#include "menus/help_text.h"

#include <algorithm>

namespace {

constexpr char kCR = '\r', kLF = '\n', kEndOfFile = '\x1A';

}  // namespace

std::vector<std::string> HelpScreenLines(std::string_view bytes, std::size_t maxLines) {
  // Text after the end-of-file byte is not part of the file.
  bytes = bytes.substr(0, bytes.find(kEndOfFile));
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size() && lines.size() < maxLines) {
    std::size_t end = at;
    while (end < bytes.size() && bytes[end] != kCR && bytes[end] != kLF) ++end;
    lines.emplace_back(bytes.substr(at, std::min(end - at, kHelpLineMost)));
    at = end;
    // CR and LF are each skipped at most once, so CR LF is one ending while a second LF gives an
    // empty line.
    if (at < bytes.size() && bytes[at] == kCR) ++at;
    if (at < bytes.size() && bytes[at] == kLF) ++at;
  }
  return lines;
}

std::size_t HelpLabelLength(std::string_view line) {
  const std::size_t colon = line.find(':');
  // "F1: help" has its colon at index 2, so the label is 3 long.
  return colon == std::string_view::npos ? 0 : colon + 1;
}
