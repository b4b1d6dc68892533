// When a swap file left on the disk counts as old: dated before yesterday,
// by the whole date, so that a leftover of the month or year before is old
// too (comparing the day and the month each on their own kept a 13-day
// leftover across a month's end for ever).

#include <gtest/gtest.h>

#include <string>

#include "programs/swap_file_name.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;

struct AgeCase {
  std::string label;   // test name
  DosDate today;       // the date now
  DosDate file;        // the file's date
  bool old;            // IsOldSwapFile
};

class SwapFileAge : public testing::TestWithParam<AgeCase> {};

TEST_P(SwapFileAge, OldFromTheDayBeforeYesterdayOn) {
  const AgeCase& c = GetParam();
  EXPECT_EQ(IsOldSwapFile(PackDate(c.file.year, c.file.month, c.file.day), c.today), c.old);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, SwapFileAge,
    testing::Values(AgeCase{"Today", {2026, 5, 15, 0}, {2026, 5, 15, 0}, false},
                    AgeCase{"Yesterday", {2026, 5, 15, 0}, {2026, 5, 14, 0}, false},
                    AgeCase{"TwoDaysBefore", {2026, 5, 15, 0}, {2026, 5, 13, 0}, true},
                    AgeCase{"LastMonthLaterDay", {2026, 5, 2, 0}, {2026, 4, 28, 0}, true},
                    AgeCase{"ThirteenDaysAcrossTheMonthsEnd", {2026, 5, 10, 0}, {2026, 4, 27, 0}, true},
                    AgeCase{"TwoMonthsBefore", {2026, 5, 2, 0}, {2026, 3, 28, 0}, true},
                    AgeCase{"SameDayOfAnotherYear", {2026, 5, 15, 0}, {2024, 5, 15, 0}, true},
                    AgeCase{"NewYearsDayAndNewYearsEve", {2027, 1, 1, 0}, {2026, 12, 31, 0}, false},
                    AgeCase{"NewYearsDayAndTwoDaysBefore", {2027, 1, 1, 0}, {2026, 12, 30, 0}, true},
                    AgeCase{"FirstOfMarchAndTheLastOfALeapFebruary", {2028, 3, 1, 0}, {2028, 2, 29, 0}, false},
                    AgeCase{"FirstOfMarchAndTheTwentyEighthOfALeapFebruary", {2028, 3, 1, 0}, {2028, 2, 28, 0}, true},
                    AgeCase{"FromTomorrowAClockSetBack", {2026, 5, 15, 0}, {2026, 5, 16, 0}, false},
                    AgeCase{"FirstOfTheMonthAndTheLastDayBefore", {2026, 5, 1, 0}, {2026, 4, 30, 0}, false}),
    [](const testing::TestParamInfo<AgeCase>& info) { return info.param.label; });

}  // namespace
