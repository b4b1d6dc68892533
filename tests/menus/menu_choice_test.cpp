// What the menu's keys lead to: Enter to a section, C back to the page,
// Q and the quit box out of the program; the menu at start-up; the picture
// menu; entries that name no section.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/menu_fixture.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;

// Attributes expected on screen, kNormal for the menu's box and entries and kBar for the selected
// entry. PictureMenu writes the same 0x1F and 0x30 into its header, so the two places must change
// together.
constexpr std::uint8_t kNormal = 0x1F, kBar = 0x30;

// An empty key script tells the two outcomes apart: a menu that comes up asks for a key and Start
// ends in ScriptExhausted, while with 0 or 1 entries Start returns with the page drawn.
TEST(StartUp, OpensTheMenuWithTwoEntriesOrMore) {
  struct Case {
    int entries;
    bool menu;  // the menu comes first
  };
  for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}}) {
    TestDocument doc = MenuDocument(c.entries);
    ViewerRig rig(doc);
    if (c.menu) {
      EXPECT_THROW(rig.Start(), ScriptExhausted) << c.entries;
      EXPECT_EQ(rig.pc.RowText(25).substr(3, 74), " Select with arrow keys, Enter to accept, <C>ancel, Escape or \"Q\" to quit ");
    } else {
      rig.Start();
      EXPECT_EQ(rig.Row(2), "Line 1") << c.entries;
      EXPECT_EQ(rig.Row(25).substr(0, 3), " L:") << c.entries;
    }
  }
}

TEST(Choice, EnterShowsTheSectionAndTheMenuReopensOnIt) {
  TestDocument doc = MenuDocument(8, 9);
  ViewerRig rig(doc);
  rig.Press().Extended(scan::Down).Extended(scan::Down).Enter();
  rig.Start();
  EXPECT_EQ(rig.run().menuSelection, 3);
  EXPECT_EQ(rig.view().topLine, 12);
  EXPECT_EQ(rig.view().linesAbove, 11);
  EXPECT_EQ(rig.Row(2), "Line 12");
  EXPECT_NE(rig.pc.RowText(1).find("\x15-Part 03.."), std::string::npos) << rig.pc.RowText(1);
  EXPECT_FALSE(rig.pc.CursorVisible());

  // No key follows the m, so the exception leaves the reopened menu on the screen, where the bar's
  // colour shows which entry it stands on.
  rig.Press().Type("m");
  EXPECT_THROW(rig.HandleKeys(), ScriptExhausted);
  EXPECT_EQ(TextInAttr(rig, kBar), EntryName(3, 9));
}

TEST(Choice, CancelLeavesThePageAsItWas) {
  TestDocument doc = MenuDocument(8, 9);
  ViewerRig rig(doc);
  rig.Press().Type("c");
  rig.Start();
  EXPECT_EQ(rig.view().topLine, 1);
  EXPECT_EQ(rig.Row(2), "Line 1");
  EXPECT_EQ(rig.state().menus.exitKey, 27);

  rig.MoveTo(50);
  rig.view().hOffset = 3;
  rig.Press().Type("M").Extended(scan::End).Type("C");  // upper case alike; the bar moved
  ASSERT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.view().topLine, 50);
  EXPECT_EQ(rig.view().hOffset, 3);
  EXPECT_EQ(rig.Row(2), "\xAE 50");  // the cut mark, then "Line 50" from its fourth column
  EXPECT_EQ(rig.run().menuSelection, 8);

  // Enter keeps the offset too.
  rig.Press().Esc().Enter();
  ASSERT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.view().topLine, 37);
  EXPECT_EQ(rig.view().hOffset, 3);
  EXPECT_EQ(rig.state().menus.exitKey, 0);
}

// With a single entry m is handled but changes nothing, and Esc goes to the main loop's question
// on row 25 instead of the menu. That question finds no scripted answer, hence the exception.
TEST(Choice, EscAndMOpenTheMenuOnlyWithTwoEntries) {
  TestDocument doc = MenuDocument(1);
  ViewerRig rig(doc);
  rig.Start();
  rig.Press().Type("m");
  ASSERT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.Row(2), "Line 1");
  rig.Press().Esc();
  EXPECT_THROW(rig.HandleKeys(), ScriptExhausted);
  EXPECT_NE(rig.pc.RowText(25).find("Quit? (Y/N)"), std::string::npos) << "the main loop's own prompt";
}

TEST(Choice, F10OpensTheMenu) {
  TestDocument doc = MenuDocument(8, 9);
  ViewerRig rig(doc);
  rig.Press().Type("c");
  rig.Start();
  rig.Press().Extended(scan::F10).Extended(scan::Down).Enter();
  ASSERT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.view().topLine, 7);
}

// Q in the menu ends the program without the quit box: no Y is scripted, and the exit code is
// still 0. Each letter gets its own rig because the first run has ended its program.
TEST(Quit, QEndsAtOnceInEitherCase) {
  for (const char* q : {"q", "Q"}) {
    TestDocument doc = MenuDocument(8, 9);
    ViewerRig rig(doc);
    rig.Press().Type(q);
    EXPECT_EXIT_CODE(0, rig.Start());
    EXPECT_TRUE(rig.pc.CursorVisible()) << "the screen was given back";
    EXPECT_EQ(rig.pc.process.exitCode(), 0);
  }
}

// The menu tells a scan code from a typed letter here, unlike the quit box, where the same PgDn
// and 59h codes do quit (see QuitAnswers). The final c closes the menu so that Start can return.
TEST(Quit, ExtendedKeysInTheMenuNeverQuit) {
  TestDocument doc = MenuDocument(8, 9);
  ViewerRig rig(doc);
  // PgDn's scan code reads as Q, Shift-F6's as Y, Alt-Q's (10h) as nothing.
  rig.Press().Extended(scan::PgDn).Extended(0x59).Extended(0x10).Type("c");
  rig.Start();
  EXPECT_FALSE(rig.pc.process.exitCode().has_value());
  EXPECT_EQ(rig.Row(2), "Line 1");
}

struct QuitBoxCase {
  const char* name;
  int headings;        // heading lines of the document
  std::uint8_t r;      // the box's middle: screenRows div 2, less 1 below three headings
};

class QuitBoxes : public ::testing::TestWithParam<QuitBoxCase> {};

// Esc in the menu opens the box, and the missing answer leaves it on the screen. It covers columns
// 21 to 61 and seven rows, r - 1 to r + 5, with the question on r + 2: for r = 12, rows 11 to 17
// and the question on 14.
TEST_P(QuitBoxes, DrawnAtItsPlace) {
  const QuitBoxCase& c = GetParam();
  TestDocument doc = MenuDocument(8, 9);
  doc.header().headingCount = static_cast<std::uint8_t>(c.headings);
  // Headings count from 1, so slot 0 stays untouched.
  for (int t = 1; t <= c.headings; ++t) doc.header().heading[t] = PString<40>("Heading");
  ViewerRig rig(doc);
  rig.Press().Esc();
  EXPECT_THROW(rig.Start(), ScriptExhausted);
  const std::uint8_t top = c.r - 1, bottom = c.r + 5;
  EXPECT_EQ(rig.pc.RowText(top).substr(20, 41), "\xC9" + std::string(39, '\xCD') + "\xBB");
  EXPECT_EQ(rig.pc.RowText(bottom).substr(20, 41), "\xC8" + std::string(39, '\xCD') + "\xBC");
  for (std::uint8_t row = top + 1; row < bottom; ++row) {
    // 13 blanks, 12 characters and 14 blanks fill the 39 cells between the borders, which puts the
    // question at column 35.
    const std::string inside = row == c.r + 2 ? std::string(13, ' ') + "Quit ? (Y/N)" + std::string(14, ' ')
                                              : std::string(39, ' ');
    EXPECT_EQ(rig.pc.RowText(row).substr(20, 41), "\xBA" + inside + "\xBA") << "row " << int(row);
  }
  EXPECT_TRUE(AllAttrs(rig, 21, top, 41, kNormal));
  EXPECT_TRUE(AllAttrs(rig, 21, c.r + 2, 41, kNormal));
  // With three headings this is row 10, where the box's top would stand if the lower position for
  // fewer headings were used by mistake.
  EXPECT_EQ(rig.pc.RowText(top - 1).substr(20, 41).find('\xC9'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Headings, QuitBoxes,
                         ::testing::Values(QuitBoxCase{"ThreeHeadings", 3, 12}, QuitBoxCase{"TwoHeadings", 2, 11},
                                           QuitBoxCase{"NoHeadings", 0, 11}),
                         [](const auto& info) { return std::string(info.param.name); });

// When extended is set, code is a scan code; otherwise it is the character itself.
struct AnswerCase {
  const char* name;
  bool extended;
  std::uint8_t code;
  bool quits;
};

class QuitAnswers : public ::testing::TestWithParam<AnswerCase> {};

// Down before Esc sets the bar on entry 2, away from its starting place. If the box passed its Up
// on to the menu, the bar would be back on entry 1 and the later checks would fail.
TEST_P(QuitAnswers, QuitOrBackToTheMenu) {
  const AnswerCase& c = GetParam();
  TestDocument doc = MenuDocument(8, 9);
  ViewerRig rig(doc);
  rig.Press().Extended(scan::Down).Esc().Type("x").Extended(scan::Up);  // ignored in the box
  if (c.extended) {
    rig.Press().Extended(c.code);
  } else {
    rig.Press().Key(c.code, 0);
  }
  if (c.quits) {
    EXPECT_EXIT_CODE(0, rig.Start());
    EXPECT_TRUE(rig.pc.CursorVisible());
    return;
  }
  EXPECT_THROW(rig.Start(), ScriptExhausted);
  // The box is gone, the menu drawn again with the bar where it was.
  for (std::uint8_t row = 1; row <= 25; ++row) EXPECT_EQ(rig.pc.RowText(row).find("Quit"), std::string::npos);
  // Without headings the box's top border lies on row 10, just above the first entry, so redrawing
  // the entries alone would not remove it.
  EXPECT_EQ(rig.pc.RowText(10).substr(20, 41), std::string(41, ' '));
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(Cells(rig, 37, static_cast<std::uint8_t>(10 + n), 9), EntryName(n, 9));
  EXPECT_EQ(TextInAttr(rig, kBar), EntryName(2, 9));
  EXPECT_EQ(rig.pc.RowText(25).substr(3, 7), " Select");
  // The exception has already left Start, so the menu's key loop is called directly to show that
  // it still accepts entry 2.
  rig.Press().Enter();
  rig.viewer.menus().menu.SelectMenuEntry();
  EXPECT_EQ(rig.run().menuSelection, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, QuitAnswers,
    ::testing::Values(AnswerCase{"Y", false, 'y', true}, AnswerCase{"UpperY", false, 'Y', true},
                      AnswerCase{"Q", false, 'q', true}, AnswerCase{"PgDnReadsAsQ", true, scan::PgDn, true},
                      AnswerCase{"ShiftF6ReadsAsY", true, 0x59, true}, AnswerCase{"N", false, 'n', false},
                      AnswerCase{"Esc", false, 27, false}, AnswerCase{"AltF7ReadsAsN", true, 0x6E, false}),
    [](const auto& info) { return std::string(info.param.name); });

// An entry past the sections has no line to go to: the page stays as it was.
TEST(MoreEntriesThanSections, AnEntryWithoutASectionLeavesThePage) {
  TestDocument doc(NumberedLines(100));
  doc.SetSections({2, 30, 60});
  doc.SetMenu({"One", "Two", "Three", "Four", "Five"});
  ViewerRig rig(doc);
  // End selects entry 5, but there are just three sections. The selection is kept although the
  // page does not move.
  rig.Press().Extended(scan::End).Enter();
  rig.Start();
  EXPECT_EQ(rig.view().topLine, 1);
  EXPECT_EQ(rig.Row(2), "Line 1");
  EXPECT_EQ(rig.run().menuSelection, 5);

  rig.MoveTo(40);
  rig.Press().Type("m").Enter();  // still on entry 5
  ASSERT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.view().topLine, 40);
  rig.Press().Type("m").Extended(scan::Home).Extended(scan::Down).Extended(scan::Down).Enter();
  ASSERT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.view().topLine, 60);
}

// The picture lines after the text form the menu screen; no frame, banner or prompt.
TEST(PictureMenu, DrawnFromThePictureLines) {
  std::vector<std::string> lines = NumberedLines(60);
  // At least 83 characters each, so every picture line is also wider than the screen and has to be
  // cut at column 80.
  for (int i = 1; i <= 30; ++i) lines.push_back("Picture row " + std::to_string(i) + std::string(70, '*'));
  TestDocument doc(lines);
  std::vector<TestDocument::MenuSection> sections;
  for (int n = 1; n <= 8; ++n) sections.push_back({static_cast<std::uint16_t>(5 * n - 3), EntryName(n, 9)});
  doc.SetMenuSections(sections);
  doc.header().lineCount = 60;
  doc.header().menuPicture = 1;
  doc.header().pictureLines = 30;  // more than the screen has rows
  doc.header().headingCount = 1;
  doc.header().heading[1] = PString<40>("Not shown");
  doc.header().menuBoxColour = 0x1F;
  doc.header().menuBarColour = 0x30;
  ViewerRig rig(doc);
  rig.Press().Type("c");
  rig.Start();
  rig.MoveTo(10);
  // The page's offset must not shift the picture: the rows below are expected from their first
  // character, and the offset must still be 5 afterwards.
  rig.view().hOffset = 5;
  rig.Press().Type("m");
  EXPECT_THROW(rig.HandleKeys(), ScriptExhausted);

  for (std::uint8_t row = 1; row <= 25; ++row) {
    std::string expected = ("Picture row " + std::to_string(row) + std::string(70, '*')).substr(0, 80);
    // The entries overwrite the picture from column 37 on rows 11 to 18, and the picture stays
    // visible around them.
    if (row >= 11 && row <= 18) expected.replace(36, 9, EntryName(row - 10, 9));
    EXPECT_EQ(rig.pc.RowText(row).substr(0, 79), expected.substr(0, 79)) << "row " << int(row);
  }
  EXPECT_EQ(TextInAttr(rig, kBar), EntryName(1, 9));
  EXPECT_TRUE(AllAttrs(rig, 37, 12, 9, kNormal));
  EXPECT_EQ(rig.view().hOffset, 5);

  rig.Press().Type("c");
  rig.viewer.menus().menu.SelectMenuEntry();
  EXPECT_FALSE(rig.run().drawPastEnd);
  // Past the text the page shows blank rows again.
  rig.viewer.display().DrawLine(61, 5);
  EXPECT_EQ(rig.Row(5), "");
}

}  // namespace
