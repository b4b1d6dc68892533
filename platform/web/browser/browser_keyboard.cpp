/*
 * Turns key codes queued by the page into BIOS keys, with each wait going through WaitOnce, which
 * presents the screen before letting the page run.
 */
#include "platform/web/browser/browser_keyboard.h"

#include "platform/web/browser/page_bridge.h"
#include "platform/web/page_pointer.h"

bool BrowserKeyboard::KeyWaiting() { return page::KeyQueued(); }

BiosKey BrowserKeyboard::ReadKey() {
  while (!page::KeyQueued()) WaitOnce();
  const int code = page::TakeKey();
  const BiosKey key{static_cast<std::uint8_t>(code & 0xFF), static_cast<std::uint8_t>((code >> 8) & 0xFF)};
  if (IsMouseKey(key)) return MouseKey(UnpackMouse(page::TakenMouse(), wheelLines_));
  return key;
}

void BrowserKeyboard::Idle() {
  if (!page::KeyQueued()) WaitOnce();
}

void BrowserKeyboard::WaitOnce() {
  if (beforeWait_) beforeWait_();
  screen_.Present();
  page::WaitForKey();
  // A wake may bring no key, so ReadKey loops while Idle returns after one wait.
  if (!page::KeyQueued() && onWake_) onWake_();
}

void BrowserSleeper::Sleep(unsigned milliseconds) {
  screen_.Present();
  page::Sleep(milliseconds);
}
