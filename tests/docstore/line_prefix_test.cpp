// What a line begins with before its text, on byte strings: which prefix it
// is, how much of it the page display hides, and the find's own measure of
// a program tag.

#include "docstore/line_prefix.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;

struct PrefixCase {
  const char* name;
  std::string text;        // a line's characters, after any literal marker
  LinePrefix prefix;       // which prefix it begins with
  std::size_t hidden;      // what the page display hides
  bool tagClosed;          // a leading program tag has its "]"
};

const PrefixCase kPrefixCases[] = {
    {"Plain", "Plain text", LinePrefix::kNone, 0, false},
    {"Empty", "", LinePrefix::kNone, 0, false},
    {"ScreenOnly", "-C-Shown only", LinePrefix::kScreenOnly, 3, false},
    {"ScreenOnlyAlone", "-C-", LinePrefix::kScreenOnly, 3, false},
    {"MarkerCut", "-C", LinePrefix::kNone, 0, false},
    {"LowerCaseC", "-c-text", LinePrefix::kNone, 0, false},
    {"ScreenOnlyBeforeATag", "-C-[X:A]", LinePrefix::kScreenOnly, 3, false},
    {"Tag", "[X:TOOL.EXE]Run it", LinePrefix::kProgramTag, 12, true},
    {"TagAlone", "[X:A]", LinePrefix::kProgramTag, 5, true},
    {"TagWithOptions", "[X -P -S:A b]Text", LinePrefix::kProgramTag, 13, true},
    {"FirstCloseEndsTheTag", "[X:A]]b]", LinePrefix::kProgramTag, 5, true},
    {"CloseRightAfterTheStart", "[X]abc", LinePrefix::kProgramTag, 3, true},
    {"OpenTagHidesTheLine", "[X:TOOL", LinePrefix::kProgramTag, 7, false},
    {"TagStartAlone", "[X", LinePrefix::kProgramTag, 2, false},
    {"LowerCaseX", "[x:tool]", LinePrefix::kNone, 0, false},
    {"TagNotAtTheStart", " [X:A]", LinePrefix::kNone, 0, false},
};

class LinePrefixes : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(LinePrefixes, AreKnownAndMeasured) {
  const PrefixCase& c = GetParam();
  EXPECT_EQ(PrefixOf(c.text), c.prefix);
  EXPECT_EQ(IsScreenOnly(c.text), c.prefix == LinePrefix::kScreenOnly);
  EXPECT_EQ(StartsProgramTag(c.text), c.prefix == LinePrefix::kProgramTag);
  EXPECT_EQ(HiddenPrefixLength(c.text), c.hidden);
  EXPECT_EQ(ProgramTagClosed(c.text), c.tagClosed);
}

INSTANTIATE_TEST_SUITE_P(Texts, LinePrefixes, ::testing::ValuesIn(kPrefixCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct TagCase {
  const char* name;
  std::string text;
  unsigned expected;
};

class TagSkipLengthTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(TagSkipLengthTest, MeasuresTheLeadingTag) {
  EXPECT_EQ(TagSkipLength(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TagSkipLengthTest,
    ::testing::Values(TagCase{"ClosedTag", "[X:TOOL.EXE]Run it", 12}, TagCase{"TagAlone", "[X:A]", 5},
                      TagCase{"FirstCloseCounts", "[X:A]]b]", 5},
                      // "]" is looked for from position 4 on; without one the whole text, at least 3, plus 1.
                      TagCase{"CloseAtThreeIsNotSeen", "[X]abc", 7}, TagCase{"ShortUnclosed", "[X", 4},
                      TagCase{"LongUnclosed", "[X:TOOL", 8}, TagCase{"NoTag", "Plain text", 0},
                      TagCase{"LowerCaseX", "[x:tool]", 0}, TagCase{"ScreenOnlyFirst", "-C-[X:A]", 0},
                      TagCase{"Empty", "", 0}),
    [](const auto& info) { return info.param.name; });

// The find hides the marker's three characters or the tag as it measures it.
TEST(FindHiddenLength, IsTheMarkerOrTheFindsTagMeasure) {
  EXPECT_EQ(FindHiddenLength("-C-Shown only"), 3u);
  EXPECT_EQ(FindHiddenLength("-C-[X:A]"), 3u);
  EXPECT_EQ(FindHiddenLength("[X:TOOL.EXE]Run it"), 12u);
  EXPECT_EQ(FindHiddenLength("[X]abc"), 7u);  // where it parts from the display
  EXPECT_EQ(FindHiddenLength("Plain text"), 0u);
}

}  // namespace
