#include "platform/cp437.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<char32_t, 256> kGlyphs = {
    // 00..1F: blank, then the symbols the character generator shows for control codes
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 20..7F: ASCII, 7F the house
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 80..FF
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

struct GlyphEntry {
  char32_t codePoint;  // the glyph
  std::uint8_t byte;   // the screen byte showing it
};

// The glyph table sorted by code point, for the way back. Byte 0 is left out:
// a blank is byte 20h.
constexpr std::array<GlyphEntry, 255> MakeReverse() {
  std::array<GlyphEntry, 255> entries{};
  for (std::size_t b = 1; b < 256; ++b) {
    entries[b - 1] = GlyphEntry{kGlyphs[b], static_cast<std::uint8_t>(b)};
  }
  std::sort(entries.begin(), entries.end(),
            [](const GlyphEntry& a, const GlyphEntry& b) { return a.codePoint < b.codePoint; });
  return entries;
}

constexpr std::array<GlyphEntry, 255> kReverse = MakeReverse();

// Other spellings of the glyphs: what the builder's sources and the terminal's
// readers may write for them (the union of what each took before).
constexpr std::array<GlyphEntry, 4> kAliases = {{
    {U'\u03B2', 0xE1},  // Greek beta, shown as sharp s
    {U'\u03BC', 0xE6},  // Greek mu, shown as the micro sign
    {U'\u2126', 0xEA},  // ohm sign, shown as omega
    {U'\u2208', 0xEE},  // element of, shown as epsilon
}};

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t byte) { return kGlyphs[byte]; }

std::optional<std::uint8_t> Cp437FromUnicode(char32_t c) {
  auto it = std::lower_bound(kReverse.begin(), kReverse.end(), c,
                             [](const GlyphEntry& e, char32_t v) { return e.codePoint < v; });
  if (it != kReverse.end() && it->codePoint == c) return it->byte;
  for (const GlyphEntry& alias : kAliases) {
    if (alias.codePoint == c) return alias.byte;
  }
  return std::nullopt;
}
