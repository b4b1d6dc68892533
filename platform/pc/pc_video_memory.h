#pragma once
// Text screen memory of the modelled PC, and the record of scrolls for
// whatever presents the screen.

#include <optional>

#include "platform/hardware.h"
#include "platform/pc/pc_state.h"

class PcVideoMemory : public VideoMemory {
 public:
  explicit PcVideoMemory(PcDisplayState& state) : state_(state) {}

  // B000h and B800h; any other segment has no memory (empty span).
  std::span<std::uint8_t> Segment(std::uint16_t segment) override;
  std::span<std::uint8_t> Untracked(std::uint16_t segment) override;
  void NoteWritten(std::uint16_t segment, std::size_t offset, std::size_t bytes) override;
  // Moves the written rows along with the scroll, and queues it.
  void NoteScroll(std::uint8_t top, std::uint8_t bottom, int lines) override;
  // The oldest scroll not yet taken.
  std::optional<ScrollEvent> TakeScroll();
  // The rows written since the last call (bit 0: row 1): the others show what
  // they showed then, moved by the scrolls taken since.
  std::uint64_t TakeWrittenRows();

 private:
  PcDisplayState& state_;
};
