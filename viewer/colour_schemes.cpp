/*
 * Resolves a scheme number into five colours, taken from a constant table or, for one number, from
 * the document header, and copies them into the viewer's colour set. The functions keep no state
 * of their own: the caller supplies the number, the header and the kind of display.
 */
#include "viewer/colour_schemes.h"

namespace {

// Rows 0..18; row 1 is a placeholder, its colours come from the header.
constexpr ColourScheme kSchemes[kLastColourScheme + 1] = {
    {0x07, 0x0E, 0x0A, 0x0F, 0x70},  // 0
    {0x00, 0x00, 0x00, 0x00, 0x00},  // 1: the document's own colours
    {0x07, 0x0C, 0x0E, 0x0A, 0x40},  // 2
    {0x07, 0x0E, 0x0F, 0x03, 0x80},  // 3
    {0x07, 0x0F, 0x0E, 0x03, 0x1E},  // 4
    {0x0F, 0x0E, 0x0B, 0x0A, 0x4F},  // 5
    {0x02, 0x03, 0x0E, 0x0F, 0x80},  // 6
    {0x0E, 0x0F, 0x0A, 0x0B, 0x1F},  // 7
    {0x03, 0x0F, 0x0E, 0x04, 0x90},  // 8
    {0x03, 0x0F, 0x02, 0x04, 0x30},  // 9
    {0x1F, 0x1E, 0x1A, 0x1C, 0x90},  // 10
    {0x1F, 0x1E, 0x1A, 0x13, 0x70},  // 11
    {0x1F, 0x1E, 0x1A, 0x1B, 0x30},  // 12
    {0x1E, 0x1F, 0x1B, 0x17, 0x70},  // 13
    {0x1A, 0x1F, 0x1E, 0x1B, 0x90},  // 14
    {0x9F, 0x9E, 0x9A, 0x9B, 0x70},  // 15
    {0x5E, 0x5F, 0x5A, 0x5B, 0x40},  // 16
    {0x8F, 0x8E, 0x8A, 0x8B, 0x70},  // 17
    {0xF0, 0xF1, 0xF4, 0xF2, 0x70},  // 18
};

constexpr std::uint8_t kOwnColoursScheme = 1;
constexpr CellAttr kMonoEmphasis = 0x0E;  // scheme 0 emphasis 2 and 3 on a monochrome display

}  // namespace

ColourScheme SchemeColours(std::uint8_t n, const DocumentHeader& header, bool colourDisplay) {
  // Limited before the table is indexed, so 200 gives row 18 and no read goes past the end.
  if (n > kLastColourScheme) n = kLastColourScheme;
  if (n == kOwnColoursScheme) {
    return {header.ownTextColour, header.ownEmphasis1Colour, header.ownEmphasis2Colour, header.ownEmphasis3Colour,
            header.ownBarColour};
  }
  ColourScheme scheme = kSchemes[n];
  // Both become 0x0E, which row 0 already has as emphasis 1, so the three emphases look alike
  // here.
  if (n == 0 && !colourDisplay) {
    scheme.emphasis2 = kMonoEmphasis;
    scheme.emphasis3 = kMonoEmphasis;
  }
  return scheme;
}

// Overwrites these five members only; others of the set, such as the block colour, keep their
// values.
void ApplyColourScheme(ColourSet& colours, std::uint8_t n, const DocumentHeader& header, bool colourDisplay) {
  const ColourScheme scheme = SchemeColours(n, header, colourDisplay);
  colours.text = scheme.text;
  colours.emphasis1 = scheme.emphasis1;
  colours.emphasis2 = scheme.emphasis2;
  colours.emphasis3 = scheme.emphasis3;
  colours.bar = scheme.bar;
}

CellAttr MessageColourFor(std::uint8_t headerScheme) {
  return (headerScheme == 4 || headerScheme == 7) ? ComposeAttr(15, 0) : ComposeAttr(15, 1);
}

// The comparison comes before the addition, so 255 gives 0 as 18 does.
std::uint8_t NextColourScheme(std::uint8_t n) { return n >= kLastColourScheme ? 0 : static_cast<std::uint8_t>(n + 1); }
