#include "platform/retrace_wait.h"

void WaitForRetrace(IoPorts& ports) {
  for (;;) {
    const std::uint8_t status = ports.In(kCgaStatusPort);
    if (status & kStatusVerticalRetrace) return;
    if (!(status & kStatusHorizontalRetrace)) break;  // a retrace under way may end mid-store: wait for the next
  }
  while (!(ports.In(kCgaStatusPort) & kStatusHorizontalRetrace)) {
  }
}
