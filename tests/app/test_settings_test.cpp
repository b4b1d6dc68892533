// The test settings: each value the table allows, and each wrong value
// refused with a message (the program then ends with exit status 1).

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/test_hooks/test_settings.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;

// Checks the settings reader with variables taken from a map in place of the real environment. The
// lookup returns nullopt for a name not in the map, which keeps an unset variable apart from one
// set to some value. The two tables below go through this helper one variable at a time: good
// values are compared with the settings they give, bad ones with the error text.
TestSettingsResult Read(const std::map<std::string, std::string>& variables) {
  return ReadTestSettings([&](const char* name) -> std::optional<std::string> {
    auto it = variables.find(name);
    if (it == variables.end()) return std::nullopt;
    return it->second;
  });
}

// With an empty map every lookup gives nullopt. heapBytes must then hold no value, which differs
// from the NoHeap case below, where "0" gives a heap of 0 bytes.
TEST(TestSettings, NoneSetChangesNothing) {
  const TestSettingsResult read = Read({});
  EXPECT_TRUE(read.error.empty());
  EXPECT_FALSE(read.settings.heapBytes.has_value());
  EXPECT_EQ(read.settings.swapFault, SwapFault::kNone);
  EXPECT_EQ(read.settings.crash, TestCrash::kNone);
}

struct GoodCase {
  std::string label;     // test name
  std::string variable;  // the setting
  std::string value;     // its value
  TestSettings expected;  // what it gives
};

class GoodTestSetting : public testing::TestWithParam<GoodCase> {};

TEST_P(GoodTestSetting, IsTaken) {
  const GoodCase& c = GetParam();
  const TestSettingsResult read = Read({{c.variable, c.value}});
  ASSERT_TRUE(read.error.empty()) << read.error;
  // All three settings are compared, not only the one the case names, so a variable that changed a
  // neighbour would fail. An expected nullopt equals only nullopt: the fault and crash cases also
  // prove that no heap size appeared.
  EXPECT_EQ(read.settings.heapBytes, c.expected.heapBytes);
  EXPECT_EQ(read.settings.swapFault, c.expected.swapFault);
  EXPECT_EQ(read.settings.crash, c.expected.crash);
}

// The braces fill TestSettings by position, so these helpers depend on the order of its members.
TestSettings Heap(std::uint32_t bytes) { return TestSettings{bytes, SwapFault::kNone, TestCrash::kNone}; }
TestSettings Fault(SwapFault fault) { return TestSettings{std::nullopt, fault, TestCrash::kNone}; }
TestSettings Crash(TestCrash crash) { return TestSettings{std::nullopt, SwapFault::kNone, crash}; }

// The labels become test names: they must be unique in the table and hold only letters, digits or
// underscores. 65536 is the largest heap taken; 65537 in the bad table is the first one refused.
INSTANTIATE_TEST_SUITE_P(Values, GoodTestSetting,
                         testing::Values(GoodCase{"NoHeap", "VIEWER_TEST_HEAP_BYTES", "0", Heap(0)},
                                         GoodCase{"SmallHeap", "VIEWER_TEST_HEAP_BYTES", "16", Heap(16)},
                                         GoodCase{"WholeHeap", "VIEWER_TEST_HEAP_BYTES", "65536", Heap(65536)},
                                         GoodCase{"Grow", "VIEWER_TEST_SWAP_FAULT", "grow", Fault(SwapFault::kGrow)},
                                         GoodCase{"Read", "VIEWER_TEST_SWAP_FAULT", "read", Fault(SwapFault::kRead)},
                                         GoodCase{"Map", "VIEWER_TEST_SWAP_FAULT", "map", Fault(SwapFault::kMap)},
                                         GoodCase{"Segv", "VIEWER_TEST_CRASH", "segv", Crash(TestCrash::kSegv)},
                                         GoodCase{"Abort", "VIEWER_TEST_CRASH", "abort", Crash(TestCrash::kAbort)}),
                         [](const auto& info) { return info.param.label; });

struct BadCase {
  std::string label;     // test name
  std::string variable;  // the setting
  std::string value;     // a value it refuses
};

class BadTestSetting : public testing::TestWithParam<BadCase> {};

TEST_P(BadTestSetting, IsRefusedWithTheSettingsName) {
  const BadCase& c = GetParam();
  const TestSettingsResult read = Read({{c.variable, c.value}});
  // An accepted value fails here as well, since an empty error cannot contain the name.
  EXPECT_NE(read.error.find(c.variable), std::string::npos) << read.error;
}

// Several values are near misses: "16k" begins with digits that are good alone, and "READ" differs
// from a good value only in case.
INSTANTIATE_TEST_SUITE_P(Values, BadTestSetting,
                         testing::Values(BadCase{"HeapAboveTheArena", "VIEWER_TEST_HEAP_BYTES", "65537"},
                                         BadCase{"HeapNegative", "VIEWER_TEST_HEAP_BYTES", "-1"},
                                         BadCase{"HeapWithUnit", "VIEWER_TEST_HEAP_BYTES", "16k"},
                                         BadCase{"UnknownFault", "VIEWER_TEST_SWAP_FAULT", "write"},
                                         BadCase{"FaultInCapitals", "VIEWER_TEST_SWAP_FAULT", "READ"},
                                         BadCase{"UnknownCrash", "VIEWER_TEST_CRASH", "bus"}),
                         [](const auto& info) { return info.param.label; });

}  // namespace
