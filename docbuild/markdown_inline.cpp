#include "docbuild/markdown_inline.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "platform/utf8.h"

namespace {

struct NamedEntity {
  std::string_view name;  // without & and ;
  std::string_view text;  // what it stands for, UTF-8
};

constexpr NamedEntity kEntities[] = {
#include "docbuild/markdown_entities.inc"
};

// The cells of a run of printable ASCII, read off its bytes as a vector
// inserts them: the count known at once, each cell made in its place.
class AsciiCells {
 public:
  using iterator_category = std::random_access_iterator_tag;
  using value_type = Cell;
  using difference_type = std::ptrdiff_t;
  using pointer = const Cell*;
  using reference = Cell;

  AsciiCells(const char* text, std::size_t at, std::uint32_t offset, Style style)
      : text_(text), at_(static_cast<difference_type>(at)), offset_(offset), style_(style) {}
  Cell operator*() const {
    return {static_cast<char32_t>(text_[at_]), style_, false, offset_ + static_cast<std::uint32_t>(at_)};
  }
  AsciiCells& operator++() {
    ++at_;
    return *this;
  }
  AsciiCells& operator--() {
    --at_;
    return *this;
  }
  AsciiCells& operator+=(difference_type n) {
    at_ += n;
    return *this;
  }
  difference_type operator-(const AsciiCells& other) const { return at_ - other.at_; }
  bool operator==(const AsciiCells& other) const { return at_ == other.at_; }

 private:
  const char* text_;
  difference_type at_;
  std::uint32_t offset_;
  Style style_;
};

// The bytes of printable ASCII (20 to 7E) text starts with, looked at
// eight at a time where the first byte is the lowest: a byte below 20 or
// above 7E has its top bit set in one of these two words, the lowest such
// byte exactly (a borrow or carry runs only towards the higher bytes).
std::size_t PrintableAsciiRun(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101, kTops = 0x8080808080808080;
  std::size_t at = 0;
  for (; std::endian::native == std::endian::little && at + 8 <= text.size(); at += 8) {
    std::uint64_t w;
    std::memcpy(&w, text.data() + at, 8);
    const std::uint64_t below = (w - kOnes * 0x20) & ~w, above = (w + kOnes) | w;
    if (const std::uint64_t outside = (below | above) & kTops; outside != 0)
      return at + static_cast<std::size_t>(std::countr_zero(outside)) / 8;
  }
  while (at < text.size() && static_cast<unsigned char>(text[at]) >= 0x20 && static_cast<unsigned char>(text[at]) < 0x7F) ++at;
  return at;
}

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
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value, base);
    // CommonMark: an invalid or zero code point is the replacement character.
    if (error != std::errc() || end != name.data() + name.size() || value == 0 || value > 0x10FFFF ||
        (value >= 0xD800 && value <= 0xDFFF))
      return std::u32string(1, U'\uFFFD');
    return std::u32string(1, static_cast<char32_t>(value));
  }
  auto it = std::lower_bound(std::begin(kEntities), std::end(kEntities), name,
                             [](const NamedEntity& e, std::string_view n) { return e.name < n; });
  if (it == std::end(kEntities) || it->name != name) return std::nullopt;
  return DecodeLenient(it->text);
}

void AppendChar(Cells& cells, char32_t c, std::uint32_t offset, Style style, CharacterMap& chars) {
  for (char32_t shown : chars.Translate(c, offset)) cells.push_back({shown, style, false, offset});
}

void AppendText(Cells& cells, std::string_view utf8, std::uint32_t offset, Style style, CharacterMap& chars) {
  std::size_t at = 0;
  while (at < utf8.size()) {
    // Most text is printable ASCII: a run of it at once, room made for
    // it once and each cell made where it goes.
    const std::size_t end = at + PrintableAsciiRun(utf8.substr(at));
    if (end > at) {
      cells.insert(cells.end(), AsciiCells(utf8.data(), at, offset, style), AsciiCells(utf8.data(), end, offset, style));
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
    at += c.bytes == 0 ? 1 : c.bytes;
  }
}
