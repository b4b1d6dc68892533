#include "platform/terminal/cell_look.h"

#include <array>

namespace {

// CGA order (black, blue, green, cyan, red, magenta, brown, grey) to ANSI order
// (black, red, green, yellow, blue, magenta, cyan, white), bright forms alike.
constexpr std::array<std::uint8_t, 16> kCgaToAnsi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

struct MonoDecode {
  bool visible;    // the character shows at all
  bool underline;  // underlined
  bool reverse;    // dark on light
};

constexpr MonoDecode kHidden{false, false, false};
constexpr MonoDecode kPlain{true, false, false};
constexpr MonoDecode kUnder{true, true, false};
constexpr MonoDecode kInverse{true, false, true};

// The monochrome adapter decodes foreground bits 0..2 against background bits 4..6:
// black on black is invisible, blue on black underlined, anything on light grey
// reverse video; other backgrounds show as black.
constexpr std::array<std::array<MonoDecode, 8>, 3> kMonoLooks = {{
    {kHidden, kUnder, kPlain, kPlain, kPlain, kPlain, kPlain, kPlain},                  // on black
    {kInverse, kInverse, kInverse, kInverse, kInverse, kInverse, kInverse, kInverse},  // on light grey
    {kHidden, kUnder, kPlain, kPlain, kPlain, kPlain, kPlain, kPlain},                  // on other backgrounds
}};

int MonoBackgroundClass(std::uint8_t attr) {
  std::uint8_t bg = (attr >> 4) & 7;
  if (bg == 0) return 0;
  if (bg == 7) return 1;
  return 2;
}

}  // namespace

std::uint8_t AnsiColourOf(std::uint8_t cgaColour) { return kCgaToAnsi[cgaColour & 15]; }

CellLook LookOfCell(std::uint8_t ch, std::uint8_t attr, AttrMeaning meaning, Bit7Meaning bit7Meaning) {
  const bool blinkEnabled = bit7Meaning == Bit7Meaning::kBlink;
  CellLook look;
  look.glyph = ch;
  bool bit7 = (attr & 0x80) != 0;
  if (meaning == AttrMeaning::kColour) {
    look.style.foreground = AnsiColourOf(attr & 15);
    look.style.background = AnsiColourOf(blinkEnabled ? ((attr >> 4) & 7) : (attr >> 4));
    look.style.blink = blinkEnabled && bit7;
    return look;
  }
  look.style.colour = false;
  const MonoDecode& decode = kMonoLooks[MonoBackgroundClass(attr)][attr & 7];
  if (!decode.visible) {
    look.glyph = ' ';
    return look;
  }
  look.style.underline = decode.underline;
  look.style.reverse = decode.reverse;
  look.style.bold = (attr & 0x08) != 0;
  look.style.blink = blinkEnabled && bit7;
  return look;
}
