#pragma once
// The 19 colour schemes of the viewer as one table, and the colour rules that
// depend on the header's scheme number.

#include <cstdint>

#include "docstore/document_header.h"
#include "screen/screen_output.h"
#include "viewer/viewer_state.h"

inline constexpr std::uint8_t kLastColourScheme = 18;

// One row of the scheme table.
struct ColourScheme {
  CellAttr text;       // document text
  CellAttr emphasis1;  // after emphasis code 6
  CellAttr emphasis2;  // after emphasis code 16
  CellAttr emphasis3;  // after emphasis code 3
  CellAttr bar;        // title and status rows
};

// Row n of the table (row 18 for n > 18); row 1 is the header's own colours,
// row 0's emphasis 2 and 3 differ on a monochrome display.
ColourScheme SchemeColours(std::uint8_t n, const DocumentHeader& header, bool colourDisplay);

// Sets text, emphasis1..3 and bar of the colour set from scheme n.
void ApplyColourScheme(ColourSet& colours, std::uint8_t n, const DocumentHeader& header, bool colourDisplay);

// The message colour for the header's scheme: white on black for 4 and 7,
// else white on blue.
CellAttr MessageColourFor(std::uint8_t headerScheme);

// The scheme after n, wrapping from 18 (or anything above) to 0.
std::uint8_t NextColourScheme(std::uint8_t n);
