// Settings from the environment, the choice of screen rows, and the host
// process record (environment without case, exit handlers, exit code).

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/terminal/host_process.h"
#include "platform/terminal/terminal_settings.h"
#include "tests/support/terminfo_entries.h"

namespace {

// Checks ReadSettingsFor, ChooseScreenRows and HostProcess through their results alone. The
// settings tests hand over a map of variables in place of the real environment, so the outcome
// doesn't depend on the shell that runs them, and Read shortens that call. Each read gives both
// settings and an error text, which is empty when the variables are accepted. The HostProcess
// tests share a fixture that builds C-style argument and environment arrays, and those that end
// the process do so in a child.
SettingsResult Read(const std::map<std::string, std::string>& variables) { return ReadSettingsFor(variables); }

struct AdapterCase {
  std::map<std::string, std::string> environment;
  AdapterModel adapter;
  // Not simply colour against monochrome: Mda, EgaMono and VgaMono expect 7, while McgaMono
  // expects 3 like the colour adapters.
  std::uint8_t mode;
};

// VIEWER_ADAPTER outranks what TERM suggests, in either letter case: "VGA" on a dumb terminal
// still gives VgaColour. Without it, COLORTERM gives vt100 colour, and NO_COLOR takes colour from
// xterm only when its value is not empty.
TEST(TerminalSettings, AdapterFollowsTheSettingOrTheTerminalsColours) {
  const AdapterCase cases[] = {
      {{{"TERM", "xterm-256color"}}, AdapterModel::VgaColour, 3},
      {{{"TERM", "screen"}}, AdapterModel::VgaColour, 3},
      {{{"TERM", "linux"}}, AdapterModel::VgaColour, 3},
      {{}, AdapterModel::Mda, 7},  // no TERM
      {{{"TERM", "dumb"}}, AdapterModel::Mda, 7},
      {{{"TERM", "vt100"}}, AdapterModel::Mda, 7},
      {{{"TERM", "xterm-mono"}}, AdapterModel::Mda, 7},
      {{{"TERM", "vt100"}, {"COLORTERM", "truecolor"}}, AdapterModel::VgaColour, 3},
      {{{"TERM", "xterm"}, {"NO_COLOR", "1"}}, AdapterModel::Mda, 7},
      {{{"TERM", "xterm"}, {"NO_COLOR", ""}}, AdapterModel::VgaColour, 3},
      {{{"TERM", "xterm"}, {"VIEWER_ADAPTER", "mda"}}, AdapterModel::Mda, 7},
      {{{"TERM", "xterm"}, {"VIEWER_ADAPTER", "cga"}}, AdapterModel::Cga, 3},
      {{{"TERM", "xterm"}, {"VIEWER_ADAPTER", "ega-mono"}}, AdapterModel::EgaMono, 7},
      {{{"TERM", "xterm"}, {"VIEWER_ADAPTER", "ega"}}, AdapterModel::EgaColour, 3},
      {{{"TERM", "xterm"}, {"VIEWER_ADAPTER", "mcga-mono"}}, AdapterModel::McgaMono, 3},
      {{{"TERM", "xterm"}, {"VIEWER_ADAPTER", "mcga"}}, AdapterModel::McgaColour, 3},
      {{{"TERM", "xterm"}, {"VIEWER_ADAPTER", "vga-mono"}}, AdapterModel::VgaMono, 7},
      {{{"TERM", "dumb"}, {"VIEWER_ADAPTER", "VGA"}}, AdapterModel::VgaColour, 3},
  };
  for (const AdapterCase& c : cases) {
    SettingsResult result = Read(c.environment);
    // The count comes first because at() throws for a missing key, and one case has no TERM.
    std::string where = c.environment.count("TERM") ? c.environment.at("TERM") : "(no TERM)";
    EXPECT_TRUE(result.error.empty()) << where;
    EXPECT_EQ(result.settings.adapter, c.adapter) << where;
    EXPECT_EQ(result.settings.initialMode, c.mode) << where;
  }
}

TEST(TerminalSettings, WrongSettingsAreReportedByName) {
  // An empty error would also give npos, so this proves both that an error came back and that it
  // quotes the name and the rejected value.
  EXPECT_NE(Read({{"VIEWER_ADAPTER", "hercules"}}).error.find("VIEWER_ADAPTER=hercules"), std::string::npos);
  // Not a number, negative, digits with a trailing letter, far too large, and one above the
  // accepted top of 5000.
  for (const char* value : {"abc", "-5", "10x", "99999", "5001"}) {
    EXPECT_NE(Read({{"VIEWER_ESC_TIMEOUT_MS", value}}).error.find("VIEWER_ESC_TIMEOUT_MS"), std::string::npos)
        << value;
  }
}

TEST(TerminalSettings, EscTimeout) {
  EXPECT_EQ(Read({}).settings.escTimeoutMs, 50u);
  EXPECT_EQ(Read({{"VIEWER_ESC_TIMEOUT_MS", "120"}}).settings.escTimeoutMs, 120u);
  // Zero is a value of its own and must not fall back to the default of 50.
  EXPECT_EQ(Read({{"VIEWER_ESC_TIMEOUT_MS", "0"}}).settings.escTimeoutMs, 0u);
  // The README's range ends at 5000, and that value is taken.
  EXPECT_EQ(Read({{"VIEWER_ESC_TIMEOUT_MS", "5000"}}).settings.escTimeoutMs, 5000u);
}

TEST(TerminalSettings, TerminalFamilyAndCursorShapesFromTerm) {
  TerminalSettings xterm = Read({{"TERM", "xterm-256color"}}).settings;
  EXPECT_EQ(xterm.family, TerminalFamily::Xterm);
  EXPECT_TRUE(xterm.cursorShapes);
  EXPECT_FALSE(xterm.linuxConsole);
  TerminalSettings linux = Read({{"TERM", "linux"}}).settings;
  EXPECT_EQ(linux.family, TerminalFamily::Linux);
  EXPECT_FALSE(linux.cursorShapes);
  EXPECT_TRUE(linux.linuxConsole);
  EXPECT_EQ(Read({{"TERM", "rxvt-unicode-256color"}}).settings.family, TerminalFamily::Rxvt);
  // The name starts with screen, yet the part after the dot decides the family.
  EXPECT_EQ(Read({{"TERM", "screen.xterm-256color"}}).settings.family, TerminalFamily::Xterm);
}

// The result is a row count the adapter has, not the terminal's own height: with VgaColour, 49
// rows are one short of 50 and give 43, and 42 are one short of 43 and give 25.
TEST(TerminalSettings, ScreenRowsAreTheMostBothCanShow) {
  EXPECT_EQ(ChooseScreenRows(AdapterModel::VgaColour, 60), 50);
  EXPECT_EQ(ChooseScreenRows(AdapterModel::VgaColour, 50), 50);
  EXPECT_EQ(ChooseScreenRows(AdapterModel::VgaColour, 49), 43);
  EXPECT_EQ(ChooseScreenRows(AdapterModel::VgaColour, 42), 25);
  EXPECT_EQ(ChooseScreenRows(AdapterModel::EgaColour, 60), 43);
  EXPECT_EQ(ChooseScreenRows(AdapterModel::Cga, 60), 25);
  EXPECT_EQ(ChooseScreenRows(AdapterModel::Mda, 60), 25);
  EXPECT_EQ(ChooseScreenRows(AdapterModel::McgaColour, 60), 25);
}

// argv and env hold pointers into the strings of argvText and envText, so those vectors must not
// grow or change after SetUp, or the pointers may dangle.
class HostProcessTest : public ::testing::Test {
 protected:
  std::vector<std::string> argvText{"/usr/bin/indexview", "7"};
  std::vector<std::string> envText{"PATH=/bin:/usr/bin", "Path=other", "Comspec=C:\\COMMAND.COM", "EMPTY=",
                                   "NOEQUALS"};
  std::vector<char*> argv;
  std::vector<char*> env;
  void SetUp() override {
    // The reference matters: a copy of the string would die at the end of each pass and leave its
    // pointer dangling.
    for (std::string& s : argvText) argv.push_back(s.data());
    for (std::string& s : envText) env.push_back(s.data());
    // The environment is passed without a count, so a null pointer has to mark its end; argv goes
    // with its size.
    env.push_back(nullptr);
  }
};

TEST_F(HostProcessTest, ArgumentsAndEnvironmentAsDosSeesThem) {
  HostProcess process(static_cast<int>(argv.size()), argv.data(), env.data());
  EXPECT_EQ(process.Arguments(), std::vector<std::string>{"7"});
  EXPECT_EQ(process.Environment("PATH"), "/bin:/usr/bin");
  EXPECT_EQ(process.Environment("Path"), "other");  // an exact match first
  EXPECT_EQ(process.Environment("COMSPEC"), "C:\\COMMAND.COM");
  // A variable set to nothing gives an empty string, distinct from the nullopt of a missing name
  // or an entry without an equals sign.
  EXPECT_EQ(process.Environment("empty"), "");
  EXPECT_EQ(process.Environment("NOEQUALS"), std::nullopt);
  EXPECT_EQ(process.Environment("MISSING"), std::nullopt);
  EXPECT_FALSE(process.ProgramDirectory().empty());
}

// The host's end ends the process: each case runs in a child (a death
// test) whose handlers tell on the error output what ran.
TEST_F(HostProcessTest, ExitRunsTheHandlersLastFirstOnceAndGivesTheCode) {
  // The pattern is anchored at both ends, so a second run of the handlers, or the order 1 then 2,
  // would fail the match.
  EXPECT_EXIT(
      {
        HostProcess process(static_cast<int>(argv.size()), argv.data(), env.data());
        process.AddExitHandler([] { std::fputs("1\n", stderr); });
        process.AddExitHandler([] { std::fputs("2\n", stderr); });
        // Run once already: the exit does not run them again.
        process.RunExitHandlers();
        process.Exit(203);
      },
      testing::ExitedWithCode(203), "^2\n1\n$");
}

// The handler added last runs first and calls Exit(254) from inside Exit(0). The inner code
// replaces 0, and the handler still waiting prints its line exactly once.
TEST_F(HostProcessTest, HandlerThatEndsTheProcessSetsTheCodeAndTheOthersStillRun) {
  EXPECT_EXIT(
      {
        HostProcess process(static_cast<int>(argv.size()), argv.data(), env.data());
        process.AddExitHandler([] { std::fputs("first ran\n", stderr); });
        process.AddExitHandler([&process] { process.Exit(254); });
        process.Exit(0);
      },
      testing::ExitedWithCode(254), "^first ran\n$");
}

}  // namespace
