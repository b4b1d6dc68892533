#pragma once
// The rules of the marked block, on the view's block fields alone: starting
// and ending marking, following the page, and the size limit of documents
// that allow only marked text out.

#include <cstdint>

#include "viewer/viewer_state.h"

inline constexpr std::uint8_t kBlockOnlyOutputLevel = 3;

// What the block rules read of the document and the page.
struct BlockLimits {
  std::uint16_t bottomLine;  // document line on the last text row
  std::uint16_t lineCount;   // lines of the document
  std::uint8_t outputLevel;  // the document's output permission
  std::uint16_t blockLimit;  // largest block in lines when outputLevel is 3
};

// The B key: ends marking, or starts a block at the bottom line.
void ToggleMarkingRule(ViewState& view, std::uint16_t bottomLine);
// After a move: the block follows the bottom line while it may, and is cut
// to blockLimit lines when the document allows only marked text.
void TrackBlockRule(ViewState& view, const BlockLimits& limits);
// Whether the marked block may be output: marking is on and the block holds
// a line. A document that allows only marked text with a limit of 0 lines
// allows no block at all.
bool BlockCanBeOutput(const ViewState& view, std::uint8_t outputLevel, std::uint16_t blockLimit);
