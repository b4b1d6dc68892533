/*
 * Keeps the marked block's first and last line in step with the page's bottom line and decides
 * whether the block may go out. Toggling sets the anchor that tracking later measures from.
 */
#include "output/block_rules.h"

#include <algorithm>

void ToggleMarkingRule(ViewState& view, std::uint16_t bottomLine) {
  if (view.marking) {
    view.marking = false;
    return;
  }
  view.marking = true;
  view.blockFollows = true;
  view.blockAnchor = bottomLine;
  view.blockFirst = bottomLine;
  view.blockLast = bottomLine;
}

void TrackBlockRule(ViewState& view, const BlockLimits& limits) {
  const std::uint16_t previousFirst = view.blockFirst;
  if (view.marking && view.blockFollows) {
    const std::uint16_t b = limits.bottomLine;
    view.blockFirst = std::min(b, view.blockAnchor);
    view.blockLast = std::max(b, view.blockAnchor);
  }
  if (limits.outputLevel != kBlockOnlyOutputLevel) return;
  const std::uint16_t span = static_cast<std::uint16_t>(view.blockLast - view.blockFirst);
  // The span is one less than the number of lines, so a block of exactly blockLimit lines passes.
  if (span < limits.blockLimit) return;
  view.blockFirst = previousFirst;
  if (limits.blockLimit == 0) {
    // No line may be marked: an empty block one before its first line,
    // never wrapping round to the end of the document.
    view.blockLast = previousFirst == 0 ? 0 : static_cast<std::uint16_t>(previousFirst - 1);
    return;
  }
  // With a limit of 10 and a first line of 50, the block ends at 59, or at the document's last
  // line if that comes sooner. The sum is made in int, so it cannot wrap at 16 bits.
  view.blockLast = static_cast<std::uint16_t>(std::min<int>(previousFirst + limits.blockLimit - 1, limits.lineCount));
}

bool BlockCanBeOutput(const ViewState& view, std::uint8_t outputLevel, std::uint16_t blockLimit) {
  if (!view.marking || view.blockFirst > view.blockLast) return false;
  return !(outputLevel == kBlockOnlyOutputLevel && blockLimit == 0);
}
