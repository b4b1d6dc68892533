// The page display: the title and status rows to the column, the position
// indicator, and how one document line is laid out on its row.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docstore/phrase_table.h"
#include "tests/support/viewer_rig.h"
#include "viewer/line_layout.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;  // cases print as their names

const std::string kArrows = "\x18/\x19, ";

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

struct BarsCase {
  const char* name;
  int menuEntries;          // 0: no menu
  bool help;                // HELP.DOC found
  std::uint8_t outputLevel;
  std::string title;        // the 80 columns of row 1
  std::string status;       // the 80 columns of the status row
};

class Bars : public ::testing::TestWithParam<BarsCase> {};

TEST_P(Bars, TitleAndStatusRowsToTheColumn) {
  const BarsCase& c = GetParam();
  TestDocument doc(NumberedLines(100));
  doc.SetTitle("Magazine Index");
  if (c.menuEntries > 0) {
    std::vector<TestDocument::MenuSection> sections;
    for (int i = 0; i < c.menuEntries; ++i)
      sections.push_back({static_cast<std::uint16_t>(1 + i * 10), i == 0 ? "Articles" : "Part " + std::to_string(i + 1)});
    doc.SetMenuSections(sections);
  }
  doc.header().outputLevel = c.outputLevel;
  ViewerRig rig(doc);
  if (c.menuEntries > 1) rig.Press().Type("c");  // leaves the menu of start-up
  rig.Start();
  rig.run().helpFound = c.help;
  rig.viewer.display().DrawStatusLines();
  EXPECT_EQ(rig.pc.RowText(1), c.title);
  EXPECT_EQ(rig.pc.RowText(25), c.status);
  for (std::uint8_t col = 1; col <= 80; ++col) {
    EXPECT_EQ(rig.pc.AttrAt(col, 1), 0x70);
    EXPECT_EQ(rig.pc.AttrAt(col, 25), 0x70);
  }
}

const std::string kStatusStart = " L:   23  23% " + kArrows + "PgUp/Dn,Hm,End, <F>ind, <R>epeat, ";

INSTANTIATE_TEST_SUITE_P(
    Layouts, Bars,
    ::testing::Values(
        BarsCase{"NoMenuNoOutput", 0, false, 0, "Magazine Index" + Blanks(50) + " <H>elp, <I>nfo ",
                 kStatusStart + Blanks(19) + " <Q>uit "},
        BarsCase{"NoMenuPrint", 0, true, 1, "Magazine Index" + Blanks(50) + " <H>elp, <I>nfo ",
                 kStatusStart + "<P>rint, " + Blanks(10) + " <Q>uit "},
        // Eight entries with help: the hints in 61..80, the section name
        // centred between 17 and 60.
        BarsCase{"MenuWithHelp", 8, true, 2,
                 "Magazine Index" + Blanks(19) + "\x15-Articles" + Blanks(17) + " F1, <M>enu, <I>nfo ",
                 kStatusStart + "<P>rint, <T>o file, <Q>uit "},
        BarsCase{"MenuWithoutHelp", 8, false, 3,
                 "Magazine Index" + Blanks(21) + "\x15-Articles" + Blanks(20) + "<M>enu, <I>nfo ",
                 kStatusStart + "<P>rint, <T>o file, <Q>uit "},
        // One entry is no menu, but the section's name is still shown.
        BarsCase{"OneEntry", 1, false, 0,
                 "Magazine Index" + Blanks(21) + "\x15-Articles" + Blanks(20) + "<M>enu, <I>nfo ",
                 kStatusStart + Blanks(19) + " <Q>uit "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Position, BottomLineAndPercentage) {
  struct Case {
    int lines;
    std::uint16_t top;
    std::string shown;  // columns 4..13
  };
  const Case cases[] = {
      {2899, 1, "   23   1%"},    {2899, 2877, " 2899 100%"}, {2899, 2890, " 2899 100%"},
      {2899, 1427, " 1449  50%"}, {2899, 1426, " 1448  50%"},
      // Exact halves go up, also where a binary fraction falls just below them.
      {40, 1, "   23  58%"},    {200, 1, "   23  12%"},      {200, 7, "   29  15%"},
      {46, 1, "   23  50%"},    {300, 1, "   23   8%"},      {9, 1, "    9 100%"},
  };
  for (const Case& c : cases) {
    TestDocument doc(NumberedLines(c.lines));
    ViewerRig rig(doc);
    rig.Start();
    if (c.top == 1) {
      EXPECT_EQ(rig.pc.RowText(25).substr(3, 10), c.shown) << "first page of " << c.lines;
    }
    rig.MoveTo(c.top);
    rig.viewer.display().DrawPosition();
    EXPECT_EQ(rig.pc.RowText(25).substr(3, 10), c.shown) << c.lines << " lines, top " << c.top;
  }
}

// The section name between length(title) + 3 and 60 (65 without help),
// moved one column left when it would reach the column before the hints.
TEST(Position, SectionNamePlacementAndItsShift) {
  struct Case {
    const char* name;
    std::string title;
    std::string entry;
    bool help;
    std::string row;  // the 80 columns of row 1
  };
  const std::string title30 = "Index of Articles 1990 to 1999";
  const std::string hintsHelp = " F1, <M>enu, <I>nfo ";
  const std::string hints = "<M>enu, <I>nfo ";
  const Case cases[] = {
      // 25 + 33 < 59: centred from 33, no shift.
      {"JustBelowTheShift", title30, std::string(25, 'n'), true,
       title30 + Blanks(2) + "\x15-" + std::string(25, 'n') + Blanks(1) + hintsHelp},
      // 26 + 33 >= 59: left becomes 32.
      {"ShiftedWithHelp", title30, std::string(26, 'n'), true,
       title30 + Blanks(1) + "\x15-" + std::string(26, 'n') + Blanks(1) + hintsHelp},
      // Without help the right end is 65: 31 + 33 >= 64.
      {"ShiftedWithoutHelp", title30, std::string(31, 'n'), false,
       title30 + Blanks(1) + "\x15-" + std::string(31, 'n') + Blanks(1) + hints},
      // Trailing blanks of the entry do not count; odd room leaves the extra blank right.
      {"TrimmedAndCentred", "Short", "Names  ", false,
       "Short" + Blanks(27) + "\x15-Names" + Blanks(26) + hints},
  };
  for (const Case& c : cases) {
    TestDocument doc(NumberedLines(100));
    doc.SetTitle(c.title);
    doc.SetMenuSections({{1, c.entry}});
    ViewerRig rig(doc);
    rig.Start();
    rig.run().helpFound = c.help;
    rig.viewer.display().DrawStatusLines();
    ASSERT_EQ(c.row.size(), 80u) << c.name;
    EXPECT_EQ(rig.pc.RowText(1), c.row) << c.name;
  }
}

// A name too long for the room before the hints runs over them; the next
// drawing, of a short name, leaves nothing of it and shows the hints again,
// as a title row drawn afresh: a key's move, and a resize that keeps the section.
TEST(Position, ALongNameLeavesNothingBehindAndTheHintsComeBack) {
  const std::string title30 = "Index of Articles 1990 to 1999";
  const std::string hintsHelp = " F1, <M>enu, <I>nfo ";
  TestDocument doc(NumberedLines(100));
  doc.SetTitle(title30);
  doc.SetMenuSections({{1, std::string(40, 'A')}, {40, "Short"}});
  // Centred between 33 and 60: 28 columns, 7 characters from column 43.
  const std::string shortRow = title30 + Blanks(12) + "\x15-Short" + Blanks(11) + hintsHelp;
  ASSERT_EQ(shortRow.size(), 80u);
  for (bool resize : {false, true}) {
    ViewerRig rig(doc, {.adapter = AdapterModel::VgaColour, .initialMode = 3, .rows = 50});
    rig.Press().Type("c");  // leaves the menu of start-up
    rig.Start();
    rig.run().helpFound = true;
    rig.viewer.display().DrawStatusLines();
    // 40 + 33 reaches the hints: left 32, the name from 32 to 73 over the hints.
    EXPECT_EQ(rig.pc.RowText(1), title30 + Blanks(1) + "\x15-" + std::string(40, 'A') + "<I>nfo ");
    if (resize) {
      rig.MoveTo(40);
      ASSERT_TRUE(rig.pc.pc.FitTextRows(25));
      rig.Press().Extended(scan::Down);
    } else {
      rig.Press().Extended(scan::PgDn).Extended(scan::PgDn);
    }
    ASSERT_TRUE(rig.HandleKeys());
    EXPECT_EQ(rig.pc.RowText(1), shortRow) << (resize ? "after a resize" : "after PgDn");
  }
}

TEST(Position, SectionNameFollowsTheTopLine) {
  TestDocument doc(NumberedLines(100));
  doc.SetMenuSections({{5, "Early"}, {40, "Later part"}});
  ViewerRig rig(doc);
  rig.Press().Type("c");  // leaves the menu of start-up
  rig.Start();
  EXPECT_NE(rig.pc.RowText(1).find("\x15-Early"), std::string::npos) << "before the first section: the first";
  rig.Press().Extended(scan::PgDn).Extended(scan::PgDn);
  ASSERT_TRUE(rig.HandleKeys());
  const std::string title = rig.pc.RowText(1);
  EXPECT_NE(title.find("\x15-Later part"), std::string::npos) << title;
  EXPECT_EQ(title.find("Early"), std::string::npos) << title;
}

TEST(Message, CutToTheRowAndRedrawsTheStatusAfterAKey) {
  TestDocument doc(NumberedLines(100));
  ViewerRig rig(doc);
  rig.Start();
  const std::string text(90, 'x');
  EXPECT_THROW(rig.viewer.display().ShowMessage(text), ScriptExhausted);
  EXPECT_EQ(rig.pc.RowText(25), "  " + std::string(78, 'x'));
  EXPECT_EQ(rig.pc.AttrAt(1, 25), rig.run().colours.message);

  rig.Press().Type("k");
  rig.viewer.display().ShowMessage("Cannot find HELP.DOC");
  EXPECT_EQ(rig.pc.RowText(25).substr(0, 4), " L: ");
  rig.Press().Extended(scan::Down);  // any key, also an extended one
  rig.viewer.display().ShowMessage("Short");
  EXPECT_EQ(rig.pc.keys.KeysLeft(), 0u);
}

TEST(Message, ShortTextWithItsEnding) {
  TestDocument doc(NumberedLines(100));
  ViewerRig rig(doc);
  rig.Start();
  EXPECT_THROW(rig.viewer.display().ShowMessage("Cannot find HELP.DOC"), ScriptExhausted);
  // Only the message's own cells are written.
  EXPECT_EQ(rig.pc.RowText(25).substr(0, 43), "  Cannot find HELP.DOC.  Press any key.  , ");
}

// One line laid out on its row.
struct LineCase {
  const char* name;
  std::string line;          // encoded bytes
  std::uint8_t margin;
  std::uint8_t hOffset;
  std::string shown;         // the 80 columns, trailing blanks dropped
};

class Layout : public ::testing::TestWithParam<LineCase> {};

TEST_P(Layout, Characters) {
  const LineCase& c = GetParam();
  TestDocument doc({c.line, "next"});
  doc.header().leftMargin = c.margin;
  doc.header().phraseCoded = 0;
  ViewerRig rig(doc);
  rig.Start();
  rig.view().hOffset = c.hOffset;
  rig.viewer.display().DrawLine(1, 2);
  EXPECT_EQ(rig.Row(2), c.shown);
  for (std::uint8_t col = 1; col <= 80; ++col) EXPECT_EQ(rig.pc.AttrAt(col, 2), 0x07) << col;
}

const std::string k73(73, 'a');

INSTANTIATE_TEST_SUITE_P(
    Lines, Layout,
    ::testing::Values(
        LineCase{"Plain", "Hello world", 0, 0, "Hello world"},
        LineCase{"ScreenOnlyMarkerHidden", "-C-Screen only", 0, 0, "Screen only"},
        LineCase{"ProgramTagHidden", "[X-P:MANUALVIEW] The manual", 0, 0, " The manual"},
        LineCase{"Margin", "abc", 3, 0, "   abc"},
        LineCase{"MarginWithOffset", "abcdef", 4, 2, "\xAE abcdef"},
        LineCase{"OffsetFive", "abcdefghij", 0, 5, "\xAEghij"},
        LineCase{"EndsBeforeTheOffset", "short", 0, 20, "\xAE"},
        LineCase{"EmptyLineWithOffset", "", 0, 1, "\xAE"},
        LineCase{"TabIsEightColumns", "a\tb", 0, 0, "a        b"},
        LineCase{"TabNearTheEdge", k73 + "\t", 0, 0, k73},
        LineCase{"TabNearTheEdgeThenOneMore", k73 + "\tx", 0, 0, k73},
        LineCase{"TabStraddlesTheOffset", "\tabc", 0, 3, "\xAE    abc"},
        LineCase{"ExactlyEighty", std::string(80, 'b'), 0, 0, std::string(80, 'b')},
        LineCase{"OneMore", std::string(81, 'b'), 0, 0, std::string(80, 'b')},
        LineCase{"TwoMore", std::string(82, 'b'), 0, 0, std::string(79, 'b') + "\xAF"},
        LineCase{"FormFeedIsABlank", "a\x0c" "b", 0, 0, "a b"},
        LineCase{"HiddenCharTakesNoColumn", "a~b", 0, 0, "ab"},
        LineCase{"ControlCodesShowTheirSymbols", "a\x01\x02" "b", 0, 0, "a\x01\x02" "b"},
        LineCase{"HighBytesAreCharactersWithoutPhraseCoding", "\x82\xfe", 0, 0, "\x82\xfe"},
        // Without phrase coding 01 is no literal marker, so the -C- after it is text.
        LineCase{"LeadingOneIsACharacterWithoutPhraseCoding", "\x01-C-x", 0, 0, "\x01-C-x"},
        LineCase{"ProgramTagWithMarginAndOffset", "[X-P:A B]abcdef", 2, 3, "\xAE" "cdef"},
        // The tag ends at the first "]" of the line, wherever it stands.
        LineCase{"ProgramTagEndsAtTheFirstClose", "[X:A]b]c", 0, 0, "b]c"},
        LineCase{"ProgramTagClosedRightAway", "[X]abc", 0, 0, "abc"},
        LineCase{"LowerCaseXIsNoTag", "[x:a]b", 0, 0, "[x:a]b"},
        LineCase{"OffsetCountsTabsAndSkipsHiddenChars", "\tab~cdef", 0, 9, "\xAE" "cdef"}),
    [](const auto& info) { return std::string(info.param.name); });

class LineColours : public ::testing::Test {
 protected:
  LineColours() : doc_({"\x06" "EMPH\x05" "rest \x10two\x11 \x03three\x04 end", "\x06" "0123456789abcdef\x05"}) {}
  TestDocument doc_;
};

TEST_F(LineColours, EmphasisCodesSwitchColours) {
  ViewerRig rig(doc_);
  rig.Start();
  const ColourSet& c = rig.run().colours;
  // "EMPHrest two three end"
  const std::string expected = "EMPHrest two three end";
  ASSERT_EQ(rig.Row(2), expected);
  const CellAttr attrs[] = {c.emphasis1, c.emphasis1, c.emphasis1, c.emphasis1, c.text, c.text, c.text,
                            c.text, c.text, c.emphasis2, c.emphasis2, c.emphasis2, c.text, c.emphasis3,
                            c.emphasis3, c.emphasis3, c.emphasis3, c.emphasis3, c.text, c.text, c.text, c.text};
  for (std::size_t i = 0; i < std::size(attrs); ++i) EXPECT_EQ(rig.pc.AttrAt(i + 1, 2), attrs[i]) << i + 1;
  EXPECT_EQ(rig.pc.AttrAt(80, 2), c.text);
}

TEST_F(LineColours, InTheMarkedBlockEverythingIsBlockColour) {
  ViewerRig rig(doc_);
  rig.Start();
  rig.view().marking = true;
  rig.view().blockFirst = 1;
  rig.view().blockLast = 1;
  rig.viewer.display().DrawPage();
  for (std::uint8_t col = 1; col <= 80; ++col) EXPECT_EQ(rig.pc.AttrAt(col, 2), 0x70) << col;
  EXPECT_EQ(rig.pc.AttrAt(1, 3), rig.run().colours.emphasis1) << "the next line is not in the block";
  rig.view().marking = false;
  rig.viewer.display().DrawPage();
  EXPECT_EQ(rig.pc.AttrAt(1, 2), rig.run().colours.emphasis1);
}

TEST_F(LineColours, EmphasisPassedByTheOffsetCarriesOn) {
  ViewerRig rig(doc_);
  rig.Start();
  rig.view().hOffset = 5;
  rig.viewer.display().DrawLine(2, 3);
  EXPECT_EQ(rig.Row(3), "\xAE" "6789abcdef");
  for (std::uint8_t col = 2; col <= 11; ++col) EXPECT_EQ(rig.pc.AttrAt(col, 3), rig.run().colours.emphasis1) << col;
  EXPECT_EQ(rig.pc.AttrAt(12, 3), rig.run().colours.text);
}

TEST(RunLines, FillTheRowInTheirColoursAndIgnoreTheMargin) {
  // A coloured run of 100 'X' in 4E, and a plain run of 5 '*' then 3 '-'.
  TestDocument doc({std::string("\x1b\x4e" "X\x64", 4), std::string("\x00*\x05-\x03", 5), "text"});
  doc.header().leftMargin = 4;
  ViewerRig rig(doc);
  rig.Start();
  EXPECT_EQ(rig.Row(2), std::string(80, 'X'));
  for (std::uint8_t col = 1; col <= 80; ++col) EXPECT_EQ(rig.pc.AttrAt(col, 2), 0x4E) << col;
  EXPECT_EQ(rig.Row(3), "*****---");
  EXPECT_EQ(rig.pc.AttrAt(1, 3), rig.run().colours.text);
  EXPECT_EQ(rig.Row(4), "    text");

  rig.view().hOffset = 10;
  rig.viewer.display().DrawPage();
  EXPECT_EQ(rig.Row(2), "\xAE" + std::string(79, 'X'));
  EXPECT_EQ(rig.pc.AttrAt(2, 2), 0x4E);
  EXPECT_EQ(rig.Row(3), "\xAE");
}

// A phrase code whose phrase has at least four characters.
std::uint8_t LongPhraseCode() {
  for (int code = kFirstPhraseCode; code <= kLastPhraseCode; ++code) {
    if (PhraseOf(static_cast<std::uint8_t>(code)).length >= 4) return static_cast<std::uint8_t>(code);
  }
  return 0;
}

TEST(PhraseCodes, ExpandUnlessTheLineIsLiteral) {
  const std::uint8_t code = LongPhraseCode();
  ASSERT_NE(code, 0) << "the phrase table has no phrase of four characters";
  const std::string phrase(PhraseOf(code).view());
  const std::string c(1, static_cast<char>(code));
  TestDocument doc({"a" + c + "z", "\x01" "a" + c + "z", "\x01-C-a" + c, "\x01\x1b" "AB", "\x01[X-P:A]" + c});
  doc.header().phraseCoded = 1;
  ViewerRig rig(doc);
  rig.Start();
  EXPECT_EQ(rig.Row(2), "a" + phrase + "z");
  EXPECT_EQ(rig.Row(3), "a" + c + "z");
  EXPECT_EQ(rig.Row(4), "a" + c) << "the screen-only marker after the literal marker is hidden";
  EXPECT_EQ(rig.Row(5), "\x1b" "AB") << "a literal line is a text line whatever follows the marker";
  EXPECT_EQ(rig.Row(6), c) << "the program tag after the literal marker is hidden";
}

// A phrase cut by either edge shows as the characters it stands for would.
TEST(PhraseCodes, CutAtTheEdgesLikeTheTextTheyStandFor) {
  const std::uint8_t code = LongPhraseCode();
  ASSERT_NE(code, 0);
  const std::string phrase(PhraseOf(code).view());
  const std::string c(1, static_cast<char>(code));
  struct Case {
    std::string before;   // plain text in front of the phrase
    std::string after;    // plain text behind it
    std::uint8_t hOffset;
  };
  const Case cases[] = {
      {"In", "rest of the line", 3},                 // left edge inside the phrase
      {"In", "rest of the line", 2},                 // the phrase's first character under «
      {std::string(78, 'p'), "q", 0},                // right edge inside the phrase
      {std::string(77, 'p'), "", 0},                 // the phrase ends the line past the edge
      {std::string(80 - phrase.size(), 'p'), "", 0}, // it ends at column 80 exactly
  };
  // Row 2 with the document's one line drawn on it.
  const auto drawn = [](const std::string& line, bool phraseCoded, std::uint8_t hOffset) {
    TestDocument doc({line});
    doc.header().phraseCoded = phraseCoded ? 1 : 0;
    ViewerRig rig(doc);
    rig.Start();
    rig.view().hOffset = hOffset;
    rig.viewer.display().DrawLine(1, 2);
    return rig.pc.RowText(2);
  };
  for (const Case& k : cases) {
    EXPECT_EQ(drawn(k.before + c + k.after, true, k.hOffset), drawn(k.before + phrase + k.after, false, k.hOffset))
        << k.before.size() << " " << int(k.hOffset);
  }
}

// The » mark when a phrase ends the line past column 80: a line that goes on
// for two or more characters past the edge is marked, one character is not.
std::uint8_t PhraseCodeOf(std::string_view text) {
  for (int code = kFirstPhraseCode; code <= kLastPhraseCode; ++code) {
    if (PhraseOf(static_cast<std::uint8_t>(code)).view() == text) return static_cast<std::uint8_t>(code);
  }
  return 0;
}

struct PhraseAtTheEdge {
  const char* name;
  int before;                // plain characters in front of the phrase
  const char* phrase;        // the phrase that ends the line (or is followed by after)
  const char* after;         // plain text behind it
  std::string shown;         // columns 1..80 as drawn
};

class PhraseCutMark : public ::testing::TestWithParam<PhraseAtTheEdge> {};

TEST_P(PhraseCutMark, MarkedOnlyWhenTwoOrMoreCharactersArePastTheEdge) {
  const PhraseAtTheEdge& c = GetParam();
  const std::uint8_t code = PhraseCodeOf(c.phrase);
  ASSERT_NE(code, 0) << "no phrase \"" << c.phrase << "\"";
  TestDocument doc({std::string(c.before, 'p') + std::string(1, static_cast<char>(code)) + c.after});
  doc.header().phraseCoded = 1;
  ViewerRig rig(doc);
  rig.Start();
  EXPECT_EQ(rig.pc.RowText(2), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    LineEnds, PhraseCutMark,
    ::testing::Values(
        PhraseAtTheEdge{"FiveCharactersTwoPastTheEdge", 77, "ation", "", std::string(77, 'p') + "at\xAF"},
        PhraseAtTheEdge{"FourCharactersOnePastTheEdge", 77, " you", "", std::string(77, 'p') + " yo"},
        PhraseAtTheEdge{"EndsAtColumnEighty", 76, " you", "", std::string(76, 'p') + " you"},
        PhraseAtTheEdge{"OnePastTheEdgeThenACharacter", 77, " you", "z", std::string(77, 'p') + " y\xAF"},
        PhraseAtTheEdge{"StartsPastTheEdge", 80, "ation", "", std::string(79, 'p') + "\xAF"},
        PhraseAtTheEdge{"StartsOnePastTheEdgeWithMoreBehind", 80, " you", "zz", std::string(79, 'p') + "\xAF"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Page, LinesPastTheEndAreBlankInTheTextColour) {
  TestDocument doc(NumberedLines(30));
  doc.header().colourScheme = 10;
  ViewerRig rig(doc);
  rig.Start();
  rig.Press().Extended(scan::PgDn);
  ASSERT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.view().topLine, 23);
  EXPECT_EQ(rig.Row(9), "Line 30");
  EXPECT_EQ(rig.Row(10), "");
  EXPECT_EQ(rig.pc.AttrAt(40, 24), 0x1F);
  EXPECT_EQ(rig.pc.RowText(25).substr(3, 10), "   30 100%");
}

}  // namespace
