#include "docbuild/markdown_inline.h"

#include <charconv>

#include "platform/utf8.h"

std::u32string DecodeLenient(std::string_view text) {
  std::u32string out;
  while (!text.empty()) {
    Utf8Char c = DecodeUtf8(text);
    if (c.bytes == 0) {
      out.push_back(U'\uFFFD');
      text.remove_prefix(1);
      continue;
    }
    out.push_back(c.code);
    text.remove_prefix(c.bytes);
  }
  return out;
}

std::optional<char32_t> EntityCharacter(std::string_view entity) {
  if (entity.size() < 3 || entity.front() != '&' || entity.back() != ';') return std::nullopt;
  std::string_view name = entity.substr(1, entity.size() - 2);
  if (name.starts_with('#')) {
    name.remove_prefix(1);
    int base = 10;
    if (!name.empty() && (name[0] == 'x' || name[0] == 'X')) {
      base = 16;
      name.remove_prefix(1);
    }
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value, base);
    if (error != std::errc() || end != name.data() + name.size() || value == 0 || value > 0x10FFFF) return U'\uFFFD';
    return static_cast<char32_t>(value);
  }
  struct Named {
    std::string_view name;  // without & and ;
    char32_t ch;            // what it stands for
  };
  static constexpr Named kNamed[] = {
      {"amp", U'&'},       {"lt", U'<'},         {"gt", U'>'},         {"quot", U'"'},      {"apos", U'\''},
      {"nbsp", U'\u00A0'}, {"copy", U'\u00A9'},  {"deg", U'\u00B0'},   {"middot", U'\u00B7'}, {"plusmn", U'\u00B1'},
      {"laquo", U'\u00AB'}, {"raquo", U'\u00BB'}, {"eacute", U'\u00E9'}, {"auml", U'\u00E4'}, {"ouml", U'\u00F6'},
      {"uuml", U'\u00FC'}, {"szlig", U'\u00DF'}, {"pound", U'\u00A3'}, {"para", U'\u00B6'},  {"sect", U'\u00A7'},
  };
  for (const Named& n : kNamed)
    if (n.name == name) return n.ch;
  return std::nullopt;
}

void AppendText(Cells& cells, std::string_view utf8, std::uint32_t offset, Style style) {
  std::size_t at = 0;
  while (at < utf8.size()) {
    const unsigned char b = static_cast<unsigned char>(utf8[at]);
    if (b < 0x80) {  // most text is ASCII
      cells.push_back({b == '\t' ? U' ' : static_cast<char32_t>(b), style, offset + static_cast<std::uint32_t>(at)});
      ++at;
      continue;
    }
    Utf8Char c = DecodeUtf8(utf8.substr(at));
    char32_t ch = c.bytes == 0 ? U'\uFFFD' : c.code;
    if (ch == U'\t') ch = U' ';
    cells.push_back({ch, style, offset + static_cast<std::uint32_t>(at)});
    at += c.bytes == 0 ? 1 : c.bytes;
  }
}
