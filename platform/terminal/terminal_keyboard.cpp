#include "platform/terminal/terminal_keyboard.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>

namespace {

// The terminal has hung up: end as a hangup ends a terminal program (the
// handler gives back what can be given back).
[[noreturn]] void TerminalGone() {
  raise(SIGHUP);
  std::_Exit(129);
}

}  // namespace

TerminalKeyboard::TerminalKeyboard(TerminalSession& session, TerminalPresenter& presenter,
                                   const TerminalSettings& settings)
    : session_(session), presenter_(presenter), escTimeout_(settings.escTimeoutMs) {
  input_.family = settings.family;
  input_.charset = settings.charset;
  input_.sequences = settings.keySequences;
  input_.wheelLines = settings.wheelLines;
}

void TerminalKeyboard::Pump(bool readable) {
  // In the background a read would stop the program (SIGTTIN): the bytes wait.
  if (session_.GivenBack()) return;
  DropKeysNotFor(input_, Use());  // typing began: meta keys without a character are gone
  std::uint8_t buffer[kKeyBufferKeys];
  bool heldBack = false;  // bytes may wait in the kernel that there is no room for yet
  for (;;) {
    // Read no more than the key buffer takes and leave the rest waiting in
    // the kernel, so that a burst or a paste loses no key.
    std::size_t room = std::min(KeyRoom(input_), sizeof buffer);
    if (room == 0) {
      heldBack = true;
      break;
    }
    long n = readable ? session_.ReadReady(buffer, room) : session_.ReadAvailable(buffer, room);
    readable = false;
    if (n < 0) TerminalGone();
    if (n == 0) break;
    FeedInput(input_, std::span(buffer, static_cast<std::size_t>(n)));
    DropKeysNotFor(input_, Use());
    lastBytes_ = std::chrono::steady_clock::now();
    if (static_cast<std::size_t>(n) < room) break;
  }
  // An unfinished sequence is settled only when its rest cannot be waiting unread.
  if (!heldBack && InputPending(input_) && EscWaitMs() == 0) ExpirePending(input_);
}

int TerminalKeyboard::EscWaitMs() const {
  if (!InputPending(input_)) return -1;
  auto age = std::chrono::steady_clock::now() - lastBytes_;
  auto left = std::chrono::ceil<std::chrono::milliseconds>(escTimeout_ - age);
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// One key costs one wait, one read and one write: the terminal is asked for
// bytes only when no key is buffered, and its size only after a signal.
bool TerminalKeyboard::KeyWaiting() {
  presenter_.HandleSignals();
  if (!HasKey(input_)) Pump();
  presenter_.PresentIfDue();
  // While the terminal is too small to show the screen, keys wait unread.
  return HasKey(input_, Use()) && !presenter_.TooSmall();
}

void TerminalKeyboard::Idle() {
  presenter_.HandleSignals();
  if (HasKey(input_, Use()) && !presenter_.TooSmall()) return;
  presenter_.Present();
  // Given back, only a signal (the continue that gives the terminal back)
  // wakes it; with no room for keys, only a signal (a resize) or the Esc wait.
  const WaitFor what = !session_.GivenBack() && KeyRoom(input_) > 0 ? WaitFor::kSignalsAndInput : WaitFor::kSignals;
  int timeout = session_.GivenBack() ? -1 : EscWaitMs();
  WaitResult result = session_.Wait(timeout, what);
  if (result == WaitResult::Gone) TerminalGone();
  presenter_.HandleSignals();
  Pump(result == WaitResult::Input);
}

BiosKey TerminalKeyboard::ReadKey() {
  for (;;) {
    presenter_.HandleSignals();
    std::optional<BiosKey> key;
    if (!presenter_.TooSmall()) key = TakeKey(input_, Use());
    if (key) {
      presenter_.PresentIfDue();
      return *key;
    }
    Idle();
  }
}

void TerminalSleeper::Sleep(unsigned milliseconds) {
  presenter_.Present();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    if (session_.Wait(static_cast<int>(left.count()), WaitFor::kSignals) == WaitResult::Woken) {
      presenter_.HandleSignals();
      presenter_.Present();
    }
  }
}
