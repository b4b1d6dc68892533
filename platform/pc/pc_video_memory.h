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
  void NoteScroll(std::uint8_t top, std::uint8_t bottom, int lines) override;
  // The oldest scroll not yet taken.
  std::optional<ScrollEvent> TakeScroll();

 private:
  PcDisplayState& state_;
};
