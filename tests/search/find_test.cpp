// Find and repeat through the main loop with scripted keys: where a hit is
// shown and highlighted, the range and its progress, what counts as a match,
// Esc at each step, repeats, and the messages of a miss.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/search/search_rig.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;

constexpr std::uint8_t kCtrlL = 0x0C;

// "Line 1" .. "Line n", with some lines replaced.
std::vector<std::string> LinesWith(int n, const std::vector<std::pair<int, std::string>>& replaced) {
  std::vector<std::string> lines = NumberedLines(n);
  for (const auto& [line, text] : replaced) lines[line - 1] = text;
  return lines;
}

std::vector<int> Columns(int first, int count) {
  std::vector<int> columns;
  for (int i = 0; i < count; ++i) columns.push_back(first + i);
  return columns;
}

// --- Where a hit goes -------------------------------------------------------

struct PlacementCase {
  const char* name;
  int hitLine;
  int topLine;  // the view after the find
  int row;      // the row the hit is shown on
};

class HitPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(HitPlacementTest, PutsTheHitOnRowTwelveOrBelowTheTop) {
  const PlacementCase& c = GetParam();
  SearchRig rig(SearchDocument{LinesWith(1000, {{c.hitLine, "here is the needle"}}), {}, 2});
  rig.Start();
  rig.Find("needle", "g");
  EXPECT_EQ(rig.view().topLine, c.topLine);
  EXPECT_EQ(rig.view().linesAbove, c.topLine - 1);
  const auto row = static_cast<std::uint8_t>(c.row);
  EXPECT_EQ(rig.Row(row), "  here is the needle");
  // "needle" is at position 13 of the text, shown after the margin of 2.
  EXPECT_EQ(rig.FoundColumns(row), Columns(15, 6));
  EXPECT_EQ(rig.search().resumeLine, c.hitLine + 1);
}

INSTANTIATE_TEST_SUITE_P(Lines, HitPlacementTest,
                         ::testing::Values(PlacementCase{"FirstLine", 1, 1, 2}, PlacementCase{"Line5", 5, 1, 6},
                                           PlacementCase{"Line10", 10, 1, 11}, PlacementCase{"Line11", 11, 1, 12},
                                           PlacementCase{"Line12", 12, 2, 12},
                                           PlacementCase{"Line500", 500, 490, 12}),
                         [](const auto& info) { return info.param.name; });

TEST(HitPlacementOn50RowsTest, TheHitStaysOnRowTwelve) {
  SearchRig rig(SearchDocument{LinesWith(1000, {{500, "the needle"}}), {}, 0}, PcConfig{.rows = 50});
  rig.Start();
  ASSERT_EQ(rig.BottomRow(), 50);
  rig.Find("needle", "g");
  EXPECT_EQ(rig.view().topLine, 490);
  EXPECT_EQ(rig.FoundColumns(12), Columns(5, 6));
}

struct HighlightCase {
  const char* name;
  std::string line;      // the hit line, encoded
  int hOffsetSteps;      // Tab presses before the find (8 columns each)
  std::vector<int> columns;  // the cells in the found colour
};

class HighlightTest : public ::testing::TestWithParam<HighlightCase> {};

TEST_P(HighlightTest, HighlightsTheCellsTheTextIsShownIn) {
  const HighlightCase& c = GetParam();
  SearchRig rig(SearchDocument{LinesWith(100, {{50, c.line}}), {}, 0});
  rig.Start();
  for (int i = 0; i < c.hOffsetSteps; ++i) rig.Press().Tab();
  rig.Find("needle", "g");
  ASSERT_EQ(rig.view().topLine, 40);
  EXPECT_EQ(rig.FoundColumns(12), c.columns);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, HighlightTest,
    ::testing::Values(
        HighlightCase{"Plain", "abc needle", 0, Columns(5, 6)},
        // The screen-only prefix is not shown: three columns further left.
        HighlightCase{"ScreenOnly", "-C-abc needle", 0, Columns(5, 6)},
        HighlightCase{"ProgramTag", "[X:TOOL.EXE]Run needle", 0, Columns(5, 6)},
        // Emphasis codes take no column and are not part of the text.
        HighlightCase{"Emphasis", "\x06" "abc\x05 needle", 0, Columns(5, 6)},
        HighlightCase{"PageBreakMark", "ab~c needle", 0, Columns(5, 6)},
        HighlightCase{"ScrolledRight", std::string(30, 'x') + "needle", 1, Columns(23, 6)},
        // Cut by the left edge: column 1 (the cut mark) is the last one kept.
        HighlightCase{"CutAtTheLeft", std::string(38, 'x') + "needle", 5, Columns(1, 4)},
        HighlightCase{"CutAtTheRight", std::string(77, 'x') + "needle", 0, Columns(78, 3)}),
    [](const auto& info) { return info.param.name; });

// A run line (a picture line) is drawn from column 1 with every character
// shown: no margin, and a "-C-" or a tag at its start is shown too. The
// found text is highlighted where the run line draws it.
std::string RunLine(const std::string& text) {
  std::string encoded(1, '\0');
  for (char c : text) {
    encoded.push_back(c);
    encoded.push_back('\x01');
  }
  return encoded;
}

struct RunHighlightCase {
  const char* name;
  std::string line;         // the run line's characters
  std::uint8_t leftMargin;  // the document's
  std::vector<int> columns;
};

void PrintTo(const RunHighlightCase& c, std::ostream* os) { *os << c.name; }

class RunLineHighlightTest : public ::testing::TestWithParam<RunHighlightCase> {};

TEST_P(RunLineHighlightTest, HighlightsTheCellsTheRunLineShowsTheTextIn) {
  const RunHighlightCase& c = GetParam();
  SearchRig rig(SearchDocument{LinesWith(100, {{50, RunLine(c.line)}}), {}, c.leftMargin});
  rig.Start();
  rig.Find("needle", "g");
  ASSERT_EQ(rig.view().topLine, 40);
  EXPECT_EQ(rig.FoundColumns(12), c.columns);
}

INSTANTIATE_TEST_SUITE_P(Lines, RunLineHighlightTest,
                         ::testing::Values(RunHighlightCase{"NoMargin", "ab needle", 4, Columns(4, 6)},
                                           RunHighlightCase{"ScreenOnlyPrefixShown", "-C-needle", 0, Columns(4, 6)},
                                           RunHighlightCase{"TagShown", "[X:T]needle", 0, Columns(6, 6)},
                                           RunHighlightCase{"MarkShown", "~~needle", 0, Columns(3, 6)}),
                         [](const auto& info) { return info.param.name; });

// --- What matches -------------------------------------------------------------

struct CaseFoldCase {
  const char* name;
  std::string line;
  std::string typed;
  bool found;
};

class CaseFoldTest : public ::testing::TestWithParam<CaseFoldCase> {};

TEST_P(CaseFoldTest, FoldsTheLettersAToZOnly) {
  const CaseFoldCase& c = GetParam();
  SearchRig rig(LinesWith(100, {{60, c.line}}));
  rig.Start();
  rig.Find(c.typed, "g");
  EXPECT_EQ(rig.view().topLine, c.found ? 50 : 1);
  EXPECT_EQ(rig.pc.sleeper.delays.size(), c.found ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Texts, CaseFoldTest,
                         ::testing::Values(CaseFoldCase{"LowerFindsCapitals", "THE NEEDLE", "needle", true},
                                           CaseFoldCase{"CapitalsFindLower", "the needle", "NEEDLE", true},
                                           CaseFoldCase{"MixedFindsMixed", "NeEdLe", "nEeDlE", true},
                                           CaseFoldCase{"BraceIsNotBracket", "a [b] c", "{b}", false},
                                           CaseFoldCase{"BacktickIsNotAt", "me@home", "me`home", false},
                                           CaseFoldCase{"AccentedOnlyItself", "caf\x82 au lait", "CAFE", false},
                                           CaseFoldCase{"OtherCharactersExactly", "x=1;y=2", "X=1;Y=2", true},
                                           // Every letter past the first one typed, both ways round.
                                           CaseFoldCase{"WholeAlphabetTypedLower", "QABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                                        "qabcdefghijklmnopqrstuvwxyz", true},
                                           CaseFoldCase{"WholeAlphabetTypedCapital", "qabcdefghijklmnopqrstuvwxyz",
                                                        "QABCDEFGHIJKLMNOPQRSTUVWXYZ", true}),
                         [](const auto& info) { return info.param.name; });

TEST(FindTest, OnlyTheFirstOccurrenceInALineCountsAndRepeatGoesOnAfterIt) {
  SearchRig rig(SearchDocument{LinesWith(1000, {{500, "needle, needle"}, {600, "one needle"}}), {}, 0});
  rig.Start();
  rig.Find("needle", "g");
  EXPECT_EQ(rig.view().topLine, 490);
  EXPECT_EQ(rig.FoundColumns(12), Columns(1, 6));
  rig.Press().Type("r");
  rig.HandleKeys();
  EXPECT_EQ(rig.view().topLine, 590);
  EXPECT_EQ(rig.FoundColumns(12), Columns(5, 6));
  EXPECT_EQ(rig.search().resumeLine, 601);
  EXPECT_TRUE(rig.pc.sleeper.delays.empty());
}

TEST(FindTest, BeforeTheFirstFindTheRepeatKeysDoNothing) {
  SearchRig rig(LinesWith(100, {{1, "Line 1 is here"}}));
  rig.Start();
  EXPECT_TRUE(rig.search().searchText.empty());
  EXPECT_TRUE(rig.search().globalSearch);
  EXPECT_EQ(rig.search().searchLine, 1);
  const std::string bottom = rig.pc.RowText(rig.BottomRow());
  rig.Press().Type("r").Enter().Key(kCtrlL, 0x26);
  rig.HandleKeys();
  EXPECT_EQ(rig.pc.RowText(rig.BottomRow()), bottom);
  EXPECT_TRUE(rig.FoundColumns(2).empty());
  EXPECT_TRUE(rig.pc.sleeper.delays.empty());
  EXPECT_TRUE(rig.pc.keys.progressSeen.empty());
}

TEST(FindTest, AnEmptyTextIsNeverFoundAndCannotBeRepeated) {
  SearchRig rig(NumberedLines(100));
  rig.Start();
  rig.Find("", "g");
  ASSERT_EQ(rig.pc.sleeper.rowsDuringDelays.size(), 1u);
  EXPECT_NE(rig.pc.sleeper.rowsDuringDelays[0].find("- Global search unsuccessful -"), std::string::npos);
  rig.Press().Type("r").Enter().Key(kCtrlL, 0x26);
  rig.HandleKeys();
  EXPECT_EQ(rig.pc.sleeper.delays.size(), 1u);
}

TEST(FindTest, TheSearchTextIsKeptAndOfferedAtTheNextPrompt) {
  SearchRig rig(LinesWith(100, {{30, "needle"}}));
  rig.Start();
  rig.Find("needle", "g");
  rig.Press().Type("f").Enter().Enter();  // the offered text, the mode shown
  rig.HandleKeys();
  EXPECT_EQ(rig.search().searchText, "needle");
  EXPECT_EQ(rig.view().topLine, 20);  // a new find starts at the range's start again
}

TEST(FindTest, ANewTextIsWhatTheFindAndItsRepeatsLookFor) {
  SearchRig rig(LinesWith(1000, {{300, "a pin"}, {500, "needle"}, {600, "needle again"}, {700, "pin"}}));
  rig.Start();
  rig.Find("needle", "g");
  EXPECT_EQ(rig.view().topLine, 490);
  rig.Find("pin", "g");
  EXPECT_EQ(rig.search().searchText, "pin");
  EXPECT_EQ(rig.view().topLine, 290);
  EXPECT_EQ(rig.FoundColumns(12), Columns(3, 3));
  rig.Press().Type("r");
  rig.HandleKeys();
  EXPECT_EQ(rig.view().topLine, 690);  // past the lines of the text before
  EXPECT_EQ(rig.FoundColumns(12), Columns(1, 3));
}

// --- The range and its progress ----------------------------------------------

TEST(FindRangeTest, TheQuestionOffersTheModeOfTheLastFind) {
  SearchRig rig(SearchDocument{NumberedLines(100), {20, 60}, 0});
  rig.Start();
  rig.Press().Type("f").Type("Line 3").Enter();  // the script ends at the question
  EXPECT_THROW(rig.HandleKeys(), ScriptExhausted);
  EXPECT_EQ(rig.pc.RowText(rig.BottomRow()).substr(0, 31), " <G>lobal or <L>ocal search? G ");
  EXPECT_EQ(rig.pc.CursorColumn(), 30);
  EXPECT_TRUE(rig.pc.CursorVisible());
  EXPECT_EQ(rig.pc.AttrAt(1, rig.BottomRow()), rig.colours().message);

}

TEST(FindRangeTest, TheQuestionOffersLocalAfterALocalFind) {
  SearchRig rig(SearchDocument{NumberedLines(100), {20, 60}, 0});
  rig.Start();
  rig.Find("Line 3", "l");
  rig.Press().Type("f").Enter();
  EXPECT_THROW(rig.HandleKeys(), ScriptExhausted);
  EXPECT_EQ(rig.pc.RowText(rig.BottomRow()).substr(0, 31), " <G>lobal or <L>ocal search? L ");
}

TEST(FindRangeTest, KeysOtherThanTheAnswersAreIgnoredAtTheQuestion) {
  SearchRig rig(SearchDocument{LinesWith(100, {{10, "needle"}, {70, "needle"}}), {50}, 0});
  rig.Start();
  rig.MoveTo(60);
  // x, an extended "G" (Home) and an extended "L" are not answers; then Enter keeps G.
  rig.Press().Type("f").Type("needle").Enter().Type("x").Extended(scan::Home).Extended('L' - 'A' + 'a').Enter();
  rig.HandleKeys();
  EXPECT_TRUE(rig.search().globalSearch);
  EXPECT_EQ(rig.view().topLine, 1);
}

TEST(FindRangeTest, ALocalSearchBeforeTheFirstSectionSearchesTheFirstSection) {
  SearchRig rig(SearchDocument{LinesWith(1000, {{100, "needle"}, {300, "needle"}}), {200, 500}, 0});
  rig.Start();
  rig.Find("needle", "l");
  EXPECT_EQ(rig.search().searchFrom, 200);
  EXPECT_EQ(rig.search().searchTo, 499);
  EXPECT_EQ(rig.view().topLine, 290);
}

TEST(FindRangeTest, AGlobalSearchShowsItsProgressEvery80Lines) {
  SearchRig rig(NumberedLines(1000));
  rig.Start();
  rig.Find("absent", "g");
  // Each poll sees the figure written at the one before; the first sees none.
  const std::vector<std::string> expected = {"    ", "  8%", " 16%", " 24%", " 32%", " 40%",
                                             " 48%", " 56%", " 64%", " 72%", " 80%", " 88%"};
  EXPECT_EQ(rig.pc.keys.progressSeen, expected);
}

TEST(FindRangeTest, ALocalSearchShowsItsShareOfTheSection) {
  SearchRig rig(SearchDocument{NumberedLines(1000), {200, 500}, 0});
  rig.Start();
  rig.MoveTo(300);
  rig.Find("absent", "l");
  // Lines 200 to 499: polls at 240, 320, 400 and 480 only.
  const std::vector<std::string> expected = {"    ", " 13%", " 40%", " 67%"};
  EXPECT_EQ(rig.pc.keys.progressSeen, expected);
  ASSERT_EQ(rig.pc.sleeper.rowsDuringDelays.size(), 1u);
  EXPECT_NE(rig.pc.sleeper.rowsDuringDelays[0].find("- Local search unsuccessful -"), std::string::npos);
}

// --- Esc ---------------------------------------------------------------------

TEST(FindEscTest, EscAtTheTextPromptChangesNothing) {
  SearchRig rig(SearchDocument{LinesWith(1000, {{300, "needle"}}), {200}, 0});
  rig.Start();
  rig.Find("needle", "l");
  const SearchState before = rig.search();
  rig.MoveTo(700);
  rig.viewer.display().DrawPage();
  rig.viewer.display().DrawStatusLines();
  const std::string status = rig.Row(rig.BottomRow());
  rig.Press().Type("f").Type("other").Esc();
  rig.HandleKeys();
  EXPECT_EQ(rig.search().searchText, "needle");
  EXPECT_EQ(rig.search().searchFrom, before.searchFrom);
  EXPECT_FALSE(rig.search().globalSearch);
  EXPECT_EQ(rig.view().topLine, 700);
  EXPECT_EQ(rig.Row(rig.BottomRow()), status);
  EXPECT_FALSE(rig.pc.CursorVisible());
}

TEST(FindEscTest, EscAtTheQuestionTakesTheTextAndRangeForALaterRepeat) {
  SearchRig rig(SearchDocument{LinesWith(1000, {{100, "needle"}, {250, "pin"}, {600, "needle"}}), {200, 500, 800},
                               0});
  rig.Start();
  rig.MoveTo(210);
  rig.Find("pin", "l");  // local from now on; resumes at 251
  ASSERT_EQ(rig.view().topLine, 240);
  rig.MoveTo(550);
  const std::size_t polls = rig.pc.keys.progressSeen.size();
  rig.Press().Type("f").Type("needle").Enter().Esc();
  rig.HandleKeys();
  EXPECT_EQ(rig.view().topLine, 550);  // the view has not moved, nothing was searched
  EXPECT_EQ(rig.pc.keys.progressSeen.size(), polls);
  EXPECT_EQ(rig.pc.sleeper.delays.size(), 0u);
  EXPECT_EQ(rig.search().searchText, "needle");
  EXPECT_EQ(rig.search().searchFrom, 500);
  EXPECT_EQ(rig.search().searchTo, 799);
  rig.Press().Enter();
  rig.HandleKeys();
  EXPECT_EQ(rig.view().topLine, 590);
}

TEST(FindEscTest, EscDuringTheSearchStopsItWithoutAMessage) {
  SearchRig rig(LinesWith(1000, {{900, "needle"}}));
  rig.Start();
  const std::string status = rig.Row(rig.BottomRow());
  // The poll at line 80 finds no key, the one at 160 an x (thrown away), the one at 240 Esc.
  rig.Press().Type("f").Type("needle").Enter().Type("g").Pause(1).Type("x").Pause(0).Esc();
  rig.HandleKeys();
  EXPECT_EQ(rig.view().topLine, 1);
  EXPECT_EQ(rig.pc.keys.progressSeen, (std::vector<std::string>{"    ", "  8%", " 16%"}));
  EXPECT_EQ(rig.search().searchLine, 240);
  EXPECT_TRUE(rig.pc.sleeper.delays.empty());
  EXPECT_EQ(rig.Row(rig.BottomRow()), status);
  EXPECT_EQ(rig.Row(2), "Line 1");
}

TEST(FindEscTest, AnExtendedKeyWithTheEscCodeDoesNotStopTheSearch) {
  SearchRig rig(LinesWith(1000, {{900, "needle"}}));
  rig.Start();
  rig.Press().Type("f").Type("needle").Enter().Type("g").Pause(1).Extended(27);
  rig.HandleKeys();
  EXPECT_EQ(rig.view().topLine, 890);
}

// --- Repeat ------------------------------------------------------------------

struct RepeatKeyCase {
  const char* name;
  std::uint8_t character;
  std::uint8_t scanCode;
};

class RepeatKeyTest : public ::testing::TestWithParam<RepeatKeyCase> {};

TEST_P(RepeatKeyTest, RepeatsTheLastFind) {
  SearchRig rig(LinesWith(1000, {{100, "needle"}, {400, "needle"}}));
  rig.Start();
  rig.Find("needle", "g");
  rig.Press().Key(GetParam().character, GetParam().scanCode);
  rig.HandleKeys();
  EXPECT_EQ(rig.view().topLine, 390);
}

INSTANTIATE_TEST_SUITE_P(Keys, RepeatKeyTest,
                         ::testing::Values(RepeatKeyCase{"R", 'R', 0x13}, RepeatKeyCase{"LowerR", 'r', 0x13},
                                           RepeatKeyCase{"Enter", 13, 0x1C}, RepeatKeyCase{"CtrlL", kCtrlL, 0x26}),
                         [](const auto& info) { return info.param.name; });

TEST(RepeatTest, ARepeatAfterAMissedRepeatTestsTheSameLinesAgain) {
  SearchRig rig(LinesWith(1000, {{100, "needle"}}));
  rig.Start();
  rig.Find("needle", "g");
  rig.pc.keys.progressSeen.clear();
  rig.Press().Type("r");
  rig.HandleKeys();
  EXPECT_EQ(rig.search().resumeLine, 101);
  const auto firstPolls = rig.pc.keys.progressSeen;
  rig.pc.keys.progressSeen.clear();
  rig.Press().Type("r");
  rig.HandleKeys();
  EXPECT_EQ(rig.search().resumeLine, 101);
  EXPECT_EQ(rig.pc.keys.progressSeen, firstPolls);
  EXPECT_EQ(rig.view().topLine, 90);  // the misses have not moved the view
  EXPECT_EQ(rig.pc.sleeper.delays, (std::vector<unsigned>{1500, 1500}));
}

TEST(RepeatTest, ARepeatKeepsTheRangeOfTheLastFindAfterTheViewMoved) {
  SearchRig rig(SearchDocument{LinesWith(1000, {{250, "needle"}, {300, "needle"}, {600, "needle"}}), {200, 500},
                               0});
  rig.Start();
  rig.MoveTo(220);
  rig.Find("needle", "l");
  ASSERT_EQ(rig.view().topLine, 240);
  rig.MoveTo(700);
  rig.Press().Type("r");
  rig.HandleKeys();
  EXPECT_EQ(rig.view().topLine, 290);
  rig.Press().Type("r");  // 600 lies outside 200..499
  rig.HandleKeys();
  EXPECT_EQ(rig.view().topLine, 290);
  ASSERT_EQ(rig.pc.sleeper.rowsDuringDelays.size(), 1u);
  EXPECT_NE(rig.pc.sleeper.rowsDuringDelays[0].find("- Repeat (local) search unsuccessful -"), std::string::npos);
}

TEST(RepeatTest, ALocalRepeatNeverTestsLinesBeforeItsSection) {
  // A hit at 100 leaves the repeat to resume at 101; the later local find of
  // 500..1000 misses; its repeat must not find the needle at 300, outside it.
  SearchRig rig(SearchDocument{LinesWith(1000, {{100, "needle"}, {300, "needle"}}), {200, 500}, 0});
  rig.Start();
  rig.Find("needle", "g");
  rig.MoveTo(600);
  rig.Find("needle", "l");
  rig.Press().Type("r");
  rig.HandleKeys();
  EXPECT_EQ(rig.view().topLine, 600);
  ASSERT_EQ(rig.pc.sleeper.rowsDuringDelays.size(), 2u);
  EXPECT_NE(rig.pc.sleeper.rowsDuringDelays[1].find("- Repeat (local) search unsuccessful -"), std::string::npos);
}

TEST(RepeatTest, TheFirstLineOfARepeatIsNotAPoll) {
  // The repeat resumes at line 160, a multiple of 80: the key waiting there is
  // not looked at, so the Esc typed ahead only stops the search at line 240.
  SearchRig rig(LinesWith(1000, {{159, "needle"}, {900, "needle"}}));
  rig.Start();
  rig.Find("needle", "g");
  rig.pc.keys.progressSeen.clear();
  rig.Press().Type("r").Esc();
  rig.HandleKeys();
  EXPECT_EQ(rig.search().searchLine, 240);
  EXPECT_EQ(rig.view().topLine, 149);
}

// --- The messages of a miss --------------------------------------------------

struct MissCase {
  const char* name;
  bool repeat;
  const char* range;  // the answer to the G/L question
  std::string message;
};

class MissMessageTest : public ::testing::TestWithParam<MissCase> {};

TEST_P(MissMessageTest, ShowsItsMessageForOneAndAHalfSeconds) {
  const MissCase& c = GetParam();
  SearchRig rig(SearchDocument{LinesWith(300, {{50, "needle"}}), {40, 200}, 0});
  rig.Start();
  if (c.repeat) {
    rig.Find("needle", c.range);
    rig.Press().Type("r");
    rig.HandleKeys();
  } else {
    rig.Find("absent", c.range);
  }
  ASSERT_EQ(rig.pc.sleeper.delays, std::vector<unsigned>{1500});
  // Centred between columns 1 and 80, yellow on black, the rest of the row blank.
  const std::string& row = rig.pc.sleeper.rowsDuringDelays[0];
  const std::size_t at = (80 - c.message.size()) / 2;
  EXPECT_EQ(row, std::string(at, ' ') + c.message + std::string(80 - at - c.message.size(), ' '));
  const auto& attrs = rig.pc.sleeper.attrsDuringDelays[0];
  for (std::size_t i = 0; i < c.message.size(); ++i) EXPECT_EQ(attrs[at + i], 0x0E) << "column " << at + i + 1;
  EXPECT_EQ(attrs[0], rig.colours().text);
  // Afterwards the status rows are back as they are drawn.
  const std::string after = rig.pc.RowText(rig.BottomRow());
  rig.viewer.display().DrawStatusLines();
  EXPECT_EQ(after, rig.pc.RowText(rig.BottomRow()));
}

INSTANTIATE_TEST_SUITE_P(
    Messages, MissMessageTest,
    ::testing::Values(MissCase{"Global", false, "g", "- Global search unsuccessful -"},
                      MissCase{"Local", false, "l", "- Local search unsuccessful -"},
                      MissCase{"RepeatGlobal", true, "g", "- Repeat (global) search unsuccessful -"},
                      MissCase{"RepeatLocal", true, "l", "- Repeat (local) search unsuccessful -"}),
    [](const auto& info) { return info.param.name; });

// --- The marked block -------------------------------------------------------

// The bookmark jump leaves the block behind the view; a find brings it up to
// date before it searches, and the page must show that block even when the
// find misses, since it is the block that print and send to file take.
TEST(FindBlockTest, AMissAfterTheBookmarkJumpShowsTheBlockBroughtUpToDate) {
  SearchRig rig(LinesWith(100, {}));
  rig.Start();
  // Marking from the bottom line 23, the page down (block 23..45), the
  // bookmark there, back to the top (23..23), then the jump: lines 23..45 on
  // the page, only line 23 marked.
  rig.Press().Type("b").Extended(scan::PgDn).Type("s").Extended(scan::Home).Key(0x13, 0x1F);
  rig.HandleKeys();
  ASSERT_TRUE(rig.view().marking);
  ASSERT_EQ(rig.view().topLine, 23);
  ASSERT_EQ(rig.view().blockLast, 23);
  rig.Find("no such text", "g");
  EXPECT_EQ(rig.view().blockFirst, 23);
  EXPECT_EQ(rig.view().blockLast, 45);
  for (std::uint8_t row = 2; row <= 24; ++row) {
    EXPECT_EQ(rig.pc.AttrAt(10, row), rig.colours().block) << "row " << int(row) << ", line " << row + 21;
  }
}

}  // namespace
