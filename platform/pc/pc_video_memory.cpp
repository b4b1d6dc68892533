#include "platform/pc/pc_video_memory.h"

#include <algorithm>

std::span<std::uint8_t> PcVideoMemory::Segment(std::uint16_t segment) {
  if (segment == kMonoSegment) return state_.monoMemory;
  if (segment == kColourSegment) return state_.colourMemory;
  return {};
}

void PcVideoMemory::NoteScroll(std::uint8_t top, std::uint8_t bottom, int lines) {
  if (lines == 0 || top == 0 || top > bottom) return;
  // A full queue drops the new event: the presenter compares cells anyway, a
  // lost scroll only costs it a repaint of the rows.
  if (state_.scrollCount >= kScrollQueueSize) return;
  state_.scrolls[state_.scrollCount++] = ScrollEvent{top, bottom, lines};
}

std::optional<ScrollEvent> PcVideoMemory::TakeScroll() {
  if (state_.scrollCount == 0) return std::nullopt;
  ScrollEvent first = state_.scrolls[0];
  std::copy(state_.scrolls.begin() + 1, state_.scrolls.begin() + state_.scrollCount, state_.scrolls.begin());
  --state_.scrollCount;
  return first;
}
