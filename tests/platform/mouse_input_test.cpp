// The terminal's mouse: its reports read among the keys (xterm's SGR form and
// the old byte form), which of them the viewer gets and as what, the settings
// that switch reporting on and off, and the bytes that do it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/key_parser.h"
#include "platform/terminal/mouse_reports.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_session.h"
#include "tests/support/terminfo_entries.h"

namespace {

// The span only views the string's storage, so the string must outlive its use. A temporary made
// in a call's argument lasts until that statement ends, which is long enough for a parse or a
// feed. A plain literal turned into the string ends at its first zero byte, so input holding one
// is built with an explicit length.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// The old form's byte for a value: 32 more.
std::string OldForm(int button, int column, int row) {
  // The sum is cut down to one byte, so 223 is the last value that fits: 223 + 32 = 255. Button 65
  // at column 80, row 25 gives the bytes 97, 112 and 57.
  return std::string("\x1b[M") + static_cast<char>(32 + button) + static_cast<char>(32 + column) +
         static_cast<char>(32 + row);
}

// Columns and rows count from 1, and consumed is the length of the whole report in bytes.
struct ReportCase {
  const char* what;
  std::string bytes;
  std::uint16_t button, column, row;
  bool released;
  std::size_t consumed;
};

TEST(MouseReports, BothFormsAreReadWithButtonCellAndDirection) {
  // The SGR form tells press from release by its final letter, M or m, and keeps the button
  // number. The old form has no such letter: button 3 means a release, without saying of which
  // button. Its length is fixed at 6 bytes, while the SGR length grows with the digits: 81;80;50
  // takes 3 + 8 + 1 = 12.
  const ReportCase cases[] = {
      {"SGR press of the first button", "\x1b[<0;10;5M", 0, 10, 5, false, 10},
      {"SGR release", "\x1b[<0;10;5m", 0, 10, 5, true, 10},
      {"SGR wheel up", "\x1b[<64;1;1M", 64, 1, 1, false, 10},
      {"SGR wheel down with Ctrl", "\x1b[<81;80;50M", 81, 80, 50, false, 12},
      {"SGR past column 223", "\x1b[<0;300;2M", 0, 300, 2, false, 11},
      {"old form press", OldForm(0, 10, 5), 0, 10, 5, false, 6},
      {"old form release", OldForm(3, 10, 5), 3, 10, 5, true, 6},
      {"old form wheel down", OldForm(65, 80, 25), 65, 80, 25, false, 6},
      {"old form at column 223, its last", OldForm(0, 223, 1), 0, 223, 1, false, 6},
  };
  for (const ReportCase& c : cases) {
    const ParseResult r = ParseTerminalKey(Bytes(c.bytes), TerminalFamily::Xterm);
    // The mouse fields are compared only once the outcome says there is a report. A failure here
    // ends the test, so later cases are not tried.
    ASSERT_EQ(r.outcome, ParseOutcome::Mouse) << c.what;
    EXPECT_EQ(r.consumed, c.consumed) << c.what;
    EXPECT_EQ(r.mouse.button, c.button) << c.what;
    EXPECT_EQ(r.mouse.column, c.column) << c.what;
    EXPECT_EQ(r.mouse.row, c.row) << c.what;
    EXPECT_EQ(r.mouse.released, c.released) << c.what;
  }
}

TEST(MouseReports, UnfinishedReportsWaitAndBrokenOnesAreDropped) {
  // The loop variable is a string of its own, not a reference to a literal, so the span made from
  // it stays valid through the parse. The last entry has the button and column bytes and lacks
  // only the row.
  for (const std::string partial : {"\x1b[<", "\x1b[<0;1", "\x1b[<64;12;", "\x1b[M", "\x1b[M ", "\x1b[M !"}) {
    EXPECT_EQ(ParseTerminalKey(Bytes(partial), TerminalFamily::Xterm).outcome, ParseOutcome::NeedMore) << partial;
  }
  struct Broken {
    std::string bytes;
    std::size_t consumed;  // dropped up to here; the rest is read again
  };
  // The count shows where reading resumes. With an empty field it stops after the second
  // semicolon, 6 bytes in, and leaves "5M" to be read as ordinary input. With a field too many it
  // stops after the third semicolon, at 9, and leaves "3M". A foreign final such as x is dropped
  // with the report, but an Esc is left in place.
  const Broken broken[] = {
      {"\x1b[<0;5M", 7},       // a field missing
      {"\x1b[<0;;5M", 6},      // an empty field
      {"\x1b[<0;0;5M", 9},     // column 0 is no cell
      {"\x1b[<0;1;2;3M", 9},   // a field too many
      {"\x1b[<0;1x", 7},       // another final ends it
      {"\x1b[<0;1\x1b", 6},    // Esc starts the next input
      {OldForm(0, 0, 5), 6},   // old form: a cell past column 223 comes as a byte below 33
      {std::string("\x1b[M\x20\xff\x00", 6), 6},
  };
  for (const Broken& b : broken) {
    const ParseResult r = ParseTerminalKey(Bytes(b.bytes), TerminalFamily::Xterm);
    // The message leaves out the leading Esc, so that printing it does not start a control
    // sequence.
    EXPECT_EQ(r.outcome, ParseOutcome::Rejected) << b.bytes.substr(1);
    EXPECT_EQ(r.consumed, b.consumed) << b.bytes.substr(1);
  }
}

TEST(MouseReports, TheViewerGetsClicksOfTheFirstButtonAndWheelSteps) {
  struct EventCase {
    MouseReport report;
    MouseAction action;  // kNone: nothing reaches the viewer
  };
  // The button number is a sum of flags: 4 for Shift, 16 for Ctrl, 32 for motion and 64 for the
  // wheel. The modifiers must not hide a click, while motion turns the same button into a drag
  // that is ignored.
  const EventCase cases[] = {
      {{0, 5, 6, false}, MouseAction::kClick},
      {{4, 5, 6, false}, MouseAction::kClick},       // with Shift (where the terminal reports it)
      {{16, 5, 6, false}, MouseAction::kClick},      // with Ctrl
      {{0, 5, 6, true}, MouseAction::kNone},         // released
      {{1, 5, 6, false}, MouseAction::kNone},        // middle button
      {{2, 5, 6, false}, MouseAction::kNone},        // right button
      {{32, 5, 6, false}, MouseAction::kNone},       // dragged
      {{64, 5, 6, false}, MouseAction::kWheelUp},
      {{65, 5, 6, false}, MouseAction::kWheelDown},
      {{66, 5, 6, false}, MouseAction::kNone},       // wheel left
      {{0, 256, 6, false}, MouseAction::kNone},      // past any cell of the screen
  };
  for (const EventCase& c : cases) {
    // The 4 is the number of lines for a wheel step. It comes back in the event for the wheel,
    // while a click carries 0.
    const std::optional<MouseEvent> event = MouseEventOf(c.report, 4);
    if (c.action == MouseAction::kNone) {
      EXPECT_FALSE(event) << c.report.button;
      // An empty event must not reach the checks below, which look inside it.
      continue;
    }
    ASSERT_TRUE(event) << c.report.button;
    EXPECT_EQ(event->action, c.action);
    EXPECT_EQ(event->column, 5);
    EXPECT_EQ(event->row, 6);
    EXPECT_EQ(event->lines, c.action == MouseAction::kClick ? 0 : 4);
  }
}

// Takes keys until none is ready, so the input is drained and a second call would return only what
// was fed since.
std::vector<BiosKey> Keys(TerminalInput& input) {
  std::vector<BiosKey> keys;
  while (std::optional<BiosKey> key = TakeKey(input)) keys.push_back(*key);
  return keys;
}

TEST(MouseReports, EventsComeAmongTheKeysInOrderAlsoWhenCutInTwo) {
  TerminalInput input;
  // Differs from the default of 3, so the 7 found in the wheel event must have come from this
  // field.
  input.wheelLines = 7;
  // The cut falls just before the row: the next feed starts with "3M", which completes the report
  // as column 12, row 3.
  FeedInput(input, Bytes("a\x1b[<65;12;"));
  FeedInput(input, Bytes("3Mb\x1b[<0;80;25M\x1b[<0;80;25m"));
  // The old form is cut after its button byte. The two position bytes come with the next feed,
  // directly followed by the Up key.
  FeedInput(input, Bytes(OldForm(0, 1, 1).substr(0, 4)));
  FeedInput(input, Bytes(OldForm(0, 1, 1).substr(4) + "\x1b[A"));
  const std::vector<BiosKey> keys = Keys(input);
  // The release adds nothing, which leaves a, wheel, b, click, click and Up. The size must hold
  // before the keys are indexed.
  ASSERT_EQ(keys.size(), 6u);
  EXPECT_EQ(keys[0].character, 'a');
  ASSERT_TRUE(IsMouseKey(keys[1]));
  EXPECT_EQ(keys[1].mouse.action, MouseAction::kWheelDown);
  EXPECT_EQ(keys[1].mouse.column, 12);
  EXPECT_EQ(keys[1].mouse.row, 3);
  EXPECT_EQ(keys[1].mouse.lines, 7);
  EXPECT_EQ(keys[2].character, 'b');
  // The screen's last cell, pressed and released: one click.
  ASSERT_TRUE(IsMouseKey(keys[3]));
  EXPECT_EQ(keys[3].mouse.action, MouseAction::kClick);
  EXPECT_EQ(keys[3].mouse.column, 80);
  EXPECT_EQ(keys[3].mouse.row, 25);
  ASSERT_TRUE(IsMouseKey(keys[4]));
  EXPECT_EQ(keys[4].mouse.column, 1);
  EXPECT_EQ(keys[5].scanCode, 0x48);  // Up
  EXPECT_FALSE(IsMouseKey(keys[5]));
}

TEST(MouseReports, EscBeforeAReportIsTheEscKeyAndTheReportStillComes) {
  TerminalInput input;
  // The first Esc has to be given out alone, as character 27, because the second one already opens
  // the report.
  FeedInput(input, Bytes("\x1b\x1b[<0;3;4M"));
  const std::vector<BiosKey> keys = Keys(input);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].character, 27);
  ASSERT_TRUE(IsMouseKey(keys[1]));
  EXPECT_EQ(keys[1].mouse.column, 3);
  EXPECT_EQ(keys[1].mouse.row, 4);
}

TEST(MouseReports, AReportPastColumn223InTheOldFormIsDroppedWholeAndTheNextKeyRead) {
  TerminalInput input;
  // Column 224 would need 224 + 32 = 256, which wraps to a zero byte, hence the explicit length of
  // 6. The row byte 0x30 is also the character 0, so a report dropped only in part would show up
  // as an extra key before q.
  FeedInput(input, Bytes(std::string("\x1b[M\x20\x00\x30", 6) + "q"));
  const std::vector<BiosKey> keys = Keys(input);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].character, 'q');
}

TEST(MouseSettings, OnWhereTheEntryReportsTheMouseUnlessSwitchedOff) {
  struct Case {
    std::map<std::string, std::string> environment;
    bool mouse;
  };
  // An explicit 0 or 1 wins over the terminal's entry in both directions, and an empty value
  // counts as not set.
  const Case cases[] = {
      {{{"TERM", "xterm"}}, true},
      {{{"TERM", "xterm-256color"}}, true},
      {{{"TERM", "screen"}}, true},
      {{{"TERM", "tmux-256color"}}, true},
      {{{"TERM", "vt100"}}, false},
      {{{"TERM", "linux"}}, true},  // its entry names the mouse (gpm)
      {{{"TERM", "dumb"}}, false},
      {{}, false},
      {{{"TERM", "xterm"}, {"VIEWER_MOUSE", "0"}}, false},
      {{{"TERM", "xterm"}, {"VIEWER_MOUSE", "1"}}, true},
      {{{"TERM", "vt100"}, {"VIEWER_MOUSE", "1"}}, true},
      {{{"TERM", "xterm"}, {"VIEWER_MOUSE", ""}}, true},
  };
  for (const Case& c : cases) {
    const SettingsResult result = ReadSettingsFor(c.environment);
    // The map is const, so a missing name has to be tested for before it is looked up.
    std::string where = c.environment.count("TERM") ? c.environment.at("TERM") : "(no TERM)";
    if (c.environment.count("VIEWER_MOUSE")) where += " VIEWER_MOUSE=" + c.environment.at("VIEWER_MOUSE");
    EXPECT_TRUE(result.error.empty()) << where;
    EXPECT_EQ(result.settings.mouse, c.mouse) << where;
  }
}

TEST(MouseSettings, WheelLinesFromOneToTenThreeByDefault) {
  EXPECT_EQ(ReadSettingsFor({}).settings.wheelLines, 3);
  EXPECT_EQ(ReadSettingsFor({{"VIEWER_MOUSE_LINES", "1"}}).settings.wheelLines, 1);
  EXPECT_EQ(ReadSettingsFor({{"VIEWER_MOUSE_LINES", "10"}}).settings.wheelLines, 10);
  // The values just outside both ends, a negative one, a number with trailing text and plain text
  // are each refused, with an error that names the variable.
  for (const char* wrong : {"0", "11", "-1", "3x", "abc"}) {
    EXPECT_NE(ReadSettingsFor({{"VIEWER_MOUSE_LINES", wrong}}).error.find("VIEWER_MOUSE_LINES"), std::string::npos)
        << wrong;
  }
  EXPECT_NE(ReadSettingsFor({{"VIEWER_MOUSE", "yes"}}).error.find("VIEWER_MOUSE=yes"), std::string::npos);
}

TEST(MouseSettings, TakingTheTerminalSwitchesReportingOnAndGivingItBackOff) {
  TerminalSettings on = ReadSettingsFor({{"TERM", "xterm"}}).settings;
  const std::string enter = TerminalEnterBytes(on), leave = TerminalLeaveBytes(on);
  // The reports (1000), in the SGR form (1006) where the terminal has it.
  EXPECT_NE(enter.find("\x1b[?1000h"), std::string::npos);
  EXPECT_NE(enter.find("\x1b[?1006h"), std::string::npos);
  EXPECT_NE(leave.find("\x1b[?1000l"), std::string::npos);
  EXPECT_NE(leave.find("\x1b[?1006l"), std::string::npos);
  TerminalSettings off = ReadSettingsFor({{"TERM", "xterm"}, {"VIEWER_MOUSE", "0"}}).settings;
  // The search leaves out the final letter, so neither switching on nor switching off may appear
  // here.
  EXPECT_EQ(TerminalEnterBytes(off).find("\x1b[?1000"), std::string::npos);
  // Giving the terminal back switches reporting off all the same: a program
  // run meanwhile may have left it on.
  EXPECT_EQ(TerminalLeaveBytes(off).find("\x1b[?1000h"), std::string::npos);
  EXPECT_NE(TerminalLeaveBytes(off).find("\x1b[?1000l"), std::string::npos);
}

}  // namespace
