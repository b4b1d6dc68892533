#include "platform/pc/pc_ports.h"

namespace {
// One status phase in this many is vertical retrace.
constexpr std::uint8_t kPhasesPerFrame = 16;
}  // namespace

std::uint8_t PcPorts::In(std::uint16_t port) {
  if (port == kCgaStatusPort) {
    // The beam advances with every read: horizontal retrace on every other
    // read, vertical retrace once a frame, so every retrace wait ends.
    ++state_.statusReads;
    state_.retracePhase = static_cast<std::uint8_t>((state_.retracePhase + 1) % kPhasesPerFrame);
    std::uint8_t status = 0xF0;
    if (state_.retracePhase % 2 == 1) status |= kStatusHorizontalRetrace;
    if (state_.retracePhase == kPhasesPerFrame - 1) status |= kStatusVerticalRetrace | kStatusHorizontalRetrace;
    return status;
  }
  // The mode control register is write-only: reading it gives the empty bus.
  return 0xFF;
}

void PcPorts::Out(std::uint16_t port, std::uint8_t value) {
  if (port != kCgaModeControlPort) return;
  state_.modeControl = value;
  if (TraitsOf(state_.adapter).blinkThroughModePort) state_.blink = (value & kModeControlBlink) != 0;
}
