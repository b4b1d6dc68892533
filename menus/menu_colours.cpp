/*
 * Turns a menu style number into screen colours and into the end pieces of the heading banner.
 * Both come from the style alone, except that scheme 1 uses colours handed in and a monochrome
 * display overrides the scheme.
 */
#include "menus/menu_colours.h"

#include <string>

namespace {

constexpr char kLightShade = '\xB0', kMediumShade = '\xB1', kDarkShade = '\xB2', kFullBlock = '\xDB';

struct SchemeColours {
  std::uint8_t fg, bg;                     // normal colours
  std::uint8_t highlightFg, highlightBg;   // the selection bar
};

// Schemes 2 to 10 (scheme 1 is the document's own).
constexpr SchemeColours kSchemes[] = {
    {7, 0, 0, 3},   {7, 0, 0, 4},  {15, 4, 0, 3}, {15, 2, 2, 0},  {2, 0, 0, 7},
    {2, 0, 0, 2},   {15, 6, 0, 14}, {15, 9, 15, 0}, {15, 9, 0, 15},
};

// The banner's pattern character for the styles above 10, by tens.
struct PatternBand {
  std::uint8_t lastStyle;  // the band runs up to this style
  char pattern;
};
constexpr PatternBand kBands[] = {{20, kLightShade}, {30, kMediumShade}, {40, kDarkShade}};

}  // namespace

// Style 23 gives scheme 3; style 50 has units 0 and gives 10.
std::uint8_t MenuColourScheme(std::uint8_t style) {
  const std::uint8_t units = style % 10;
  return units == 0 ? 10 : units;
}

std::uint8_t NormalisedMenuStyle(std::uint8_t style, bool colourDisplay) {
  return colourDisplay && style > kLastMenuStyle ? 1 : style;
}

MenuColours MenuColoursFor(std::uint8_t style, CellAttr boxColour, CellAttr barColour, bool colourDisplay) {
  if (!colourDisplay) return {15, 0, ComposeAttr(0, 7)};
  const std::uint8_t scheme = MenuColourScheme(NormalisedMenuStyle(style, colourDisplay));
  if (scheme == 1) {
    // An attribute holds the foreground in its low four bits and the background above them: 0x1F
    // is 15 on 1.
    return {static_cast<std::uint8_t>(boxColour & 0x0F), static_cast<std::uint8_t>(boxColour >> 4), barColour};
  }
  // The table begins with scheme 2, so scheme 10 is at index 8, its last entry.
  const SchemeColours& s = kSchemes[scheme - 2];
  return {s.fg, s.bg, ComposeAttr(s.highlightFg, s.highlightBg)};
}

PString<20> BannerPiece(std::uint8_t style, std::uint8_t side) {
  const bool left = side == kBannerLeft;
  // The left piece has 11 + 5 + 3 + 1 = 20 characters; the right has one light shade fewer and is
  // reversed.
  if (style <= 10) {
    // Light to full towards the middle of the row.
    const std::string shades = std::string(left ? 11 : 10, kLightShade) + std::string(5, kMediumShade) +
                               std::string(3, kDarkShade) + kFullBlock;
    return PString<20>(left ? shades : std::string(shades.rbegin(), shades.rend()));
  }
  // Styles above 40 match no band and keep the full block; 25 passes the first band and stops at
  // the second.
  char pattern = kFullBlock;
  for (const PatternBand& band : kBands) {
    if (style <= band.lastStyle) {
      pattern = band.pattern;
      break;
    }
  }
  return PString<20>(std::string(left ? 20 : 19, pattern));
}
