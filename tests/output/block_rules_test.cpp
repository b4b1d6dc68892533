// The marked block: B starts and ends it, it follows the page while it may,
// and a document that lets only marked text out limits its size.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "output/block_rules.h"

namespace {

// On a 25-row screen the bottom line is topLine + 22.
constexpr int kRowsBelowTop = 22;

struct BlockCase {
  const char* name;
  std::uint8_t outputLevel;
  std::uint16_t blockLimit;
  std::uint16_t lineCount;
  std::uint16_t markAtBottom;           // B with this line at the bottom of the page
  std::vector<std::uint16_t> bottoms;   // the bottom line after each following move
  std::uint16_t first, last;            // the block afterwards
};
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class BlockFollowsThePage : public testing::TestWithParam<BlockCase> {};

TEST_P(BlockFollowsThePage, EndsWhereTheRulesSay) {
  const BlockCase& c = GetParam();
  ViewState view;
  ToggleMarkingRule(view, c.markAtBottom);
  for (std::uint16_t bottom : c.bottoms) TrackBlockRule(view, {bottom, c.lineCount, c.outputLevel, c.blockLimit});
  EXPECT_TRUE(view.marking);
  EXPECT_EQ(view.blockAnchor, c.markAtBottom);
  EXPECT_EQ(view.blockFirst, c.first);
  EXPECT_EQ(view.blockLast, c.last);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockFollowsThePage,
    testing::Values(
        BlockCase{"PageDownGrowsTheBlock", 2, 0, 1000, 40, {40 + kRowsBelowTop}, 40, 62},
        BlockCase{"PageUpPutsTheBottomFirst", 2, 0, 1000, 40, {18}, 18, 40},
        BlockCase{"BackToTheAnchorIsOneLine", 2, 0, 1000, 40, {62, 40}, 40, 40},
        BlockCase{"CrossingTheAnchorFlips", 1, 0, 1000, 40, {62, 30}, 30, 40},
        BlockCase{"LimitTenPageDown", 3, 10, 1000, 40, {62}, 40, 49},
        BlockCase{"LimitTenPageUpCountsDownFromTheFirstLine", 3, 10, 1000, 40, {18}, 40, 49},
        BlockCase{"LimitTenNotReachedStaysFree", 3, 10, 1000, 40, {49}, 40, 49},
        BlockCase{"LimitReachedByOneLine", 3, 10, 1000, 40, {50}, 40, 49},
        BlockCase{"LimitStopsAtTheEnd", 3, 10, 45, 40, {45}, 40, 45},
        BlockCase{"LimitCutAtLineCount", 3, 3, 45, 40, {45}, 40, 42},
        BlockCase{"LimitAfterTwoMovesKeepsItsFirstLine", 3, 10, 1000, 40, {45, 18}, 40, 49},
        BlockCase{"OtherLevelsHaveNoLimit", 2, 10, 1000, 40, {62}, 40, 62}),
    [](const testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

TEST(BlockMarking, SecondBKeepsTheLinesButEndsTheHighlight) {
  ViewState view;
  ToggleMarkingRule(view, 40);
  TrackBlockRule(view, {62, 1000, 2, 0});
  ToggleMarkingRule(view, 62);
  EXPECT_FALSE(view.marking);
  EXPECT_EQ(view.blockFirst, 40);
  EXPECT_EQ(view.blockLast, 62);
  ToggleMarkingRule(view, 100);  // B again: a fresh block at the bottom line
  EXPECT_TRUE(view.marking);
  EXPECT_TRUE(view.blockFollows);
  EXPECT_EQ(view.blockAnchor, 100);
  EXPECT_EQ(view.blockFirst, 100);
  EXPECT_EQ(view.blockLast, 100);
}

TEST(BlockMarking, ABlockThatNoLongerFollowsStaysPut) {
  ViewState view;
  ToggleMarkingRule(view, 40);
  TrackBlockRule(view, {62, 1000, 2, 0});
  view.blockFollows = false;  // a print or send command has chosen its range
  TrackBlockRule(view, {200, 1000, 2, 0});
  EXPECT_EQ(view.blockFirst, 40);
  EXPECT_EQ(view.blockLast, 62);
}

TEST(BlockMarking, WithoutMarkingMovesLeaveTheFieldsAlone) {
  ViewState view;
  TrackBlockRule(view, {62, 1000, 3, 10});
  EXPECT_FALSE(view.marking);
  EXPECT_EQ(view.blockFirst, 0);
  EXPECT_EQ(view.blockLast, 0);
}

// A limit of 0 lines with only marked text allowed: no block may go out, and
// the cut never wraps round to a block over the whole document.
TEST(BlockMarking, LimitZeroAllowsNoBlock) {
  ViewState view;
  TrackBlockRule(view, {23, 1000, 3, 0});  // a move before any marking
  EXPECT_EQ(view.blockLast, 0);
  ToggleMarkingRule(view, 40);
  EXPECT_FALSE(BlockCanBeOutput(view, 3, 0));
  TrackBlockRule(view, {62, 1000, 3, 0});
  EXPECT_EQ(view.blockFirst, 40);
  EXPECT_EQ(view.blockLast, 39);
  EXPECT_FALSE(BlockCanBeOutput(view, 3, 0));
  TrackBlockRule(view, {18, 1000, 3, 0});
  EXPECT_EQ(view.blockLast, 39);
  EXPECT_FALSE(BlockCanBeOutput(view, 3, 0));
}

TEST(BlockMarking, OnlyAMarkedBlockCanBeOutput) {
  ViewState view;
  EXPECT_FALSE(BlockCanBeOutput(view, 2, 0));
  ToggleMarkingRule(view, 40);
  EXPECT_TRUE(BlockCanBeOutput(view, 2, 0));
  EXPECT_TRUE(BlockCanBeOutput(view, 3, 10));
  ToggleMarkingRule(view, 40);
  EXPECT_FALSE(BlockCanBeOutput(view, 2, 0));
}

}  // namespace
