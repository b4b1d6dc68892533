#pragma once
// How a cell's colours go to a terminal of eight colours (colors#8, no SGR
// 90..97 or 100..107). Pure: a style of the 16 colours in, one of the eight
// out, with bold standing for a bright foreground.

#include "platform/terminal/cell_look.h"

// A bright foreground becomes bold with its dark colour, as such terminals
// show bright text. A bright background becomes its dark colour, except
// where that would lose what the PC shows apart:
// - behind black text (the bars' look, black on dark grey or bright blue
//   over a text area of black or blue) it becomes the light grey, so that
//   neither the text nor the bar melts into what is beside it;
// - where the colour chosen is the foreground's own, it becomes the light
//   grey, or black behind light grey text.
// A foreground that would come out in the background's colour becomes the
// light grey (black on a light grey background). Where the PC itself shows
// foreground and background alike, nothing is moved.
CellStyle EightColourStyle(const CellStyle& style);
