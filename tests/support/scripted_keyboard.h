#pragma once
// A keyboard whose keys come from a script written by the test.
//
//   keys.Type("abc").Extended(scan::Home).Enter();
//
// Each key read records whether the program said it reads typed text then
// (its line editor).
// KeyWaiting answers whether a scripted key is left (Pause(n) makes the next n
// polls answer false first, for loops that poll for an interrupting key).
// Reading past the end of the script, or idling for a key when none is left,
// throws ScriptExhausted at once instead of hanging the test, unless a refill
// is set: it is asked for more keys whenever the script runs dry, so that a
// long random run never ends for want of keys.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/keyboard_bios.h"

struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the keyboard script has no more keys, but the program waits for one") {}
};

class ScriptedKeyboard : public KeyboardBios {
 public:
  // Plain characters (CP437 bytes), each with its usual scan code where it has one.
  ScriptedKeyboard& Type(std::string_view text);
  // One key with character and scan code as the BIOS gives them.
  ScriptedKeyboard& Key(std::uint8_t character, std::uint8_t scanCode);
  // An extended key: character 0, the scan code (see scan:: in screen/keyboard.h).
  ScriptedKeyboard& Extended(std::uint8_t scanCode);
  ScriptedKeyboard& Enter() { return Key(13, 0x1C); }
  ScriptedKeyboard& Esc() { return Key(27, 0x01); }
  ScriptedKeyboard& Backspace() { return Key(8, 0x0E); }
  ScriptedKeyboard& Tab() { return Key(9, 0x0F); }
  // Mouse events as a front end delivers them among the keys.
  ScriptedKeyboard& Click(std::uint8_t column, std::uint8_t row);
  ScriptedKeyboard& WheelDown(std::uint8_t lines = kDefaultWheelLines);
  ScriptedKeyboard& WheelUp(std::uint8_t lines = kDefaultWheelLines);
  // The next `polls` calls of KeyWaiting answer false before the script goes on.
  ScriptedKeyboard& Pause(unsigned polls);
  // KeyWaiting answers false until this much time has passed since it was
  // first asked at this point of the script (for work that waits on the host).
  ScriptedKeyboard& PauseFor(std::chrono::milliseconds time);
  // When the last timed pause ended: the moment its next key became waiting.
  std::chrono::steady_clock::time_point pauseEnded() const { return pauseEnded_; }
  // Called with this keyboard each time a key is looked for and the script is
  // empty; it may add keys and pauses (adding none ends the script as usual).
  void SetRefill(std::function<void(ScriptedKeyboard&)> refill) { refill_ = std::move(refill); }

  bool KeyWaiting() override;
  BiosKey ReadKey() override;
  void Idle() override;
  void SetTypingText(bool typing) override { typingText_ = typing; }
  // For each key read so far, whether the program read typed text then.
  const std::vector<bool>& typingAtEachRead() const { return typingAtRead_; }

  std::size_t KeysLeft() const;         // scripted keys not yet read
  unsigned idleCalls() const { return idleCalls_; }
  unsigned keysRead() const { return keysRead_; }

 private:
  struct Entry {
    BiosKey key;         // the key, when polls is 0 and time is 0
    unsigned polls = 0;  // a pause: KeyWaiting answers false this many times
    std::chrono::milliseconds time{0};                // a timed pause: answers false this long
    std::optional<std::chrono::steady_clock::time_point> until;  // its end, once first asked
  };
  static bool IsPause(const Entry& e) { return e.polls > 0 || e.time.count() > 0; }

  bool Refilled();  // asks the refill for more when the script is empty; true when it is not empty then

  std::deque<Entry> script_;  // what is still to come, front first
  std::function<void(ScriptedKeyboard&)> refill_;  // more keys when the script is empty; none: the script ends
  unsigned idleCalls_ = 0;    // Idle calls so far
  unsigned keysRead_ = 0;     // ReadKey calls so far
  bool typingText_ = false;   // the program reads typed text now
  std::vector<bool> typingAtRead_;  // typingText_ at each ReadKey
  std::chrono::steady_clock::time_point pauseEnded_{};  // when the last timed pause ended
};
