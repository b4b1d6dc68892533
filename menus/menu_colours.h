#pragma once
// The document menu's colours and banner pattern, both picked by the
// header's menu style: the units digit the colour scheme, the tens the
// pattern of the heading banner. Pure.

#include <cstdint>

#include "menus/menu_state.h"
#include "platform/pstring.h"

inline constexpr std::uint8_t kLastMenuStyle = 50;  // a style above this becomes 1 on a colour screen

// Menu colour scheme 1..10 of a style: the style modulo 10, 0 counting as 10.
std::uint8_t MenuColourScheme(std::uint8_t style);

// The style as the menu keeps it for the rest of the run.
std::uint8_t NormalisedMenuStyle(std::uint8_t style, bool colourDisplay);

// Normal and highlight colours of the menu screen. Scheme 1 takes the
// document's own box and bar colours; a monochrome screen always gets bright
// white on black with a black on light grey bar.
MenuColours MenuColoursFor(std::uint8_t style, CellAttr boxColour, CellAttr barColour, bool colourDisplay);

inline constexpr std::uint8_t kBannerLeft = 1, kBannerRight = 2;
// The end piece of a banner row: 20 characters on the left side, 19 on the right.
PString<20> BannerPiece(std::uint8_t style, std::uint8_t side);
