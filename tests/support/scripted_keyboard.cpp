/*
 * Plays a queue of keys and pauses to a program that polls, reads or idles for input. The script
 * methods append at the back; KeyWaiting uses up pauses at the front but leaves a key there, while
 * ReadKey drops pauses and takes the key. All three calls of the program ask the refill once the
 * queue is empty, and ReadKey and Idle throw if it stays empty.
 */
#include "tests/support/scripted_keyboard.h"

namespace {
// Scan codes of the plain keys the viewer's tests type (US layout).
std::uint8_t ScanCodeOf(std::uint8_t ch) {
  static constexpr std::string_view kRows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
  static constexpr std::uint8_t kFirst[] = {0x02, 0x10, 0x1E, 0x2B};
  // Folded for the lookup only: Type still sends the capital, with the scan code of its small
  // letter.
  if (ch >= 'A' && ch <= 'Z') ch = static_cast<std::uint8_t>(ch - 'A' + 'a');
  for (std::size_t r = 0; r < std::size(kRows); ++r) {
    const std::size_t at = kRows[r].find(static_cast<char>(ch));
    // Codes run on along a row: 's' is at 1 in the third row, so 0x1E + 1 = 0x1F.
    if (at != std::string_view::npos) return static_cast<std::uint8_t>(kFirst[r] + at);
  }
  if (ch == ' ') return 0x39;
  if (ch == 13) return 0x1C;
  if (ch == 27) return 0x01;
  if (ch == 8) return 0x0E;
  if (ch == 9) return 0x0F;
  return 0;
}
}  // namespace

ScriptedKeyboard& ScriptedKeyboard::Type(std::string_view text) {
  for (char c : text) Key(static_cast<std::uint8_t>(c), ScanCodeOf(static_cast<std::uint8_t>(c)));
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::Key(std::uint8_t character, std::uint8_t scanCode) {
  script_.push_back(Entry{BiosKey{character, scanCode}, 0, {}, std::nullopt});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::Click(std::uint8_t column, std::uint8_t row) {
  script_.push_back(Entry{MouseKey(MouseEvent{MouseAction::kClick, column, row, 0}), 0, {}, std::nullopt});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::WheelDown(std::uint8_t lines) {
  script_.push_back(Entry{MouseKey(MouseEvent{MouseAction::kWheelDown, 40, 12, lines}), 0, {}, std::nullopt});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::WheelUp(std::uint8_t lines) {
  script_.push_back(Entry{MouseKey(MouseEvent{MouseAction::kWheelUp, 40, 12, lines}), 0, {}, std::nullopt});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::Extended(std::uint8_t scanCode) { return Key(0, scanCode); }

ScriptedKeyboard& ScriptedKeyboard::Pause(unsigned polls) {
  // An entry with neither polls nor time counts as a key, so a pause of 0 must add nothing.
  if (polls > 0) script_.push_back(Entry{BiosKey{}, polls, {}, std::nullopt});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::PauseFor(std::chrono::milliseconds time) {
  if (time.count() > 0) script_.push_back(Entry{BiosKey{}, 0, time, std::nullopt});
  return *this;
}

bool ScriptedKeyboard::Refilled() {
  if (script_.empty() && refill_) refill_(*this);
  return !script_.empty();
}

bool ScriptedKeyboard::KeyWaiting() {
  if (!Refilled()) return false;
  Entry& front = script_.front();
  if (front.time.count() > 0) {
    const auto now = std::chrono::steady_clock::now();
    // The clock starts at the first poll that meets the pause, not when the script was written.
    if (!front.until) front.until = now + front.time;
    if (now < *front.until) return false;
    // The deadline, not the later moment of this poll; copied before pop_front destroys the entry.
    pauseEnded_ = *front.until;
    script_.pop_front();
    // The next entry may be another pause, or the script may need a refill.
    return KeyWaiting();
  }
  if (front.polls > 0) {
    // Pause(2) answers false twice and goes at the second; the third poll sees what follows.
    if (--front.polls == 0) script_.pop_front();
    return false;
  }
  return true;
}

// A refill may add only pauses, hence the loop; it must in the end add a key or nothing.
BiosKey ScriptedKeyboard::ReadKey() {
  // The BIOS read waits through any pause.
  do {
    while (!script_.empty() && IsPause(script_.front())) script_.pop_front();
  } while (script_.empty() && Refilled());
  if (script_.empty()) throw ScriptExhausted();
  const BiosKey key = script_.front().key;
  script_.pop_front();
  ++keysRead_;
  typingAtRead_.push_back(typingText_);
  return key;
}

void ScriptedKeyboard::Idle() {
  ++idleCalls_;
  if (!Refilled()) throw ScriptExhausted();
}

// Does not ask the refill, so a loop that runs until this is 0 can end.
std::size_t ScriptedKeyboard::KeysLeft() const {
  std::size_t keys = 0;
  for (const Entry& e : script_)
    if (!IsPause(e)) ++keys;
  return keys;
}
