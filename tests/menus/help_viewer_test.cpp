// The help screen on the modelled PC with real HELP.DOC files: frame, title
// and footer, labels in yellow, 25 and 50 rows, long lines, an empty and a
// missing file, and the page afterwards.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "menus/help_text.h"
#include "tests/support/case_names.h"
#include "tests/support/menu_fixture.h"

namespace {

using case_names::PrintTo;

constexpr std::uint8_t kText = 0x1F, kLabel = 0x1E;  // white and yellow on blue

// A directory of the test's own that holds its HELP.DOC.
class HelpScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("viewer-menus-help-" + std::to_string(getpid()) + "-" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Write(const std::string& bytes) {
    const std::filesystem::path file = dir_ / "HELP.DOC";
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }
  // A viewer on the page of a 100-line document whose HELP.DOC holds bytes.
  void StartWith(ViewerRig& rig, const std::string& bytes) {
    const std::string path = Write(bytes);
    rig.Start();
    rig.run().helpPath = String255(path);
    rig.run().helpFound = true;
  }
  // Shows the help through the main loop's key and stops at its wait for a key.
  void Help(ViewerRig& rig, bool f1 = false) {
    if (f1) {
      rig.Press().Extended(scan::F1);
    } else {
      rig.Press().Type("h");
    }
    EXPECT_THROW(rig.HandleKeys(), ScriptExhausted);
  }

  std::filesystem::path dir_;
  TestDocument doc_{NumberedLines(100)};
};

std::string Framed(const std::string& inside) {
  std::string row = "\xB3" + inside;
  row.resize(79, ' ');
  return row + "\xB3";
}

TEST_F(HelpScreen, FrameTitleFooterAndLabels) {
  ViewerRig rig(doc_);
  StartWith(rig, "Keys: what they do\r\nNo colon on this line\r\nA:b:c\r\n");
  Help(rig);
  EXPECT_EQ(rig.pc.RowText(1), "\xDA" + std::string(36, '\xC4') + " Help " + std::string(36, '\xC4') + "\xBF");
  EXPECT_TRUE(AllAttrs(rig, 38, 1, 6, kLabel));
  EXPECT_TRUE(AllAttrs(rig, 1, 1, 37, kText));
  EXPECT_EQ(rig.pc.RowText(2), Framed(""));
  EXPECT_EQ(rig.pc.RowText(3), Framed("Keys: what they do"));
  EXPECT_TRUE(AllAttrs(rig, 2, 3, 5, kLabel)) << "\"Keys:\" in yellow";
  EXPECT_TRUE(AllAttrs(rig, 7, 3, 13, kText)) << "the rest right behind it";
  EXPECT_EQ(rig.pc.RowText(4), Framed("No colon on this line"));
  EXPECT_TRUE(AllAttrs(rig, 2, 4, 21, kText));
  EXPECT_EQ(rig.pc.RowText(5), Framed("A:b:c"));
  EXPECT_TRUE(AllAttrs(rig, 2, 5, 2, kLabel));
  EXPECT_TRUE(AllAttrs(rig, 4, 5, 3, kText));
  for (std::uint8_t row = 6; row <= 24; ++row) EXPECT_EQ(rig.pc.RowText(row), Framed("")) << int(row);
  EXPECT_EQ(rig.pc.RowText(25),
            "\xC0" + std::string(31, '\xC4') + " Press any key " + std::string(32, '\xC4') + "\xD9");
  EXPECT_TRUE(AllAttrs(rig, 33, 25, 15, kLabel));
  EXPECT_FALSE(rig.pc.CursorVisible());
}

TEST_F(HelpScreen, AnyKeyBringsThePageBack) {
  ViewerRig rig(doc_);
  StartWith(rig, "Keys: what they do\r\n");
  rig.MoveTo(30);
  rig.viewer.display().DrawPage();
  rig.Press().Type("h").Extended(scan::PgDn);  // the PgDn only closes the help
  ASSERT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.view().topLine, 30);
  EXPECT_EQ(rig.Row(2), "Line 30");
  EXPECT_EQ(rig.Row(24), "Line 52");
  EXPECT_EQ(rig.Row(25).substr(0, 8), " L:   52");
  EXPECT_EQ(rig.pc.RowText(1).substr(0, 4), "Test");
}

struct RowsCase {
  const char* name;
  std::uint8_t rows;   // screen rows
  int shown;           // help lines on the screen: rows - 4
};

class HelpRows : public HelpScreen, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(HelpRows, AtMostScreenRowsLessFourLines) {
  const RowsCase& c = GetParam();
  std::string bytes;
  for (int i = 1; i <= 60; ++i) bytes += "Line " + std::to_string(i) + ": text\r\n";
  ViewerRig rig(doc_, {.adapter = AdapterModel::VgaColour, .initialMode = 3, .rows = c.rows});
  StartWith(rig, bytes);
  Help(rig, /*f1=*/true);
  ASSERT_EQ(rig.run().screenRows, c.rows);
  for (int i = 1; i <= c.shown; ++i) {
    EXPECT_EQ(rig.pc.RowText(static_cast<std::uint8_t>(i + 2)), Framed("Line " + std::to_string(i) + ": text"));
  }
  EXPECT_EQ(rig.pc.RowText(static_cast<std::uint8_t>(c.rows - 1)), Framed("")) << "the row above the footer";
  for (std::uint8_t row = 1; row <= c.rows; ++row) {
    EXPECT_EQ(rig.pc.RowText(row).find("Line " + std::to_string(c.shown + 1) + ":"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, HelpRows,
                         ::testing::Values(RowsCase{"TwentyFive", 25, 21}, RowsCase{"Fifty", 50, 46}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelpScreen, LongLinesRunOnIntoTheNextRow) {
  std::string longLine;
  for (int i = 0; i < 100; ++i) longLine += static_cast<char>('A' + i % 26);
  ViewerRig rig(doc_);
  StartWith(rig, longLine + "\r\nNext\r\n");
  Help(rig);
  // Columns 2 to 80 hold the first 79 characters (over the right frame) ...
  EXPECT_EQ(rig.pc.RowText(3).substr(1), longLine.substr(0, 79));
  // ... the 80th stands in column 1 of the next row, where the next line is written from column 2.
  EXPECT_EQ(rig.pc.CharAt(1, 4), static_cast<std::uint8_t>(longLine[79]));
  EXPECT_EQ(rig.pc.RowText(4).substr(1, 5), "Next" + std::string(1, longLine[84]));
}

TEST_F(HelpScreen, Only255CharactersOfALineAndTheRestSkipped) {
  ViewerRig rig(doc_);
  StartWith(rig, std::string(255, 'a') + std::string(40, 'Z') + "\r\nb\r\nc\r\nd\r\n");
  Help(rig);
  // 79 + 80 + 80 + 16 cells from (2, 3): the last 14 of them stay right of "d" on row 6.
  EXPECT_EQ(rig.pc.RowText(6).substr(0, 16), "a" + std::string("d") + std::string(14, 'a'));
  for (std::uint8_t row = 1; row <= 25; ++row) EXPECT_EQ(rig.pc.RowText(row).find('Z'), std::string::npos);
}

// A label that runs on over several rows: the text after it follows the
// colon in the next cell, in the normal help colour, wherever that falls.
struct LongLabelCase {
  const char* name;
  std::size_t labelLength;  // characters of the label, its colon included
  friend void PrintTo(const LongLabelCase& c, std::ostream* os) { *os << c.name; }
};

class HelpLongLabel : public HelpScreen, public ::testing::WithParamInterface<LongLabelCase> {};

TEST_P(HelpLongLabel, TheTextFollowsTheColon) {
  const std::size_t p = GetParam().labelLength;
  const std::string line = std::string(p - 1, 'L') + ":" + std::string(255 - p, 't');
  ViewerRig rig(doc_);
  StartWith(rig, line + "\r\n");
  Help(rig);
  // Cell k of the line (from 0) stands k cells after (2, 3), rows running on.
  for (std::size_t k = p - 2; k < line.size(); ++k) {
    const auto column = static_cast<std::uint8_t>((1 + k) % 80 + 1);
    const auto row = static_cast<std::uint8_t>(3 + (1 + k) / 80);
    EXPECT_EQ(rig.pc.CharAt(column, row), static_cast<std::uint8_t>(line[k])) << "character " << k + 1;
    EXPECT_EQ(rig.pc.AttrAt(column, row), k < p ? kLabel : kText) << "character " << k + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Lengths, HelpLongLabel,
                         ::testing::Values(LongLabelCase{"EndsInRowFour", 100}, LongLabelCase{"EndsAtCell255", 253},
                                           LongLabelCase{"TextAtCell256", 254}, LongLabelCase{"ColonLast", 255}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelpScreen, TabIsShownAsItsSymbolAndTheEndByteEndsTheFile) {
  ViewerRig rig(doc_);
  StartWith(rig, "Tab:\tafter\r\nlast line without ending\x1Anot shown");
  Help(rig);
  EXPECT_EQ(rig.pc.CharAt(6, 3), 9);
  EXPECT_EQ(rig.pc.RowText(4), Framed("last line without ending"));
  EXPECT_EQ(rig.pc.RowText(5), Framed(""));
}

TEST_F(HelpScreen, EmptyFileGivesTheFrameTitleAndFooterOnly) {
  ViewerRig rig(doc_);
  StartWith(rig, "");
  Help(rig);
  EXPECT_NE(rig.pc.RowText(1).find(" Help "), std::string::npos);
  for (std::uint8_t row = 2; row <= 24; ++row) EXPECT_EQ(rig.pc.RowText(row), Framed("")) << int(row);
  EXPECT_NE(rig.pc.RowText(25).find(" Press any key "), std::string::npos);
}

TEST_F(HelpScreen, MonochromeColours) {
  ViewerRig rig(doc_, {.adapter = AdapterModel::Mda, .initialMode = 7});
  StartWith(rig, "Keys: text\r\n");
  Help(rig);
  EXPECT_TRUE(AllAttrs(rig, 2, 3, 5, 0x0E));
  EXPECT_TRUE(AllAttrs(rig, 7, 3, 5, 0x07));
  EXPECT_EQ(rig.pc.AttrAt(40, 10), 0x07);
}

// Not found at start-up, or gone since: a message on the bottom row over the page.
TEST_F(HelpScreen, MissingFileGivesTheMessage) {
  for (bool foundAtStart : {false, true}) {
    ViewerRig rig(doc_);
    rig.Start();
    rig.run().helpFound = foundAtStart;
    rig.run().helpPath = foundAtStart ? String255((dir_ / "gone" / "HELP.DOC").string()) : String255();
    Help(rig);
    EXPECT_EQ(rig.pc.RowText(25).substr(0, 41), "  Cannot find HELP.DOC.  Press any key.  ") << foundAtStart;
    EXPECT_TRUE(AllAttrs(rig, 1, 25, 41, rig.run().colours.message));
    EXPECT_EQ(rig.Row(2), "Line 1") << "the page stays";
  }
}

TEST_F(HelpScreen, MissingFileMessageGoesAfterAKey) {
  ViewerRig rig(doc_);
  rig.Start();
  rig.run().helpFound = false;
  rig.Press().Type("h").Type("x");
  ASSERT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.Row(25).substr(0, 3), " L:");
}

// A file that opens but whose reading fails part way: the lines read before
// the failure stay (the line under way is lost), then the footer and the
// wait, as for a whole file; never the message of a missing file.
TEST_F(HelpScreen, AReadFailurePartWayKeepsTheLinesReadSoFar) {
  const std::string firstTwo = "One: first\r\nTwo: second\r\n";
  ViewerRig rig(doc_);
  StartWith(rig, firstTwo + "Three: third\r\nFour: fourth\r\n");
  rig.pc.files.readFailsAfter = firstTwo.size() + 4;  // "Thre" of the third line
  Help(rig);
  EXPECT_EQ(rig.pc.RowText(3), Framed("One: first"));
  EXPECT_EQ(rig.pc.RowText(4), Framed("Two: second"));
  for (std::uint8_t row = 5; row <= 24; ++row) EXPECT_EQ(rig.pc.RowText(row), Framed("")) << int(row);
  EXPECT_NE(rig.pc.RowText(25).find(" Press any key "), std::string::npos) << rig.pc.RowText(25);
  EXPECT_NE(rig.pc.RowText(1).find(" Help "), std::string::npos);
}

// On the host: /proc/self/mem is a regular file that opens and whose first
// read fails. The framed screen with its title and footer, and nothing read.
TEST_F(HelpScreen, AFileThatOpensButCannotBeReadGivesTheEmptyHelpScreen) {
  ViewerRig rig(doc_);
  rig.Start();
  rig.run().helpFound = true;
  rig.run().helpPath = String255("/proc/self/mem");
  Help(rig);
  EXPECT_NE(rig.pc.RowText(1).find(" Help "), std::string::npos) << rig.pc.RowText(1);
  for (std::uint8_t row = 2; row <= 24; ++row) EXPECT_EQ(rig.pc.RowText(row), Framed("")) << int(row);
  EXPECT_NE(rig.pc.RowText(25).find(" Press any key "), std::string::npos) << rig.pc.RowText(25);
}

// Only the start of the file is read: a file of many lines is read no
// further than the screen's lines need, and a file without line ends no
// further than the bound. Reads past the bound would fail here, and a
// failure would lose the line under way.
TEST_F(HelpScreen, OnlyTheStartOfALargeFileIsRead) {
  std::string manyLines;
  while (manyLines.size() < 3 * kHelpReadMost) manyLines += "Key: what it does, and a little more\r\n";
  {
    ViewerRig rig(doc_);
    StartWith(rig, manyLines);
    rig.pc.files.readFailsAfter = kHelpReadMost;
    Help(rig);
    EXPECT_EQ(rig.pc.RowText(23), Framed("Key: what it does, and a little more"));
    EXPECT_LT(rig.pc.files.bytesRead, manyLines.size() / 100) << "21 short lines want a few kilobytes";
  }
  ViewerRig rig(doc_);
  StartWith(rig, std::string(3 * kHelpReadMost, 'x'));
  rig.pc.files.readFailsAfter = kHelpReadMost;
  Help(rig);
  EXPECT_EQ(rig.pc.RowText(3).substr(1), std::string(79, 'x')) << "the one line, cut at the bound";
  EXPECT_LE(rig.pc.files.bytesRead, kHelpReadMost);
}

// Opened on 25 rows, the terminal grows to 50: the further lines are read then.
TEST_F(HelpScreen, ATallerScreenShowsTheFurtherLines) {
  std::string bytes;
  for (int i = 1; i <= 60; ++i) bytes += "Line " + std::to_string(i) + ": text\r\n";
  ViewerRig rig(doc_, {.adapter = AdapterModel::VgaColour, .initialMode = 3, .rows = 25});
  StartWith(rig, bytes);
  bool grown = false;
  rig.Press().Type("h").SetRefill([&](ScriptedKeyboard& keys) {
    if (grown) return;
    grown = true;
    ASSERT_TRUE(rig.pc.pc.FitTextRows(50));
    keys.Pause(1);  // the help waits on past the resize
  });
  EXPECT_THROW(rig.HandleKeys(), ScriptExhausted);
  ASSERT_TRUE(grown);
  ASSERT_EQ(rig.run().screenRows, 50);
  EXPECT_EQ(rig.pc.RowText(48), Framed("Line 46: text"));
  EXPECT_EQ(rig.pc.RowText(49), Framed(""));
}

// Found at start-up beside the program, shown by H.
TEST_F(HelpScreen, FoundAtStartUp) {
  const std::string path = Write("Start: found beside the program\r\n");
  ViewerRig rig(doc_);
  rig.pc.process.SetProgramDirectory(dir_.string());
  rig.Start();
  ASSERT_TRUE(rig.run().helpFound) << "a HELP.DOC in the current directory or on PATH would win";
  EXPECT_EQ(std::filesystem::path(rig.run().helpPath.str()), std::filesystem::path(path));
  Help(rig);
  EXPECT_EQ(rig.pc.RowText(3), Framed("Start: found beside the program"));
}

}  // namespace

namespace {

TEST_F(HelpScreen, AWheelStepClosesTheHelpAndTheStepIsNotAlsoAMove) {
  ViewerRig rig(doc_);
  StartWith(rig, "Keys: what they do\r\n");
  rig.Press().Type("h").WheelUp().WheelDown(1);
  ASSERT_TRUE(rig.HandleKeys());
  // The first step closed the help; only the second moved the page.
  EXPECT_EQ(rig.view().topLine, 2);
  EXPECT_EQ(rig.Row(2), "Line 2");
  EXPECT_EQ(rig.Row(25).substr(0, 3), " L:");
}

}  // namespace
