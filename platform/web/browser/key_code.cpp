// The page asks, for each key event, which BIOS key it is (0 for a key the
// PC has not, which the page leaves to the browser). Stateless.

#include <emscripten.h>

#include "platform/web/browser_keys.h"

extern "C" EMSCRIPTEN_KEEPALIVE int BrowserKeyCode(const char* key, unsigned modifiers) {
  const std::optional<BiosKey> bios = BiosKeyOfBrowserKey(key, modifiers);
  if (!bios) return 0;
  return bios->character | (bios->scanCode << 8);
}
