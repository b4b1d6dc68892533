#pragma once
// Laying out one document line as the 80 cells of a screen row: margin,
// horizontal offset, emphasis colours, block colour, run lines, cut marks.
// Pure: reads the document through the decoder, writes nothing to the screen.

#include <array>
#include <cstdint>

#include "docstore/line_decoder.h"
#include "screen/screen_output.h"
#include "viewer/viewer_state.h"

inline constexpr std::uint8_t kCutMarkLeft = 0xAE;   // shown as « in column 1 with an offset
inline constexpr std::uint8_t kCutMarkRight = 0xAF;  // shown as » in column 80 for a longer line

struct RowCells {
  std::array<std::uint8_t, kScreenColumns> chars{};  // CP437 character of columns 1..80
  std::array<CellAttr, kScreenColumns> attrs{};      // attribute of columns 1..80
};

// Line n as it stands on the screen with the run's view and colours; sets
// the decoder's line kind and run globals as the drawing goes.
RowCells LayOutLine(LineDecoder& decoder, const ViewerState& run, std::uint16_t n);
