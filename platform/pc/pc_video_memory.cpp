#include "platform/pc/pc_video_memory.h"

#include <algorithm>
#include <cstdlib>

namespace {

std::uint64_t RowBit(int row) { return row >= 1 && row <= 64 ? std::uint64_t{1} << (row - 1) : 0; }

// Rows top..bottom, 1-based.
std::uint64_t RowsBetween(int top, int bottom) {
  std::uint64_t rows = 0;
  for (int r = std::max(top, 1); r <= std::min(bottom, 64); ++r) rows |= RowBit(r);
  return rows;
}

}  // namespace

std::span<std::uint8_t> PcVideoMemory::Untracked(std::uint16_t segment) {
  if (segment == kMonoSegment) return state_.monoMemory;
  if (segment == kColourSegment) return state_.colourMemory;
  return {};
}

std::span<std::uint8_t> PcVideoMemory::Segment(std::uint16_t segment) {
  state_.writtenRows = kAllRowsWritten;
  return Untracked(segment);
}

void PcVideoMemory::NoteWritten(std::uint16_t, std::size_t offset, std::size_t bytes) {
  // Either segment: the one not shown now may be shown after a mode set, which marks all anyway.
  if (bytes == 0) return;
  const std::size_t first = offset / kRowBytes;
  const std::size_t last = (offset + bytes - 1) / kRowBytes;
  if (first >= 64) return;
  state_.writtenRows |= RowsBetween(static_cast<int>(first) + 1, static_cast<int>(std::min<std::size_t>(last, 63)) + 1);
}

void PcVideoMemory::NoteScroll(std::uint8_t top, std::uint8_t bottom, int lines) {
  if (lines == 0 || top == 0 || top > bottom) return;
  const int height = bottom - top + 1;
  // A full queue drops the new event: the presenter compares the band's rows instead.
  if (state_.scrollCount >= kScrollQueueSize || std::abs(lines) >= height) {
    state_.writtenRows |= RowsBetween(top, bottom);
    return;
  }
  // The marks move with the rows; the rows brought in are written.
  std::uint64_t moved = 0;
  for (int r = top; r <= bottom; ++r) {
    const int from = r + lines;
    const bool written = from < top || from > bottom || (state_.writtenRows & RowBit(from)) != 0;
    if (written) moved |= RowBit(r);
  }
  state_.writtenRows = (state_.writtenRows & ~RowsBetween(top, bottom)) | moved;
  state_.scrolls[state_.scrollCount++] = ScrollEvent{top, bottom, lines};
}

std::optional<ScrollEvent> PcVideoMemory::TakeScroll() {
  if (state_.scrollCount == 0) return std::nullopt;
  ScrollEvent first = state_.scrolls[0];
  std::copy(state_.scrolls.begin() + 1, state_.scrolls.begin() + state_.scrollCount, state_.scrolls.begin());
  --state_.scrollCount;
  return first;
}

std::uint64_t PcVideoMemory::TakeWrittenRows() {
  const std::uint64_t rows = state_.writtenRows;
  state_.writtenRows = 0;
  return rows;
}
