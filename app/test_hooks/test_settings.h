#pragma once
// Settings of the test-only programs, read from the environment where the
// host machine is built, so that the built programs can be made to end in
// every way they can end (the programs users get read none of them):
//   VIEWER_TEST_HEAP_BYTES  0..65536: the heap's size (a small one runs out)
//   VIEWER_TEST_SWAP_FAULT  grow, read or map: a fault in the swap-in after
//                           a program ran (ends 255, 254, 253)
//   VIEWER_TEST_CRASH       segv or abort: the first key read raises that
//                           signal

#include <cstdint>
#include <optional>
#include <string>

#include "app/test_hooks/fault_injecting_dos.h"
#include "platform/terminal/terminal_settings.h"

enum class TestCrash : std::uint8_t { kNone, kSegv, kAbort };

struct TestSettings {
  std::optional<std::uint32_t> heapBytes;   // the heap's size when set
  SwapFault swapFault = SwapFault::kNone;   // the swap-in's fault
  TestCrash crash = TestCrash::kNone;       // the signal the first key raises
};

struct TestSettingsResult {
  TestSettings settings;  // what to use
  std::string error;      // not empty: a setting is wrong, the text says which
};

TestSettingsResult ReadTestSettings(const EnvironmentLookup& environment);
