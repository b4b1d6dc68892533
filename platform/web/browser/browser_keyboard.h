#pragma once
// The keyboard BIOS over the page's key events: the page queues each key as
// a BIOS key (browser_keys.h decides which keys those are); waiting for one
// shows the screen first and lets the page run until a key comes. The idle
// call also comes back when the window changed size, so that the keyboard
// unit sees the new rows. The page's clicks and wheel steps come among the
// keys as the mouse's key, with the reader's lines per wheel step.

#include <cstdint>
#include <functional>

#include "platform/keyboard_bios.h"
#include "platform/pc/sleeper.h"
#include "platform/web/browser/browser_screen.h"

class BrowserKeyboard : public KeyboardBios {
 public:
  BrowserKeyboard(BrowserScreen& screen, std::uint8_t wheelLines) : screen_(screen), wheelLines_(wheelLines) {}
  // Before every wait for a key (files written meanwhile are offered, say).
  void BeforeWait(std::function<void()> hook) { beforeWait_ = std::move(hook); }
  // After every wake without a key (the window changed size, say).
  void OnWake(std::function<void()> hook) { onWake_ = std::move(hook); }

  bool KeyWaiting() override;
  BiosKey ReadKey() override;
  void Idle() override;

 private:
  void WaitOnce();  // until a key comes or the page wakes the viewer
  BrowserScreen& screen_;
  std::uint8_t wheelLines_;
  std::function<void()> beforeWait_;
  std::function<void()> onWake_;
};

// The console's Delay: the screen shown, the page left to run meanwhile.
class BrowserSleeper : public Sleeper {
 public:
  explicit BrowserSleeper(BrowserScreen& screen) : screen_(screen) {}
  void Sleep(unsigned milliseconds) override;

 private:
  BrowserScreen& screen_;
};
