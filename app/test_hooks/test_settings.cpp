/*
 * Turns three environment variables into test settings, checking each in turn and returning at the
 * first wrong value with a message. An unset or empty variable leaves its default in place. On an
 * error the settings read before it are already filled in, so callers must look at the error
 * first.
 */
#include "app/test_hooks/test_settings.h"

#include <array>
#include <charconv>
#include <string_view>

#include "platform/heap.h"

namespace {

struct NamedFault {
  std::string_view name;  // the setting's value
  SwapFault fault;        // what it injects
};
constexpr std::array<NamedFault, 3> kSwapFaults = {{
    {"grow", SwapFault::kGrow}, {"read", SwapFault::kRead}, {"map", SwapFault::kMap}}};

struct NamedCrash {
  std::string_view name;  // the setting's value
  TestCrash crash;        // the signal raised
};
constexpr std::array<NamedCrash, 2> kCrashes = {{{"segv", TestCrash::kSegv}, {"abort", TestCrash::kAbort}}};

}  // namespace

TestSettingsResult ReadTestSettings(const EnvironmentLookup& environment) {
  TestSettingsResult result;
  if (std::optional<std::string> value = environment("VIEWER_TEST_HEAP_BYTES"); value && !value->empty()) {
    std::uint32_t bytes = 0;
    const char* end = value->data() + value->size();
    const auto [at, problem] = std::from_chars(value->data(), end, bytes);
    // from_chars stops at the first character that doesn't fit, so the end must be checked as
    // well: "64k" parses as 64 but stops at the k and is refused. A sign or a number too big for
    // 32 bits gives an error code. Zero and kHeapArenaBytes itself are accepted.
    if (problem != std::errc() || at != end || bytes > kHeapArenaBytes) {
      result.error = "VIEWER_TEST_HEAP_BYTES must be a number of bytes from 0 to " + std::to_string(kHeapArenaBytes);
      return result;
    }
    result.settings.heapBytes = bytes;
  }
  if (std::optional<std::string> value = environment("VIEWER_TEST_SWAP_FAULT"); value && !value->empty()) {
    bool known = false;
    for (const NamedFault& entry : kSwapFaults) {
      // The whole value must match, in lower case: "Grow" is refused.
      if (entry.name == *value) {
        result.settings.swapFault = entry.fault;
        known = true;
      }
    }
    if (!known) {
      result.error = "VIEWER_TEST_SWAP_FAULT must be grow, read or map";
      return result;
    }
  }
  if (std::optional<std::string> value = environment("VIEWER_TEST_CRASH"); value && !value->empty()) {
    bool known = false;
    for (const NamedCrash& entry : kCrashes) {
      if (entry.name == *value) {
        result.settings.crash = entry.crash;
        known = true;
      }
    }
    if (!known) {
      result.error = "VIEWER_TEST_CRASH must be segv or abort";
      return result;
    }
  }
  return result;
}
