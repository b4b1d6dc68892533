/*
 * Turns Markdown text into styled cells that keep the file offset they came from. AppendText
 * copies printable ASCII straight in and sends other decoded characters through AppendChar, where
 * the CharacterMap picks what is shown. EntityText only looks characters up; appending them is
 * left to its caller.
 */
#include "docbuild/markdown_inline.h"

#include <algorithm>
#include <charconv>

#include "platform/utf8.h"

namespace {

struct NamedEntity {
  std::string_view name;  // without & and ;
  std::string_view text;  // what it stands for, UTF-8
};

constexpr NamedEntity kEntities[] = {
#include "docbuild/markdown_entities.inc"
};

}  // namespace

std::optional<std::u32string> EntityText(std::string_view entity) {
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
    // For &#x41; this reads 41 in base 16, giving U+0041. No digits, a stray letter as in &#12a;
    // or a value past 32 bits ends in the replacement character.
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value, base);
    // CommonMark: an invalid or zero code point is the replacement character.
    if (error != std::errc() || end != name.data() + name.size() || value == 0 || value > 0x10FFFF ||
        (value >= 0xD800 && value <= 0xDFFF))
      return std::u32string(1, U'\uFFFD');
    return std::u32string(1, static_cast<char32_t>(value));
  }
  // The binary search needs kEntities sorted by name in byte order; an entry out of place may not
  // be found.
  auto it = std::lower_bound(std::begin(kEntities), std::end(kEntities), name,
                             [](const NamedEntity& e, std::string_view n) { return e.name < n; });
  if (it == std::end(kEntities) || it->name != name) return std::nullopt;
  return DecodeLenient(it->text);
}

void AppendChar(Cells& cells, char32_t c, std::uint32_t offset, Style style, CharacterMap& chars) {
  // One character can become several cells, all with its offset.
  for (char32_t shown : chars.Translate(c, offset)) cells.push_back({shown, style, false, offset});
}

void AppendText(Cells& cells, std::string_view utf8, std::uint32_t offset, Style style, CharacterMap& chars) {
  std::size_t at = 0;
  while (at < utf8.size()) {
    // Most text is printable ASCII: a run of it at once, in room made for
    // all of the rest at once, cut back to the run; one pass over its bytes.
    const std::size_t from = cells.size();
    cells.resize(from + (utf8.size() - at));
    Cell* const run = cells.data() + from;
    std::size_t end = at;
    for (; end < utf8.size(); ++end) {
      const auto b = static_cast<unsigned char>(utf8[end]);
      // Unsigned subtraction wraps for bytes below 0x20, so one comparison keeps 0x20 to 0x7E;
      // 0x7F gives 0x5F and stops the run.
      if (b - 0x20u >= 0x5Fu) break;
      run[end - at] = {b, style, false, offset + static_cast<std::uint32_t>(end)};
    }
    cells.resize(from + (end - at));
    if (end > at) {
      at = end;
      continue;
    }
    const std::uint32_t here = offset + static_cast<std::uint32_t>(at);
    if (utf8[at] == '\t') {
      cells.push_back({U' ', style, false, here});
      ++at;
      continue;
    }
    Utf8Char c = DecodeUtf8(utf8.substr(at));
    AppendChar(cells, c.bytes == 0 ? U'\uFFFD' : c.code, here, style, chars);
    // A byte that does not decode still counts as one, so the loop always moves on.
    at += c.bytes == 0 ? 1 : c.bytes;
  }
}
