#include "output/file_text.h"

#include <algorithm>
#include <array>

#include "docstore/line_decoder.h"
#include "docstore/line_prefix.h"

namespace {

// Every byte as the file has it: the emphasis switches as "<" and ">", a
// form feed as a blank, the rest unchanged.
constexpr std::array<std::uint8_t, 256> kFileCharacters = [] {
  std::array<std::uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = static_cast<std::uint8_t>(i);
  for (std::uint8_t on : {kEmphasis1On, kEmphasis2On, kEmphasis3On}) table[on] = '<';
  for (std::uint8_t off : {kEmphasis1Off, kEmphasis2Off, kEmphasis3Off}) table[off] = '>';
  table[kFormFeed] = ' ';
  return table;
}();

}  // namespace

bool IsScreenOnlyLine(std::string_view text, bool isRunLine) {
  return !isRunLine && IsScreenOnly(text);
}

std::string WithMargin(std::string_view text, std::uint8_t leftMargin) {
  std::string line(leftMargin, ' ');
  line.append(text);
  // The margin counts towards the limit: 10 blanks before 250 characters lose the last 5
  // characters.
  line.resize(std::min(line.size(), kMaxLineText));
  return line;
}

bool FileCharacter(std::uint8_t ch, std::uint8_t hiddenChar, std::uint8_t& written) {
  written = kFileCharacters[ch];
  return written != hiddenChar;
}

bool AppendFileLine(std::string_view text, bool isRunLine, const FileTextRules& rules, std::string& out) {
  if (IsScreenOnlyLine(text, isRunLine)) return false;
  for (char c : WithMargin(text, rules.leftMargin)) {
    std::uint8_t written = 0;
    if (FileCharacter(static_cast<std::uint8_t>(c), rules.hiddenChar, written)) out.push_back(static_cast<char>(written));
  }
  out.append(kFileLineEnd);
  return true;
}
