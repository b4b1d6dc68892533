#include "docbuild/markdown_styled.h"

namespace {

// A blank between two words of one emphasis keeps it (no codes around it);
// a blank where the emphasis changes is plain.
Style BlankStyle(std::span<const Cell> cells, std::size_t i) {
  std::size_t before = i, after = i;
  while (before > 0 && cells[before - 1].ch == U' ') --before;
  while (after < cells.size() && cells[after].ch == U' ') ++after;
  if (before == 0 || after == cells.size()) return kPlain;
  return cells[before - 1].style == cells[after].style ? cells[after].style : kPlain;
}

bool Plain(char32_t ch) { return ch >= 0x20 && ch < 0x7F && ch != U'{'; }

}  // namespace

char* PutEscaped(char* out, char32_t c) {
  static const char kHex[] = "0123456789ABCDEF";
  if (c >= 0x20 && c < 0x80 && c != U'{') {
    *out++ = static_cast<char>(c);
  } else if (c == U'{') {
    *out++ = '{';
    *out++ = '{';
  } else if (c < 0x20 && c != U'\t') {
    *out++ = '{';
    *out++ = 'x';
    *out++ = kHex[c >> 4];
    *out++ = kHex[c & 15];
    *out++ = '}';
  } else if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (c >> 18));
    *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

char* PutStyled(char* out, std::span<const Cell> cells, BlankRuns runs) {
  Style current = kPlain;
  // {/n} ends emphasis n, {n} starts it: written byte by byte (a copy of a
  // few bytes of either length would be a call).
  auto markers = [&](Style to) {
    if (to == current) return;
    if (current != kPlain) {
      out[0] = '{';
      out[1] = '/';
      out[2] = static_cast<char>('0' + current);
      out[3] = '}';
      out += 4;
    }
    if (to != kPlain) {
      out[0] = '{';
      out[1] = static_cast<char>('0' + to);
      out[2] = '}';
      out += 3;
    }
    current = to;
  };
  // A cell on its own: a blank's style depends on its neighbours.
  auto single = [&](std::size_t i) {
    const Cell& c = cells[i];
    const bool afterBlank = c.ch == U' ' && i > 0 && cells[i - 1].ch == U' ';
    if (runs == BlankRuns::kRefuse && (afterBlank || c.ch == U'\n')) return false;
    // A code span keeps its blanks as they are.
    if (afterBlank && runs == BlankRuns::kCollapse && !(c.style == kCode && cells[i - 1].style == kCode)) return true;
    markers(c.ch == U' ' ? BlankStyle(cells, i) : c.style);
    out = Plain(c.ch) ? (*out = static_cast<char>(c.ch), out + 1) : PutEscaped(out, c.ch);
    return true;
  };
  // After each cell on its own, the run of cells that follows in the
  // emphasis now on, printable ASCII with no two blanks together, is
  // copied as it is: a blank in it, between two of its characters, has
  // their emphasis. One that ends the run is taken back, for its style
  // depends on the cell after it. Words do not end the run: a test at each
  // word's end is one the processor mostly guesses wrong.
  const Cell* const begin = cells.data();
  const Cell* const end = begin + cells.size();
  const Cell* c = begin;
  while (c != end) {
    if (!single(static_cast<std::size_t>(c - begin))) return nullptr;
    const Cell* const first = ++c;
    std::uint32_t before = c[-1].ch ^ U' ';
    for (; c != end; ++c) {
      const std::uint32_t self = c->ch ^ U' ';
      if (c->style != current || !Plain(c->ch) || (self | before) == 0) break;
      *out++ = static_cast<char>(c->ch);
      before = self;
    }
    if (c != first && c[-1].ch == U' ') {
      --out;
      --c;
    }
  }
  markers(kPlain);
  return out;
}
