// Start-up: colour schemes and the command-line number, the display kinds,
// the video mode and rows, the menu entries, the help file search.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/viewer_rig.h"
#include "viewer/colour_argument.h"
#include "viewer/help_file_search.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;  // cases print as their names

// A value comes back only when the whole text is a number: leading blanks are skipped, but a
// trailing blank or a blank after the sign refuses it, and so does a sign or `$` without digits.
// `$` starts a hexadecimal number in either letter case, so "$1F" gives 31. The range is that of a
// signed 16-bit integer: 32767 passes and 32768 gives nullopt.
TEST(RuntimeInteger, ReadsAsTheRunTimeDoes) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  };
  const Case cases[] = {{"18", 18},   {"  7", 7},       {"+3", 3},          {"-1", -1},  {"$A", 10},
                        {"$a", 10},   {"$", std::nullopt}, {"", std::nullopt}, {"7 ", std::nullopt},
                        {"1x", std::nullopt}, {"abc", std::nullopt}, {"-", std::nullopt}, {"000000", 0},
                        {"99999", std::nullopt}, {"32767", 32767}, {"-32768", -32768}, {"$1F", 31},
                        {"  -5", -5}, {" $a", 10}, {"+", std::nullopt}, {"$G", std::nullopt}, {"- 5", std::nullopt},
                        {"32768", std::nullopt}, {"-0", 0}};
  for (const Case& c : cases) EXPECT_EQ(ParseRuntimeInteger(c.text), c.value) << '"' << c.text << '"';
}

// One command line and its outcome. In a refused case textColour is not looked at, because the
// test returns before that check; those rows just hold 0.
struct ArgumentCase {
  const char* name;
  std::vector<std::string> arguments;
  bool refused;           // answered with the message and exit code 0
  CellAttr textColour;    // else the text colour chosen
};

class ColourArgument : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ColourArgument, ChoosesTheSchemeOrRefuses) {
  const ArgumentCase& c = GetParam();
  TestDocument doc(NumberedLines(50));
  // The fallback must differ from what the arguments choose: 0F shows up only in the cases where
  // no argument is taken, None and TwoArgumentsIgnored.
  doc.header().colourScheme = 5;  // text 0F
  // Gives scheme 1 a text colour that no other case expects, so 4A proves that the number was read
  // as 1.
  doc.header().ownTextColour = 0x4A;  // scheme 1 shows as itself
  ViewerRig rig(doc);
  rig.pc.process.SetArguments(c.arguments);
  if (c.refused) {
    // The services are started outside the exit check, so only an exit from StartViewer itself can
    // satisfy it.
    rig.viewer.StartServices();
    EXPECT_EXIT_CODE(0, rig.viewer.startup().StartViewer());
    // The row of the message is left open, but it must be the only text on its row.
    bool shown = false;
    for (std::uint8_t row = 1; row <= 25; ++row) shown = shown || rig.Row(row) == "Valid colours 0..18";
    EXPECT_TRUE(shown) << "the message is on the screen";
    return;
  }
  rig.Start();
  EXPECT_EQ(rig.run().colours.text, c.textColour);
  // The chosen colour is checked in a screen cell as well as in the run's record, so a scheme that
  // is recorded but not used for drawing fails.
  EXPECT_EQ(rig.pc.AttrAt(1, 2), c.textColour);
  EXPECT_EQ(rig.run().header.colourScheme, 5) << "the argument leaves the header's number";
}

// Only the first six characters of the argument count, blanks and `$` included. "0000005" is read
// as "000000", scheme 0; five blanks and "17" leave a 1, scheme 1; "$000012" leaves "$00001", also
// 1; six blanks before the 5 leave no number and are refused. 256 is in the list because cut to a
// byte it would be 0, a valid scheme.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, ColourArgument,
    ::testing::Values(ArgumentCase{"None", {}, false, 0x0F}, ArgumentCase{"Eighteen", {"18"}, false, 0xF0},
                      ArgumentCase{"Nineteen", {"19"}, true, 0}, ArgumentCase{"MinusOne", {"-1"}, true, 0},
                      ArgumentCase{"TwoFiftySix", {"256"}, true, 0}, ArgumentCase{"Letters", {"blue"}, true, 0},
                      ArgumentCase{"HexA", {"$A"}, false, 0x1F},
                      ArgumentCase{"SevenCharactersCutToSix", {"0000005"}, false, 0x07},
                      ArgumentCase{"TwoArgumentsIgnored", {"2", "3"}, false, 0x0F},
                      ArgumentCase{"Zero", {"0"}, false, 0x07},
                      ArgumentCase{"One", {"1"}, false, 0x4A},
                      ArgumentCase{"LeadingBlanks", {"    12"}, false, 0x1F},
                      ArgumentCase{"BlanksCountInTheSix", {"     17"}, false, 0x4A},
                      ArgumentCase{"SixBlanksLeaveNoNumber", {"      5"}, true, 0},
                      ArgumentCase{"PlusSign", {"+7"}, false, 0x0E},
                      ArgumentCase{"MinusZero", {"-0"}, false, 0x07},
                      ArgumentCase{"HexEighteen", {"$12"}, false, 0xF0},
                      ArgumentCase{"HexNineteen", {"$13"}, true, 0},
                      ArgumentCase{"HexCutToSix", {"$000012"}, false, 0x4A},
                      ArgumentCase{"TrailingBlank", {"5 "}, true, 0},
                      ArgumentCase{"Empty", {""}, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Monochrome, SchemeZeroWithMonoEmphasisAndAltCDoesNothing) {
  TestDocument doc(NumberedLines(50));
  // On a colour display scheme 12 has text 1F, as the LeadingBlanks case above shows, so text 07
  // here proves that the header's number was not applied.
  doc.header().colourScheme = 12;
  ViewerRig rig(doc, {.adapter = AdapterModel::Mda, .initialMode = 7});
  rig.Start();
  const ColourSet& colours = rig.run().colours;
  EXPECT_EQ(rig.run().adapterClass, AdapterClass::Monochrome);
  EXPECT_EQ(colours.text, 0x07);
  EXPECT_EQ(colours.emphasis1, 0x0E);
  EXPECT_EQ(colours.emphasis2, 0x0E);
  EXPECT_EQ(colours.emphasis3, 0x0E);
  EXPECT_EQ(colours.bar, 0x70);
  EXPECT_EQ(colours.message, 0x0F);
  EXPECT_EQ(colours.found, 0x70);
  rig.Press().Extended(scan::AltC);
  ASSERT_TRUE(rig.HandleKeys());
  // Both the stored number and the colour in use are checked, since Alt-C could change one without
  // the other.
  EXPECT_EQ(rig.run().header.colourScheme, 12);
  EXPECT_EQ(rig.run().colours.text, 0x07);
}

// The emphasis 0C and bar 40 expected here differ from the 0E and 70 that the same display gets
// without an argument, so the command line wins over the monochrome choice.
TEST(Monochrome, AnArgumentStillAppliesItsScheme) {
  TestDocument doc(NumberedLines(50));
  ViewerRig rig(doc, {.adapter = AdapterModel::Mda, .initialMode = 7});
  rig.pc.process.SetArguments({"2"});
  rig.Start();
  EXPECT_EQ(rig.run().colours.emphasis1, 0x0C);
  EXPECT_EQ(rig.run().colours.bar, 0x40);
}

// The message colour depends on the scheme, 1F or 0F, while the colour of found text is 30 in each
// of these cases, against 70 on the monochrome display.
TEST(ColourDisplay, FoundAndMessageColours) {
  struct Case {
    std::uint8_t scheme;
    CellAttr message;
  };
  for (const Case& c : {Case{0, 0x1F}, Case{4, 0x0F}, Case{7, 0x0F}, Case{10, 0x1F}}) {
    TestDocument doc(NumberedLines(50));
    doc.header().colourScheme = c.scheme;
    ViewerRig rig(doc);
    rig.Start();
    EXPECT_EQ(rig.run().colours.message, c.message) << int(c.scheme);
    EXPECT_EQ(rig.run().colours.found, 0x30);
  }
}

// In an attribute byte the high four bits are the background and the low four the character. The
// usual block, 70, has background 7. Text 71 has background 7 too, so the block turns to 07; text
// F0 of scheme 18 has background F, so 70 stays.
TEST(BlockColour, BecomesGreyOnBlackWhenTheTextHasTheBlockBackground) {
  struct Case {
    std::uint8_t scheme;
    std::vector<std::string> arguments;
    // Matters only where scheme 1 is in force; the cases with an argument take their text colour
    // from that scheme.
    CellAttr ownText;
    CellAttr block;
  };
  const Case cases[] = {
      {1, {}, 0x07, 0x70},    // text on black: the block stays black on grey
      {1, {}, 0x71, 0x07},    // the document's text on grey: the block would not show
      {0, {"18"}, 0x07, 0x70},  // scheme 18 has a white background, not grey
      {0, {"13"}, 0x07, 0x70},
  };
  for (const Case& c : cases) {
    TestDocument doc(NumberedLines(50));
    doc.header().colourScheme = c.scheme;
    doc.header().ownTextColour = c.ownText;
    ViewerRig rig(doc);
    rig.pc.process.SetArguments(c.arguments);
    rig.Start();
    EXPECT_EQ(rig.run().colours.block, c.block) << int(c.scheme) << " " << int(c.ownText);
  }
  // Made once at start: Alt-C into the document's grey-backed colours keeps the block colour.
  TestDocument doc(NumberedLines(50));
  doc.header().ownTextColour = 0x71;
  ViewerRig rig(doc);
  rig.Start();
  rig.Press().Extended(scan::AltC);
  ASSERT_TRUE(rig.HandleKeys());
  // The same text colour gave block 07 in the second case above, where it was already in force
  // during start-up.
  EXPECT_EQ(rig.run().colours.text, 0x71);
  EXPECT_EQ(rig.run().colours.block, 0x70);
}

// The width is taken after trimming: "Alpha" with three trailing blanks counts 5, not 8, so "Beta"
// gets a single blank. An entry of blanks only becomes empty, and with no entries at all the width
// is 0.
TEST(MenuEntries, TrimmedAndPaddedToTheLongest) {
  struct Case {
    std::vector<std::string> entries;
    std::vector<std::string> padded;
    std::uint8_t width;
  };
  const Case cases[] = {
      {{"Alpha   ", "Beta"}, {"Alpha", "Beta "}, 5},
      {{"One", "Three  ", "Fifteen letters"}, {"One            ", "Three          ", "Fifteen letters"}, 15},
      {{"   "}, {""}, 0},
      {{}, {}, 0},
  };
  for (const Case& c : cases) {
    TestDocument doc(NumberedLines(50));
    std::vector<TestDocument::MenuSection> sections;
    for (std::size_t i = 0; i < c.entries.size(); ++i)
      sections.push_back({static_cast<std::uint16_t>(2 + i * 10), c.entries[i]});
    doc.SetMenuSections(sections);
    ViewerRig rig(doc);
    // The key has to be queued before Start, which with two or more sections already waits on the
    // menu. With fewer there is no such menu to leave.
    if (sections.size() > 1) rig.Press().Type("c");  // leaves the menu of start-up
    rig.Start();
    EXPECT_EQ(rig.run().menuEntryWidth, c.width);
    // The header's entries are counted from 1, the test's lists from 0.
    for (std::size_t i = 0; i < c.padded.size(); ++i) EXPECT_EQ(rig.run().header.menuEntry[i + 1].str(), c.padded[i]);
  }
}

struct VideoCase {
  const char* name;
  PcConfig config;
  std::uint8_t rows;        // screenRows after start-up
  std::uint8_t mode;        // video mode after start-up
  AdapterClass adapterClass;
};

class Video : public ::testing::TestWithParam<VideoCase> {};

TEST_P(Video, TextModeRowsAndAdapterClass) {
  const VideoCase& c = GetParam();
  TestDocument doc(NumberedLines(200));
  ViewerRig rig(doc, c.config);
  rig.Start();
  EXPECT_EQ(rig.run().screenRows, c.rows);
  EXPECT_EQ(rig.pc.machine().video.CurrentMode(), c.mode);
  EXPECT_TRUE(rig.pc.pc.InTextMode());
  EXPECT_EQ(rig.run().adapterClass, c.adapterClass);
  // The scroll fix follows the class, not the adapter: ColourOffMode2 runs on a CGA but is classed
  // as monochrome, so the fix must be off there.
  EXPECT_EQ(rig.run().cgaScrollFix, c.adapterClass == AdapterClass::Cga);
  EXPECT_FALSE(rig.pc.CursorVisible());
  // With blinking off, the top bit of an attribute gives a bright background, which colours such
  // as F0 need to show as black on white.
  if (c.adapterClass != AdapterClass::Monochrome) {
    EXPECT_FALSE(rig.pc.pc.BlinkEnabled());
  }
  // The page fills rows 2..rows-1 and the status row is the last.
  EXPECT_EQ(rig.Row(2), "Line 1");
  EXPECT_EQ(rig.Row(c.rows - 1), "Line " + std::to_string(c.rows - 2));
  EXPECT_EQ(rig.Row(c.rows).substr(0, 8), " L:" + std::string(5 - std::to_string(c.rows - 2).size(), ' ') +
                                              std::to_string(c.rows - 2));
  rig.Press().Extended(scan::PgDn);
  ASSERT_TRUE(rig.HandleKeys());
  // The step of PgDn follows the screen height: topLine becomes 23 at 25 rows and 48 at 50.
  EXPECT_EQ(rig.view().topLine, c.rows - 2);
}

// Graphics modes 12 (hexadecimal) and 4 are changed to text mode 3, while text modes 2, 3 and 7
// are kept, and so are 43 and 50 rows set beforehand.
INSTANTIATE_TEST_SUITE_P(
    Modes, Video,
    ::testing::Values(
        VideoCase{"VgaText", {.adapter = AdapterModel::VgaColour}, 25, 3, AdapterClass::EgaOrVga},
        VideoCase{"VgaGraphicsAtStart", {.adapter = AdapterModel::VgaColour, .initialMode = 0x12}, 25, 3,
                  AdapterClass::EgaOrVga},
        VideoCase{"CgaGraphicsAtStart", {.adapter = AdapterModel::Cga, .initialMode = 4}, 25, 3, AdapterClass::Cga},
        VideoCase{"Ega43Rows", {.adapter = AdapterModel::EgaColour, .initialMode = 3, .rows = 43}, 43, 3,
                  AdapterClass::EgaOrVga},
        VideoCase{"Vga50Rows", {.adapter = AdapterModel::VgaColour, .initialMode = 3, .rows = 50}, 50, 3,
                  AdapterClass::EgaOrVga},
        VideoCase{"Mda", {.adapter = AdapterModel::Mda, .initialMode = 7}, 25, 7, AdapterClass::Monochrome},
        VideoCase{"ColourOffMode2", {.adapter = AdapterModel::Cga, .initialMode = 2}, 25, 2,
                  AdapterClass::Monochrome}),
    [](const auto& info) { return std::string(info.param.name); });

// A directory tree of its own for the help file search.
class HelpFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's tree; the
    // removal below clears what an earlier run with the same id may have left.
    root_ = std::filesystem::temp_directory_path() / ("viewer-help-" + std::to_string(getpid()));
    std::filesystem::remove_all(root_);
    for (const char* d : {"cwd", "a", "b", "prog", "usr/bin", "usr/share/docviewer"})
      std::filesystem::create_directories(root_ / d);
    previous_ = std::filesystem::current_path();
    // The search looks in the current directory, so the process really moves there; the old
    // directory has to be saved first for TearDown.
    std::filesystem::current_path(root_ / "cwd");
  }
  void TearDown() override {
    // Step out before deleting: otherwise the process would stand in a removed directory, and
    // asking for the current path in the next SetUp would fail.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(root_);
  }
  // Works only for directories that SetUp made, since opening a file creates none. The returned
  // path is what the search is expected to answer.
  std::string Put(const std::string& dir) {
    const std::filesystem::path file = root_ / dir / "HELP.DOC";
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before any search.
    std::ofstream(file) << "Keys: help\r\n";
    return file.string();
  }
  std::string Dir(const std::string& dir) { return (root_ / dir).string(); }

  std::filesystem::path root_, previous_;
  TestProcess process_;
  HostFileSystem files_;
};

TEST_F(HelpFiles, CurrentDirectoryFirst) {
  const std::string here = Put("cwd");
  Put("a");
  process_.SetEnvironment("PATH", Dir("a"));
  EXPECT_EQ(FindHelpFile(process_, files_).str(), here);
}

TEST_F(HelpFiles, ThenPathLeftToRightThenTheProgramsDirectory) {
  // The empty entry between the colons must not end the search before b, and the slash after b
  // must not appear twice in the path found.
  process_.SetEnvironment("PATH", Dir("a") + "::" + Dir("b") + "/");
  process_.SetProgramDirectory(Dir("prog"));
  // The files are added from the last place searched to the first, so each new one must take over
  // from the one before while the earlier ones still exist.
  const std::string beside = Put("prog");
  EXPECT_EQ(FindHelpFile(process_, files_).str(), beside);
  const std::string inB = Put("b");
  EXPECT_EQ(FindHelpFile(process_, files_).str(), inB);
  const std::string inA = Put("a");
  EXPECT_EQ(FindHelpFile(process_, files_).str(), inA);
}

TEST_F(HelpFiles, LastTheInstalledDataDirectoryBesideTheProgramsBin) {
  process_.UnsetEnvironment("PATH");
  process_.SetProgramDirectory(Dir("usr/bin"));
  const std::string installed = Put("usr/share/docviewer");
  // Compared as paths, element by element, so doubled slashes make no difference here.
  EXPECT_EQ(std::filesystem::path(FindHelpFile(process_, files_).str()), std::filesystem::path(installed));
  const std::string beside = Put("usr/bin");
  EXPECT_EQ(FindHelpFile(process_, files_).str(), beside);
}

TEST_F(HelpFiles, NoneWithoutPathAndADirectoryNamedLikeItDoesNotCount) {
  // Made before the first search but out of its reach until PATH names a; then the name matches
  // and must still be passed over, because it is not a file.
  std::filesystem::create_directories(root_ / "a" / "HELP.DOC");
  process_.UnsetEnvironment("PATH");
  EXPECT_TRUE(FindHelpFile(process_, files_).empty());
  process_.SetEnvironment("PATH", Dir("a"));
  EXPECT_TRUE(FindHelpFile(process_, files_).empty());
}

TEST_F(HelpFiles, FoundHelpShowsTheF1HintWithAMenu) {
  Put("cwd");
  TestDocument doc(NumberedLines(100));
  // Two sections, so that there is a menu for the hint to name.
  doc.SetMenuSections({{2, "First"}, {50, "Second"}});
  ViewerRig rig(doc);
  rig.Press().Type("c");  // leaves the menu of start-up
  rig.Start();
  EXPECT_TRUE(rig.run().helpFound);
  // The hint is exactly 20 characters, blanks at both ends included, and so fills columns 61 to 80
  // of the title row.
  EXPECT_EQ(rig.pc.RowText(1).substr(60), " F1, <M>enu, <I>nfo ");
}

}  // namespace
