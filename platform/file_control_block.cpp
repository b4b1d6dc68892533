#include "platform/file_control_block.h"

#include "platform/ascii_case.h"

namespace {

// Skipped once before the name when AL bit 0 is set.
bool IsSeparator(char c) {
  return c == ':' || c == '.' || c == ';' || c == ',' || c == '=' || c == '+' || c == ' ' || c == '\t';
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Ends a name or extension; '.' also ends the name, then starts the extension.
bool IsTerminator(char c) {
  static constexpr std::string_view kTerminators = ":.;,=+\"/\\[]<>|";
  return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F || kTerminators.find(c) != std::string_view::npos;
}

// Fills one field from text at `at`; characters beyond its width are skipped
// up to the next terminator. Gives whether a wildcard was seen.
template <std::size_t Width>
bool FillField(std::string_view text, std::size_t& at, std::array<char, Width>& field) {
  field.fill(' ');
  bool wild = false;
  std::size_t used = 0;
  for (; at < text.size() && !IsTerminator(text[at]); ++at) {
    char c = UpperCasedChar(text[at]);
    if (c == '*') {
      for (; used < Width; ++used) field[used] = '?';
      wild = true;
      continue;
    }
    if (c == '?') wild = true;
    if (used < Width) field[used++] = c;
  }
  return wild;
}

}  // namespace

FcbParse ParseFcbName(std::string_view text) {
  FcbParse out;
  std::size_t at = 0;
  while (at < text.size() && IsBlank(text[at])) ++at;
  if (at < text.size() && IsSeparator(text[at])) {
    ++at;
    while (at < text.size() && IsBlank(text[at])) ++at;
  }
  if (at + 1 < text.size() && text[at + 1] == ':') {
    char letter = UpperCasedChar(text[at]);
    if (letter >= 'A' && letter <= 'Z') {
      out.fcb.drive = static_cast<std::uint8_t>(letter - 'A' + 1);
    } else {
      out.result = fcb_parse::kInvalidDrive;
    }
    at += 2;
  }
  bool wild = FillField(text, at, out.fcb.name);
  out.fcb.extension.fill(' ');
  if (at < text.size() && text[at] == '.') {
    ++at;
    wild = FillField(text, at, out.fcb.extension) || wild;
  }
  if (out.result != fcb_parse::kInvalidDrive && wild) out.result = fcb_parse::kWildcards;
  out.consumed = at;
  return out;
}

std::array<FcbName, 2> DefaultFileControlBlocks(std::string_view tail) {
  FcbParse first = ParseFcbName(tail);
  FcbParse second = ParseFcbName(tail.substr(first.consumed));
  return {first.fcb, second.fcb};
}
