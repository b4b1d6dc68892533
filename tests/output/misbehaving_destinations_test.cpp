// A long randomised run of the output commands against destinations that
// misbehave at random (the fuzzer's driver with random scripts): Esc always
// gets out within its bound, a cancelled append leaves the file as it was,
// and nothing is left open or running. VIEWER_RANDOM_SEED replays a run.

#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/support/misbehaving_destination.h"

namespace {

constexpr int kRuns = 16;

TEST(MisbehavingDestinations, RandomScriptsKeepEveryProperty) {
  const char* seedText = std::getenv("VIEWER_RANDOM_SEED");
  const std::uint32_t seed = seedText != nullptr ? static_cast<std::uint32_t>(std::strtoul(seedText, nullptr, 10)) : 20261224u;
  std::mt19937 random(seed);
  // A hang ends the test process instead of holding the suite.
  std::signal(SIGALRM, SIG_DFL);
  ::alarm(120);
  for (int run = 0; run < kRuns; ++run) {
    std::vector<std::uint8_t> script(4 + random() % 24);
    for (std::uint8_t& b : script) b = static_cast<std::uint8_t>(random());
    script[0] = static_cast<std::uint8_t>(run % 4);  // each kind of destination in turn
    script[1] = static_cast<std::uint8_t>(script[1] % 128);  // Esc within 256 ms
    const std::string failure = RunMisbehavingDestination(script);
    std::string bytes;
    for (std::uint8_t b : script) bytes += std::to_string(b) + " ";
    ASSERT_EQ(failure, "") << "seed " << seed << ", run " << run << ", script " << bytes;
  }
  ::alarm(0);
}

}  // namespace
