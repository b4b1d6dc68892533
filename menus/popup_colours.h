#pragma once
// The colours of the help screen and the info box, chosen afresh each time.

#include <cstdint>

struct PopupColourPair {
  std::uint8_t fg;  // text and frame foreground
  std::uint8_t bg;  // background; labels, title and footer are yellow on it
};

inline constexpr std::uint8_t kPopupLabelColour = 14;  // yellow

// White on blue on a colour screen, light grey on black otherwise.
PopupColourPair PopupColours(bool colourDisplay);
