#pragma once
// The wait for a moment when a CGA can take a screen store without snow.

#include "platform/hardware.h"

inline constexpr std::uint8_t kRetraceHorizontal = 0x01;  // status port bit 0
inline constexpr std::uint8_t kRetraceVertical = 0x08;    // status port bit 3

// Returns during a vertical retrace, or at the start of the next horizontal
// one. The caller would have interrupts disabled from here until its store.
void WaitForRetrace(IoPorts& ports);
