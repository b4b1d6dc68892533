#pragma once
// The wait for a moment when a CGA can take a screen store without snow,
// used by the direct screen writes and by the console runtime's output.

#include "platform/hardware.h"

// Returns during a vertical retrace, or at the start of the next horizontal
// one. The caller would have interrupts disabled from here until its store.
void WaitForRetrace(IoPorts& ports);
