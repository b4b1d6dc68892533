#pragma once
// HELP.DOC as the help screen reads it: plain text lines from the start of
// the file, and the label of each line. Pure: bytes in, lines out.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kHelpLineMost = 255;  // the rest of a longer line is skipped

// The first lines of the file, at most maxLines of them. A line ends at CR
// LF, a lone LF or a lone CR; a last line without an ending counts, and the
// byte 1Ah ends the file. No other byte is interpreted.
std::vector<std::string> HelpScreenLines(std::string_view bytes, std::size_t maxLines);

// The length of a line's label: up to and with its first colon; 0 without one.
std::size_t HelpLabelLength(std::string_view line);
