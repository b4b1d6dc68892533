#pragma once
// HELP.DOC as the help screen reads it: plain text lines from the start of
// the file, and the label of each line. Pure: bytes in, lines out.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kHelpLineMost = 255;  // the rest of a longer line is skipped
// The most bytes of the file the help screen reads: far more than the lines
// of the tallest screen take, even with long lines skipped.
inline constexpr std::size_t kHelpReadMost = 1 << 20;

// The lines of a file whose bytes come piece by piece, as the screen reads
// them: at most maxLines lines are kept, so that however long the file is
// only what the screen shows is held. A line ends at CR LF, a lone LF or a
// lone CR; a last line without an ending counts; the byte 1Ah ends the file.
// No other byte is interpreted.
class HelpLineReader {
 public:
  explicit HelpLineReader(std::size_t maxLines) : maxLines_(maxLines) {}

  // Takes bytes that follow those taken before; gives how many of them it
  // took, fewer than given once it has maxLines lines or met the end byte.
  std::size_t Take(std::string_view bytes);
  // No byte is wanted any more: enough lines, or the end byte was met.
  bool Full() const { return lines_.size() >= maxLines_ || ended_; }
  // The file ends here: a last line without an ending counts.
  void End();
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::size_t maxLines_;             // lines wanted
  std::vector<std::string> lines_;   // the lines ended so far
  std::string current_;              // the line under way, at most kHelpLineMost characters
  bool lineStarted_ = false;         // a byte of the line under way was taken
  bool afterCr_ = false;             // the last byte ended a line with CR: an LF now belongs to it
  bool ended_ = false;               // the end byte was met
};

// The first lines of the whole file in bytes, at most maxLines of them.
std::vector<std::string> HelpScreenLines(std::string_view bytes, std::size_t maxLines);

// The length of a line's label: up to and with its first colon; 0 without one.
std::size_t HelpLabelLength(std::string_view line);
