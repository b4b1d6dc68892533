#pragma once
// Test-only programs: a keyboard that raises a crash signal at the first key
// the program reads, while the terminal is the program's, so that the way out
// of a crash can be tried against the built programs.

#include <csignal>
#include <cstdlib>

#include "platform/keyboard_bios.h"
#include "app/test_hooks/test_settings.h"

class CrashingKeyboard : public KeyboardBios {
 public:
  CrashingKeyboard(KeyboardBios& inner, TestCrash crash) : inner_(inner), crash_(crash) {}
  bool KeyWaiting() override { return inner_.KeyWaiting(); }
  BiosKey ReadKey() override {
    const BiosKey key = inner_.ReadKey();
    if (crash_ == TestCrash::kSegv) std::raise(SIGSEGV);
    if (crash_ == TestCrash::kAbort) std::abort();
    return key;
  }
  void Idle() override { inner_.Idle(); }
  void SetTypingText(bool typing) override { inner_.SetTypingText(typing); }

 private:
  KeyboardBios& inner_;
  TestCrash crash_;  // the signal to raise
};
