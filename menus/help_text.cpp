/*
 * Splits the bytes of a text file into a limited number of lines. The reader keeps its state
 * between Take calls, so a line or a CR LF pair may be spread over two pieces.
 */
#include "menus/help_text.h"

namespace {

constexpr char kCR = '\r', kLF = '\n', kEndOfFile = '\x1A';

}  // namespace

std::size_t HelpLineReader::Take(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size() && !Full()) {
    const char c = bytes[at];
    const bool lfOfCrLf = afterCr_ && c == kLF;
    afterCr_ = false;
    ++at;
    if (lfOfCrLf) continue;
    if (c == kEndOfFile) {
      End();  // text after the end-of-file byte is not part of the file
      ended_ = true;
    } else if (c == kCR || c == kLF) {
      lines_.push_back(std::move(current_));
      // A moved-from string has no guaranteed content, so it is emptied before reuse.
      current_.clear();
      lineStarted_ = false;
      afterCr_ = c == kCR;
    } else {
      lineStarted_ = true;
      if (current_.size() < kHelpLineMost) current_.push_back(c);
    }
  }
  return at;
}

void HelpLineReader::End() {
  // Text ending in a line break adds no empty last line, and a second call adds nothing.
  if (lineStarted_ && lines_.size() < maxLines_) lines_.push_back(std::move(current_));
  current_.clear();
  lineStarted_ = false;
}

std::vector<std::string> HelpScreenLines(std::string_view bytes, std::size_t maxLines) {
  HelpLineReader reader(maxLines);
  reader.Take(bytes);
  if (!reader.Full()) reader.End();
  return reader.lines();
}

std::size_t HelpLabelLength(std::string_view line) {
  const std::size_t colon = line.find(':');
  // The colon is counted: "Keys: F1" gives 5.
  return colon == std::string_view::npos ? 0 : colon + 1;
}
