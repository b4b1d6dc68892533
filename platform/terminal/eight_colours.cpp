#include "platform/terminal/eight_colours.h"

namespace {

// ANSI colour indices.
constexpr std::uint8_t kBlack = 0, kLightGrey = 7, kBrightOffset = 8;

constexpr std::uint8_t Dark(std::uint8_t index) { return index % kBrightOffset; }

// The other of black and light grey: what stands apart from either.
constexpr std::uint8_t ApartFrom(std::uint8_t index) { return index == kLightGrey ? kBlack : kLightGrey; }

}  // namespace

CellStyle EightColourStyle(const CellStyle& style) {
  if (!style.colour) return style;
  CellStyle sent = style;
  const bool apartOnThePc = style.foreground != style.background;
  sent.foreground = Dark(style.foreground);
  sent.bold = style.bold || style.foreground >= kBrightOffset;
  if (style.background >= kBrightOffset) {
    sent.background = sent.foreground == kBlack ? kLightGrey : Dark(style.background);
    if (apartOnThePc && sent.background == sent.foreground) sent.background = ApartFrom(sent.foreground);
  } else if (apartOnThePc && sent.background == sent.foreground) {
    // Dark grey on black, bright blue on blue: the background is the
    // terminal's exactly, so the foreground moves.
    sent.foreground = ApartFrom(sent.background);
    sent.bold = false;
  }
  return sent;
}
