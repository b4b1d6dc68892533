#include "screen/retrace_wait.h"

void WaitForRetrace(IoPorts& ports) {
  for (;;) {
    const std::uint8_t status = ports.In(kCgaStatusPort);
    if (status & kRetraceVertical) return;
    if (!(status & kRetraceHorizontal)) break;  // a retrace under way may end mid-store: wait for the next
  }
  while (!(ports.In(kCgaStatusPort) & kRetraceHorizontal)) {
  }
}
