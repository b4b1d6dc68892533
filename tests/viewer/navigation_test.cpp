// Movement through the document by the main loop's keys, on a 25-row screen
// unless said otherwise.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "platform/terminal/key_parser.h"
#include "tests/support/viewer_rig.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;  // cases print as their names

// A scripted key: extended (scan code) or plain (character).
struct Key {
  // Chooses which byte the loop will look at. With true, code is a scan code; with false, it is a
  // character.
  bool extended;
  std::uint8_t code;
};
constexpr Key Ext(std::uint8_t scanCode) { return {true, scanCode}; }
constexpr Key Plain(std::uint8_t ch) { return {false, ch}; }

// Queues the keys in the order given. A plain key goes in with scan code 0, so a viewer key
// scripted this way has to be recognised by its character alone.
void Script(ScriptedKeyboard& keys, const std::vector<Key>& script) {
  for (const Key& k : script) {
    if (k.extended) {
      keys.Extended(k.code);
    } else {
      keys.Key(k.code, 0);
    }
  }
}

// One run of keys from a known top line. The two lists run in parallel: topAfterEach needs an
// entry for each key, because the test indexes it by the key's position without checking its
// length.
struct MoveCase {
  // Becomes part of the test's name, so googletest needs it unique within the suite and made of
  // letters, digits and underscores.
  const char* name;
  int lines;                 // document length
  std::uint16_t startTop;    // topLine before the keys
  std::vector<Key> keys;
  std::vector<std::uint16_t> topAfterEach;  // topLine after each key
};

class Moves : public ::testing::TestWithParam<MoveCase> {};

// Handles one key per call instead of the whole script at once, so that a wrong step in the middle
// shows up at its own key and not just in the final position.
TEST_P(Moves, TopLineAfterEachKey) {
  const MoveCase& c = GetParam();
  TestDocument doc(NumberedLines(c.lines));
  ViewerRig rig(doc);
  rig.Start();
  rig.MoveTo(c.startTop);
  for (std::size_t i = 0; i < c.keys.size(); ++i) {
    Script(rig.Press(), {c.keys[i]});
    ASSERT_TRUE(rig.HandleKeys());
    EXPECT_EQ(rig.view().topLine, c.topAfterEach[i]) << "after key " << i + 1;
    EXPECT_EQ(rig.view().linesAbove, rig.view().topLine - 1) << "after key " << i + 1;
  }
  // Whatever the moves, the page on the screen is the one of topLine.
  const std::uint16_t top = rig.view().topLine;
  // Row 1 holds the title, so the top line of the document stands on row 2.
  EXPECT_EQ(rig.Row(2), "Line " + std::to_string(top));
}

INSTANTIATE_TEST_SUITE_P(
    Paging, Moves,
    ::testing::Values(
        MoveCase{"PgDnFromTheTop", 100, 1, {Ext(scan::PgDn), Ext(scan::PgDn), Ext(scan::PgDn), Ext(scan::PgDn),
                                            Ext(scan::PgDn)}, {23, 45, 67, 89, 89}},
        MoveCase{"EndShowsTheLastLineOnTheLastRow", 100, 1, {Ext(scan::End), Ext(scan::CtrlPgDn)}, {78, 78}},
        MoveCase{"PgUpFrom24", 100, 24, {Ext(scan::PgUp), Ext(scan::PgUp)}, {2, 1}},
        MoveCase{"PgUpFrom23", 100, 23, {Ext(scan::PgUp)}, {1}},
        MoveCase{"PgUpFrom22", 100, 22, {Ext(scan::PgUp)}, {1}},  // a page step from here would pass line 1
        MoveCase{"PgUpAtTheTop", 100, 1, {Ext(scan::PgUp)}, {1}},
        MoveCase{"HomeAndCtrlPgUp", 100, 50, {Ext(scan::Home), Ext(scan::End), Ext(scan::CtrlPgUp)}, {1, 78, 1}},
        MoveCase{"ShortDocumentStays", 20, 1, {Ext(scan::End), Ext(scan::PgDn), Ext(scan::Down), Plain(' ')},
                 {1, 1, 1, 1}},
        MoveCase{"DownStopsAtTheLastLine", 25, 1, {Ext(scan::Down), Ext(scan::Down), Plain(' ')}, {2, 3, 3}},
        MoveCase{"UpStopsAtTheTop", 100, 2, {Ext(scan::Up), Ext(scan::Up)}, {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// The key an xterm-like terminal's bytes stand for, as the keyboard BIOS gives it.
BiosKey FromTerminal(const std::string& bytes) {
  // The parser takes unsigned bytes, while std::string holds char, so the same memory is viewed
  // under the other type. The span stays valid because bytes outlives the call.
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const ParseResult parsed = ParseTerminalKey(std::span<const std::uint8_t>(data, bytes.size()), TerminalFamily::Xterm);
  EXPECT_EQ(parsed.outcome, ParseOutcome::Key) << bytes;
  // The whole sequence has to be one key. Bytes left over would reach the viewer as further keys,
  // such as a stray "A" after a cursor sequence.
  EXPECT_EQ(parsed.consumed, bytes.size()) << bytes;
  return parsed.key;
}

// Every key of both tables, sent as the terminal sends it, from the view
// top 50, offset 20 of a 100-line document.
TEST(Keys, EveryKeyAndAliasAsTheTerminalSendsIt) {
  struct Case {
    const char* name;
    std::string bytes;     // what the terminal sends
    std::uint16_t top;     // topLine after the key
    std::uint8_t offset;   // hOffset after the key
    // Defaults to false, so that a row of the table names it just where a further key must be
    // scripted.
    bool popup = false;    // the key shows something that waits for a key of its own
  };
  // An alias is listed with the same result as its main key. From top 50 a page step gives 72 or
  // 28, and End gives 78. From offset 20 the single step gives 19 or 21, the wide one 12 or 28.
  // Vertical keys, Home and End included, keep the offset.
  const Case cases[] = {
      {"Up", "\x1b[A", 49, 20},
      {"Alt-F1", "\x1b[1;3P", 49, 20},
      {"Down", "\x1b[B", 51, 20},
      {"Alt-F9", "\x1b[20;3~", 51, 20},
      {"Space", " ", 51, 20},
      {"Left", "\x1b[D", 50, 19},
      {"Alt-F4", "\x1b[1;3S", 50, 19},
      {"Right", "\x1b[C", 50, 21},
      {"Alt-F6", "\x1b[17;3~", 50, 21},
      {"Ctrl-Right", "\x1b[1;5C", 50, 28},
      {"Shift-F1", "\x1b[1;2P", 50, 28},
      {"Tab", "\t", 50, 28},
      {"Shift-Tab", "\x1b[Z", 50, 12},
      {"Ctrl-Left", "\x1b[1;5D", 50, 12},
      {"Del", "\x1b[3~", 50, 12},
      {"PgDn", "\x1b[6~", 72, 20},
      {"Alt-F10", "\x1b[21;3~", 72, 20},
      {"PgUp", "\x1b[5~", 28, 20},
      {"Alt-F2", "\x1b[1;3Q", 28, 20},
      {"Home", "\x1b[H", 1, 20},
      {"Ctrl-F10", "\x1b[21;5~", 1, 20},
      {"Ctrl-PgUp", "\x1b[5;5~", 1, 20},
      {"End", "\x1b[F", 78, 20},
      {"Alt-F8", "\x1b[19;3~", 78, 20},
      {"Ctrl-PgDn", "\x1b[6;5~", 78, 20},
      {"Shift-F3", "\x1b[1;2R", 78, 20},
      // The help (here: its message that HELP.DOC is missing) leaves the view alone.
      {"F1", "\x1bOP", 50, 20, true},
      {"PlainH", "h", 50, 20, true},
      // Keys of features not built yet, and keys of neither table: nothing.
      {"F10", "\x1b[21~", 50, 20},
      {"Ctrl-F7", "\x1b[18;5~", 50, 20},
      {"Alt-F3", "\x1b[1;3R", 50, 20},
      {"Ctrl-Home", "\x1b[1;5H", 50, 20},
      {"F2", "\x1bOQ", 50, 20},
      {"Ins", "\x1b[2~", 50, 20},
      {"PlainK", "k", 50, 20},
      {"PlainP", "P", 50, 20},
      {"PlainG", "g", 50, 20},
      {"Period", ".", 50, 20},
      {"Enter", "\r", 50, 20},
      {"Ctrl-L", "\x0c", 50, 20},
      {"Ctrl-S", "\x13", 50, 20},
      {"S", "S", 50, 20},
  };
  TestDocument doc(NumberedLines(100));
  ViewerRig rig(doc);
  rig.Start();
  for (const Case& c : cases) {
    // The cases share one rig, so both coordinates are put back before each key; otherwise every
    // result would depend on the cases before it.
    rig.MoveTo(50);
    rig.view().hOffset = 20;
    const BiosKey key = FromTerminal(c.bytes);
    rig.Press().Key(key.character, key.scanCode);
    // Answers the message that F1 or h brings up. Without this key the wait would use up the
    // script and end in ScriptExhausted.
    if (c.popup) rig.Press().Type("x");
    ASSERT_TRUE(rig.HandleKeys()) << c.name;
    EXPECT_EQ(rig.view().topLine, c.top) << c.name;
    EXPECT_EQ(rig.view().linesAbove, c.top - 1) << c.name;
    EXPECT_EQ(rig.view().hOffset, c.offset) << c.name;
  }
}

// F10 and Ctrl-F7 become the plain M, Enter the plain R.
TEST(Keys, F10AndCtrlF7ReadAsMAndEnterAsR) {
  // lastKey and extended together tell what the loop took the key for. Alt-F1 is rewritten to
  // extended 48h, the scan code of Up, which as a character reads "H"; Ctrl-PgUp keeps its own
  // code 84h.
  struct Case {
    const char* name;
    BiosKey key;
    std::uint8_t lastKey;
    bool extended;
  };
  const Case cases[] = {
      {"F10", FromTerminal("\x1b[21~"), 'M', false},
      {"Ctrl-F7", FromTerminal("\x1b[18;5~"), 'M', false},
      {"Enter", FromTerminal("\r"), 'R', false},
      {"Alt-F1", FromTerminal("\x1b[1;3P"), 'H', true},
      {"Ctrl-PgUp", FromTerminal("\x1b[5;5~"), 0x84, true},
  };
  TestDocument doc(NumberedLines(100));
  ViewerRig rig(doc);
  rig.Start();
  for (const Case& c : cases) {
    rig.Press().Key(c.key.character, c.key.scanCode);
    ASSERT_TRUE(rig.HandleKeys()) << c.name;
    EXPECT_EQ(rig.view().lastKey, c.lastKey) << c.name;
    EXPECT_EQ(rig.run().keyboard.KeyIsExtended, c.extended) << c.name;
  }
}

// Covers + and - from before, on, between and after the section starts.
TEST(Sections, StepsForwardAndBack) {
  struct Step {
    std::uint16_t from;
    char key;
    std::uint16_t to;
  };
  struct Case {
    std::vector<std::uint16_t> sections;
    std::vector<Step> steps;
  };
  // With sections at 2, 25 and 220, - from inside a section goes to its start (30 to 25), and from
  // a start to the one before (25 to 2). On the first start, or before it, - stays put when there
  // are several sections. + takes the next start below the top line and does nothing from the last
  // one.
  const Case cases[] = {
      {{2, 25, 220},
       {{1, '+', 2}, {1, '-', 1}, {30, '-', 25}, {25, '-', 2}, {2, '-', 2}, {220, '+', 220}, {240, '-', 220},
        {100, '+', 220}}},
      // One section: - always goes to line 1, + has nowhere to go.
      {{10}, {{30, '-', 1}, {10, '-', 1}, {30, '+', 30}, {5, '+', 10}}},
      // No sections: + does nothing, - goes to line 1.
      {{}, {{30, '+', 30}, {30, '-', 1}}},
  };
  for (const Case& c : cases) {
    TestDocument doc(NumberedLines(300));
    doc.SetSections(c.sections);
    ViewerRig rig(doc);
    rig.Start();
    for (const Step& s : c.steps) {
      rig.MoveTo(s.from);
      // Draws the starting page first, because row 2 is compared even for steps that stay put,
      // such as + from 220, where the key itself gives no reason to draw.
      rig.viewer.display().DrawPage();
      rig.Press().Type(std::string(1, s.key));
      ASSERT_TRUE(rig.HandleKeys());
      EXPECT_EQ(rig.view().topLine, s.to) << c.sections.size() << " sections: " << s.key << " from " << s.from;
      EXPECT_EQ(rig.view().linesAbove, s.to - 1);
      EXPECT_EQ(rig.Row(2), "Line " + std::to_string(s.to));
    }
  }
}

// Before the first section the range is that of the first, yet currentSection is 0, so the number
// still tells the two apart.
TEST(Sections, CurrentSectionRangeBeforeTheFirstIsTheFirst) {
  TestDocument doc(NumberedLines(300));
  doc.SetSections({2, 25, 220});
  ViewerRig rig(doc);
  rig.Start();
  Navigation& nav = rig.viewer.navigation();
  struct Range {
    std::uint16_t top, start, end, section;
  };
  for (const Range& r : {Range{1, 2, 24, 0}, Range{2, 2, 24, 1}, Range{24, 2, 24, 1}, Range{25, 25, 219, 2},
                         Range{299, 220, 300, 3}}) {
    rig.MoveTo(r.top);
    EXPECT_EQ(nav.CurrentSectionStart(), r.start) << r.top;
    EXPECT_EQ(rig.view().currentSection, r.section) << r.top;
    EXPECT_EQ(nav.CurrentSectionEnd(), r.end) << r.top;
  }
}

TEST(Sideways, LimitsOfTheOffset) {
  TestDocument doc(NumberedLines(30));
  ViewerRig rig(doc);
  rig.Start();
  struct Step {
    std::uint8_t from;
    Key key;
    std::uint8_t to;
  };
  // The right limit is tested before the step, not after it: 185 is still below 186, so Tab goes
  // on to 185 + 8 = 193, while from 186 nothing moves. To the left the result is held at 0; 5 - 8
  // would otherwise wrap around in the unsigned byte.
  const Step steps[] = {
      {185, Ext(scan::Right), 186}, {186, Ext(scan::Right), 186}, {185, Plain('\t'), 193},
      {186, Plain('\t'), 186},      {185, Ext(scan::CtrlRight), 193}, {5, Ext(scan::ShiftTab), 0},
      {0, Ext(scan::ShiftTab), 0},  {20, Ext(scan::CtrlLeft), 12},  {20, Ext(scan::Del), 12},
      {0, Ext(scan::Left), 0},      {7, Ext(scan::Left), 6},          {0, Ext(scan::ShiftF1), 8},
  };
  for (const Step& s : steps) {
    rig.view().hOffset = s.from;
    Script(rig.Press(), {s.key});
    ASSERT_TRUE(rig.HandleKeys());
    // The casts make the bytes print as numbers; a std::uint8_t would go to the stream as a
    // character.
    EXPECT_EQ(rig.view().hOffset, s.to) << "from " << int(s.from) << " key " << int(s.key.code);
  }
}

TEST(Bookmark, CtrlSReturnsToTheSavedViewWithoutABookmarkNothing) {
  TestDocument doc(NumberedLines(100));
  ViewerRig rig(doc);
  rig.Start();
  rig.Press().Key(0x13, 0x1F);  // Ctrl-S before any S
  ASSERT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.view().topLine, 1);

  rig.Press().Extended(scan::PgDn).Extended(scan::Right).Type("s").Extended(scan::End).Extended(scan::Left);
  rig.Press().Extended(scan::Left).Key(0x13, 0x1F);
  ASSERT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.view().topLine, 23);
  EXPECT_EQ(rig.view().linesAbove, 22);
  EXPECT_EQ(rig.view().hOffset, 1);
  // At offset 1 the row would begin with "ine 23"; the mark for text hidden on the left takes the
  // first column, so the "i" is covered as well.
  EXPECT_EQ(rig.Row(2), "\xAE" "ne 23");
}

// The quit test must look at the extended flag and not just at the code, since PgDn and Q share
// the value 51h.
TEST(Keys, LowerCaseQEndsTheLoopButPgDnDoesNot) {
  TestDocument doc(NumberedLines(100));
  ViewerRig rig(doc);
  rig.Start();
  rig.Press().Extended(scan::PgDn);  // extended 51h reads as "Q"
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.view().topLine, 23);
  rig.Press().Type("q");
  EXPECT_FALSE(rig.HandleKeys());
}

TEST(Keys, PlainQEndsTheRunWithTheScreenGivenBack) {
  TestDocument doc(NumberedLines(100));
  doc.header().colourScheme = 10;  // text 1F, so the hand-back's own attribute shows
  ViewerRig rig(doc);
  rig.pc.machine().console.SetTextAttr(0x1E);  // the attribute the viewer finds at start
  // Run goes from start-up to the hand-back in one call, so the keys have to be queued beforehand,
  // with the quitting one last.
  rig.Press().Extended(scan::Down).Type("Q");
  EXPECT_EQ(rig.viewer.Run(), 0);
  EXPECT_EQ(rig.run().savedAttr, 0x1E);
  EXPECT_TRUE(rig.pc.CursorVisible());
  EXPECT_TRUE(rig.pc.pc.BlinkEnabled());
  EXPECT_EQ(rig.pc.machine().console.TextAttr(), 0x1E);
  // Checks the first and last column of every row, bars included: the whole screen must be blank
  // in the attribute found at start, not in the scheme's 1F.
  for (std::uint8_t row = 1; row <= 25; ++row) {
    EXPECT_EQ(rig.Row(row), "") << int(row);
    EXPECT_EQ(rig.pc.AttrAt(1, row), 0x1E) << int(row);
    EXPECT_EQ(rig.pc.AttrAt(80, row), 0x1E) << int(row);
  }
  EXPECT_EQ(rig.pc.CursorColumn(), 1);
  EXPECT_EQ(rig.pc.CursorRow(), 1);
}

TEST(Keys, EnterAndRepeatWithoutSearchTextDoNothing) {
  TestDocument doc(NumberedLines(100));
  ViewerRig rig(doc);
  rig.Start();
  // Enter is read as R, r is the key itself, and the last is Ctrl-L. All go through one call,
  // which must neither move the view nor wait for input.
  rig.Press().Enter().Type("r").Key(0x0C, 0x26);
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.view().topLine, 1);
  EXPECT_EQ(rig.Row(2), "Line 1");
}

TEST(Scrolling, DownAndUpScrollTheTextAreaAndDrawOneRow) {
  TestDocument doc(NumberedLines(100));
  ViewerRig rig(doc);
  rig.Start();
  // The condition does the work: each call takes one recorded scroll, until those left from
  // start-up are gone and the next one found belongs to the key under test.
  while (rig.pc.pc.TakeScroll()) {
  }
  rig.Press().Extended(scan::Down);
  ASSERT_TRUE(rig.HandleKeys());
  const auto up = rig.pc.pc.TakeScroll();
  ASSERT_TRUE(up.has_value());
  // The scrolled window leaves out rows 1 and 25, so the title and status bars stay in place. A
  // positive count moves the text up, a negative one down.
  EXPECT_EQ(up->top, 2);
  EXPECT_EQ(up->bottom, 24);
  EXPECT_EQ(up->lines, 1);
  EXPECT_EQ(rig.Row(2), "Line 2");
  EXPECT_EQ(rig.Row(24), "Line 24");
  // The status row gives the bottom line, not the top one: 2 + 22 = 24, which is 24% of 100 lines.
  EXPECT_EQ(rig.Row(25).substr(0, 13), " L:   24  24%");

  rig.Press().Extended(scan::Up);
  ASSERT_TRUE(rig.HandleKeys());
  const auto down = rig.pc.pc.TakeScroll();
  ASSERT_TRUE(down.has_value());
  EXPECT_EQ(down->lines, -1);
  EXPECT_EQ(rig.Row(2), "Line 1");
  EXPECT_EQ(rig.Row(24), "Line 23");
  EXPECT_EQ(rig.pc.AttrAt(1, 24), rig.run().colours.text);
  // The window is the whole screen again.
  EXPECT_EQ(rig.pc.machine().console.WindowBottom(), 24);
}

// The top attribute bit means either blinking or a bright background, so bright backgrounds need
// blinking off. Down and Up make the viewer scroll once in each direction before the check.
TEST(Scrolling, ACgaKeepsBrightBackgroundsAfterAScroll) {
  TestDocument doc(NumberedLines(100));
  ViewerRig rig(doc, {.adapter = AdapterModel::Cga});
  rig.Start();
  EXPECT_TRUE(rig.run().cgaScrollFix);
  rig.Press().Extended(scan::Down).Extended(scan::Up);
  ASSERT_TRUE(rig.HandleKeys());
  EXPECT_FALSE(rig.pc.pc.BlinkEnabled());
}

// The keys typed at the quit prompt, and whether they end the program.
struct QuitAnswer {
  const char* name;
  std::vector<Key> keys;
  bool quits;
};

class QuitPrompt : public ::testing::TestWithParam<QuitAnswer> {};

TEST_P(QuitPrompt, EscAsksWithoutAMenu) {
  TestDocument doc(NumberedLines(100));
  ViewerRig rig(doc);
  rig.Start();
  rig.Press().Esc();
  Script(rig.Press(), GetParam().keys);
  if (GetParam().quits) {
    // A yes leaves the program with exit code 0 from within the prompt, unlike a plain q, for
    // which HandleKeys returns false. Here too the cursor and blinking must be restored.
    EXPECT_EXIT_CODE(0, rig.HandleKeys());
    EXPECT_TRUE(rig.pc.CursorVisible());
    EXPECT_TRUE(rig.pc.pc.BlinkEnabled());
    EXPECT_EQ(rig.Row(25), "");
    return;
  }
  // After a no the loop goes on: the cursor is hidden again, and the status row replaces the
  // question in both text and colour.
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_FALSE(rig.pc.CursorVisible());
  EXPECT_EQ(rig.Row(25).substr(0, 4), " L: ");
  EXPECT_EQ(rig.pc.AttrAt(1, 25), rig.run().colours.bar);
}

INSTANTIATE_TEST_SUITE_P(Answers, QuitPrompt,
                         ::testing::Values(QuitAnswer{"Y", {Plain('y')}, true}, QuitAnswer{"Enter", {Plain(13)}, true},
                                           QuitAnswer{"N", {Plain('n')}, false},
                                           QuitAnswer{"Esc", {Plain(27)}, false},
                                           QuitAnswer{"OtherKeysFirst", {Plain('x'), Ext(scan::PgDn), Plain('N')}, false},
                                           // An extended key whose scan code reads as "Y" counts as Y.
                                           QuitAnswer{"ExtendedYScanCode", {Ext(0x59)}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain TEST beside the parameterised ones: it runs once, does not use the fixture class and has
// no GetParam.
TEST(QuitPrompt, ShowsTheQuestionWithTheCursorOnTheDefault) {
  TestDocument doc(NumberedLines(100));
  ViewerRig rig(doc);
  rig.Start();
  rig.Press().Esc();
  // The prompt waits for an answer; the script runs out while it is shown.
  EXPECT_THROW(rig.HandleKeys(), ScriptExhausted);
  EXPECT_EQ(rig.pc.RowText(25).substr(0, 17), "  Quit? (Y/N) Y  ");
  EXPECT_EQ(rig.pc.AttrAt(1, 25), 0x07);
  EXPECT_EQ(rig.pc.AttrAt(17, 25), 0x07);
  EXPECT_TRUE(rig.pc.CursorVisible());
  // Two blanks, "Quit?", a blank, "(Y/N)" and another blank fill columns 1 to 14, so the default Y
  // stands in column 15.
  EXPECT_EQ(rig.pc.CursorColumn(), 15);
  EXPECT_EQ(rig.pc.CursorRow(), 25);
}

TEST(QuitPrompt, EscAndMWithAMenuDoNotAsk) {
  TestDocument doc(NumberedLines(100));
  doc.SetMenuSections({{2, "First"}, {50, "Second"}});
  ViewerRig rig(doc);
  // Queued before Start, because the opening menu already waits for a key there.
  rig.Press().Type("c");  // the menu at start-up: back to the page
  rig.Start();
  // Each opens the menu, which C leaves again.
  rig.Press().Esc().Type("c").Type("m").Type("c");
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.Row(25).substr(0, 4), " L: ");
  EXPECT_EQ(rig.Row(25).find("Quit?"), std::string::npos);
}

TEST(ColourKey, AltCStepsTheSchemeOnAColourScreen) {
  TestDocument doc(NumberedLines(100));
  doc.header().colourScheme = 17;
  ViewerRig rig(doc);
  rig.Start();
  // The steps from 17 run on in a single viewer, so each press builds on the last: 18 is the
  // highest scheme, then it wraps to 0 and goes on to 1.
  const std::uint8_t expected[] = {18, 0, 1};
  for (std::uint8_t scheme : expected) {
    rig.Press().Extended(scan::AltC);
    ASSERT_TRUE(rig.HandleKeys());
    EXPECT_EQ(rig.run().header.colourScheme, scheme);
  }
  // Scheme 1: the document's own colours, on the page and the bars.
  EXPECT_EQ(rig.run().colours.text, doc.header().ownTextColour);
  EXPECT_EQ(rig.pc.AttrAt(1, 2), doc.header().ownTextColour);
  EXPECT_EQ(rig.pc.AttrAt(1, 1), doc.header().ownBarColour);
  EXPECT_EQ(rig.pc.AttrAt(80, 25), doc.header().ownBarColour);
  EXPECT_EQ(rig.run().colours.message, 0x1F);
}

// Alt-C as the terminal delivers it: wraps past 18 (or anything above) to 0,
// steps from the header's number also after a command-line scheme, and
// redraws the bars and the page in the new colours.
TEST(ColourKey, AltCWrapsAndStepsFromTheHeadersNumber) {
  struct Case {
    std::uint8_t headerScheme;
    std::vector<std::string> arguments;
    std::uint8_t next;       // the header's number after Alt-C
    CellAttr text, bar;      // that scheme's colours
    CellAttr message;
  };
  // In the last two rows header and command line disagree: header 5 with argument 10 must give 6,
  // not 11, and header 6 with argument 0 must give 7, not 1.
  const Case cases[] = {
      {18, {}, 0, 0x07, 0x70, 0x1F},
      {25, {}, 0, 0x07, 0x70, 0x1F},
      {5, {"10"}, 6, 0x02, 0x80, 0x1F},
      {6, {"0"}, 7, 0x0E, 0x1F, 0x0F},
  };
  for (const Case& c : cases) {
    TestDocument doc(NumberedLines(100));
    doc.header().colourScheme = c.headerScheme;
    ViewerRig rig(doc);
    // Set before Start, so that the scheme from the command line is in force when the key arrives.
    rig.pc.process.SetArguments(c.arguments);
    rig.Start();
    // The literal is split because c is a hexadecimal digit: written in one piece, the escape
    // would take it in as part of its number.
    const BiosKey altC = FromTerminal("\x1b" "c");
    rig.Press().Key(altC.character, altC.scanCode);
    ASSERT_TRUE(rig.HandleKeys());
    const int from = c.headerScheme;
    EXPECT_EQ(rig.run().header.colourScheme, c.next) << from;
    EXPECT_EQ(rig.run().colours.message, c.message) << from;
    // Column 40 lies well past the short text of the lines, so this shows that the blank part of
    // the rows is recoloured too.
    for (std::uint8_t row = 2; row <= 24; ++row) EXPECT_EQ(rig.pc.AttrAt(40, row), c.text) << from << " row " << int(row);
    for (std::uint8_t col = 1; col <= 80; ++col) {
      EXPECT_EQ(rig.pc.AttrAt(col, 1), c.bar) << from << " column " << int(col);
      EXPECT_EQ(rig.pc.AttrAt(col, 25), c.bar) << from << " column " << int(col);
    }
    EXPECT_EQ(rig.Row(2), "Line 1");
    EXPECT_EQ(rig.pc.RowText(25).substr(0, 13), " L:   23  23%");
  }
}

// The message colour belongs to the scheme as well: stepping from 3 to 4 must change it from 1F to
// 0F along with the bars.
TEST(ColourKey, AltCFromSchemeThreeSetsTheMessageColourOfFour) {
  TestDocument doc(NumberedLines(100));
  doc.header().colourScheme = 3;
  ViewerRig rig(doc);
  rig.Start();
  EXPECT_EQ(rig.run().colours.message, 0x1F);
  rig.Press().Extended(scan::AltC);
  ASSERT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.run().colours.message, 0x0F);
  EXPECT_EQ(rig.run().colours.bar, 0x1E);
}

}  // namespace
