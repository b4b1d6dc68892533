// The program in a real terminal: a small probe program runs inside tmux, and
// the tests look at what the pane shows, send keys and signals, and check that
// the terminal is given back on every way out.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/tmux_server.h"
#include "tests/support/temp_files.h"

namespace {

std::string ProbePath() { return TestProgramDirectory() + "/tty_probe"; }

// Whether the process ends (is gone or a zombie) within a few seconds.
bool ProcessEnds(pid_t pid) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
    std::size_t paren = stat.rfind(')');
    if (stat.empty() || (paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'Z')) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// One tmux server with one pane of the given size running the probe under a
// shell that records the terminal settings before and after and the exit code.
class ProbePane {
 public:
  // The probe runs under a shell that records the terminal settings before and
  // after it and its exit status. With a job-control shell (set -m), as a
  // reader's shell has, what the shell does with a stopped probe is given:
  // bring it back with fg (once or twice), or kill it while it is stopped.
  // Otherwise it is a plain sh that ignores SIGINT itself, so that Ctrl-C
  // reaches only the probe's own handler.
  enum class Shell { Plain, ResumeWithFg, ResumeWithFgTwice, Interactive };
  ProbePane(int columns, int rows, const std::string& environment = "", bool resumeAfterStop = false)
      : ProbePane(columns, rows, environment, resumeAfterStop ? Shell::ResumeWithFg : Shell::Plain) {}
  ProbePane(int columns, int rows, const std::string& environment, Shell kind) {
    const std::string& dir = tmux_.directory();
    std::string probe = environment + " PROBE_MARK=" + dir + "/mark " + ShellQuote(ProbePath());
    std::string before = "stty -g > " + dir + "/before; ";
    std::string after = "; stty -g > " + dir + "/after; sleep 120";
    std::string jobs;
    switch (kind) {
      case Shell::Plain:
        break;
      case Shell::ResumeWithFg:
        jobs = "; echo stopped=$?; fg";
        break;
      case Shell::ResumeWithFgTwice:
        jobs = "; echo stopped=$?; fg; echo again=$?; fg";
        break;
      case Shell::Interactive:
        break;
    }
    if (kind == Shell::Interactive) {
      // A reader's own shell: the probe is typed at its prompt, and a stop
      // puts the shell in the foreground again.
      tmux_.Run("-u new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
                    " 'bash --norc --noprofile -i'",
                "LANG=C.UTF-8 PS1='$ '");
      Keys(ShellQuote(before + probe + "; echo stopped=$?") + " Enter");
      after_ = after;
      return;
    }
    std::string shell =
        kind != Shell::Plain
            ? "bash --norc --noprofile -c " + ShellQuote("set -m; " + before + probe + jobs + "; echo rc=$?" + after)
            : "sh -c " + ShellQuote("trap '' INT; " + before + probe + "; echo rc=$?" + after);
    tmux_.Run("-u new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " " +
              ShellQuote(shell), "LANG=C.UTF-8");
  }

  // The shell words that record the settings after the probe (for a typed command line).
  const std::string& After() const { return after_; }

  std::string Screen(bool escapes = false) {
    return tmux_.Run(std::string("capture-pane -p -J ") + (escapes ? "-e " : "") + "-t 0");
  }
  // The main screen with what scrolled off it.
  std::string History() { return tmux_.Run("capture-pane -p -J -S -200 -t 0"); }
  std::string Format(const std::string& format) {
    std::string value = tmux_.Run("display -p -t 0 " + ShellQuote(format));
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }
  void Resize(int columns, int rows) {
    tmux_.Run("resize-window -t 0 -x " + std::to_string(columns) + " -y " + std::to_string(rows));
  }
  void Keys(const std::string& keys, bool literal = false) {
    tmux_.Run(std::string("send-keys -t 0 ") + (literal ? "-l " : "") + keys);
  }

  // Polls the pane until it shows text; false at the deadline.
  bool WaitFor(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      if (Screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  bool WaitForHistory(const std::string& text) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (History().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  bool WaitForFormat(const std::string& format, const std::string& value) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (Format(format) == value) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  pid_t ProbePid() {
    std::string screen = Screen();
    std::size_t at = screen.find("PID ");
    return at == std::string::npos ? 0 : static_cast<pid_t>(std::stol(screen.substr(at + 4)));
  }

  // After the probe ended: the terminal is as it was before.
  void ExpectTerminalGivenBack() {
    EXPECT_EQ(Format("#{alternate_on}"), "0");
    EXPECT_EQ(Format("#{cursor_flag}"), "1");
    std::string before = ReadAll(tmux_.directory() + "/before");
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(ReadAll(tmux_.directory() + "/after"), before) << "stty settings differ";
  }
  bool HandlersRan() { return ReadAll(tmux_.directory() + "/mark") == "handlers ran\n"; }

 private:
  TmuxServer tmux_;  // the pane's own server; its directory holds the files the pane's shell writes
  std::string after_;  // for an interactive shell: what records the settings after the probe
};

TEST(TerminalInTmux, DrawsTheScreenWithGlyphsAndColours) {
  ProbePane pane(80, 25);
  ASSERT_TRUE(pane.WaitFor("PROBE READY rows 25 mode 3")) << pane.Screen();
  EXPECT_EQ(pane.Format("#{alternate_on}"), "1");
  EXPECT_EQ(pane.Format("#{cursor_flag}"), "0");
  std::string screen = pane.Screen();
  EXPECT_NE(screen.find("STATUS ► box ╔═╗ end"), std::string::npos) << screen;
  std::string coloured = pane.Screen(true);
  EXPECT_NE(coloured.find("44m"), std::string::npos);  // blue background
  EXPECT_NE(coloured.find("97m"), std::string::npos);  // white foreground
  EXPECT_NE(coloured.find("47m"), std::string::npos);  // the status row, black on grey
}

struct TmuxKey {
  const char* keys;     // as send-keys names them
  bool literal;         // send the text as it is
  const char* shown;    // "character scan" the probe shows
};

TEST(TerminalInTmux, KeysArriveAsPcKeys) {
  ProbePane pane(80, 25);
  ASSERT_TRUE(pane.WaitFor("PROBE READY")) << pane.Screen();
  const TmuxKey keys[] = {
      {"F1", false, "00 3B"},     {"F10", false, "00 44"},   {"S-F1", false, "00 54"},
      {"Up", false, "00 48"},     {"Down", false, "00 50"},  {"Left", false, "00 4B"},
      {"Right", false, "00 4D"},  {"Home", false, "00 47"},  {"End", false, "00 4F"},
      {"PPage", false, "00 49"},  {"NPage", false, "00 51"}, {"IC", false, "00 52"},
      {"DC", false, "00 53"},     {"BTab", false, "00 0F"},  {"C-Left", false, "00 73"},
      {"C-Right", false, "00 74"}, {"C-NPage", false, "00 76"}, {"M-c", false, "00 2E"},
      {"Escape", false, "1B 01"}, {"Enter", false, "0D 1C"}, {"BSpace", false, "08 0E"},
      {"Tab", false, "09 0F"},    {"a", false, "61 1E"},     {"C-l", false, "0C 26"},
      {"C-s", false, "13 1F"},    {"░", true, "B0 00"},
      // xterm's 8-bit meta: U+00E3 is Alt-c, U+00E9 Alt-i, where no text is typed ...
      {"ã", true, "00 2E"},       {"é", true, "00 17"},
      // ... and where it is, é is the character and ã, which the PC lacks, no key.
      {"t", false, "74 14"},      {"é", true, "82 00"},      {"ãa", true, "61 1E"},
  };
  int count = 0;
  for (const TmuxKey& key : keys) {
    pane.Keys(key.literal ? ShellQuote(key.keys) : key.keys, key.literal);
    std::string expected = "KEY " + std::to_string(++count) + ": " + key.shown;
    EXPECT_TRUE(pane.WaitFor(expected, std::chrono::seconds(3))) << key.keys << "\n" << pane.Screen();
  }
}

TEST(TerminalInTmux, NormalEndGivesTheTerminalBackWithCodeZero) {
  ProbePane pane(80, 25);
  ASSERT_TRUE(pane.WaitFor("PROBE READY"));
  pane.Keys("q");
  ASSERT_TRUE(pane.WaitFor("rc=0")) << pane.Screen();
  pane.ExpectTerminalGivenBack();
  EXPECT_TRUE(pane.HandlersRan());
}

TEST(TerminalInTmux, ProcessExitEndsWithItsCodeAfterTheHandlers) {
  ProbePane pane(80, 25);
  ASSERT_TRUE(pane.WaitFor("PROBE READY"));
  pane.Keys("x");
  ASSERT_TRUE(pane.WaitFor("rc=203")) << pane.Screen();
  pane.ExpectTerminalGivenBack();
  EXPECT_TRUE(pane.HandlersRan());
}

TEST(TerminalInTmux, ImmediateExitGivesTheTerminalBackWithoutTheHandlers) {
  ProbePane pane(80, 25);
  ASSERT_TRUE(pane.WaitFor("PROBE READY"));
  pane.Keys("i");
  ASSERT_TRUE(pane.WaitFor("rc=254")) << pane.Screen();
  pane.ExpectTerminalGivenBack();
  EXPECT_FALSE(pane.HandlersRan());
}

TEST(TerminalInTmux, MessageLeftOnTheScreenStaysReadable) {
  ProbePane pane(80, 25);
  ASSERT_TRUE(pane.WaitFor("PROBE READY"));
  pane.Keys("m");
  ASSERT_TRUE(pane.WaitFor("rc=0")) << pane.Screen();
  EXPECT_NE(pane.Screen().find("Valid colours 0..18\nrc=0"), std::string::npos) << pane.Screen();
  pane.ExpectTerminalGivenBack();
}

struct EndingSignal {
  int number;
  const char* status;  // what the shell reports: 128 + the signal
};

TEST(TerminalInTmux, EndingSignalsGiveTheTerminalBackAndEndByTheSignal) {
  const EndingSignal signals[] = {{SIGTERM, "rc=143"}, {SIGHUP, "rc=129"}, {SIGINT, "rc=130"},
                                  {SIGQUIT, "rc=131"}, {SIGSEGV, "rc=139"}, {SIGABRT, "rc=134"}};
  for (const EndingSignal& s : signals) {
    ProbePane pane(80, 25);
    ASSERT_TRUE(pane.WaitFor("PROBE READY"));
    pid_t pid = pane.ProbePid();
    ASSERT_GT(pid, 0);
    kill(pid, s.number);
    EXPECT_TRUE(pane.WaitFor(s.status)) << "signal " << s.number << "\n" << pane.Screen();
    pane.ExpectTerminalGivenBack();
  }
}

TEST(TerminalInTmux, CtrlCFromTheKeyboardEndsLikeSigint) {
  ProbePane pane(80, 25);
  ASSERT_TRUE(pane.WaitFor("PROBE READY"));
  pane.Keys("C-c");
  ASSERT_TRUE(pane.WaitFor("rc=130")) << pane.Screen();
  pane.ExpectTerminalGivenBack();
}

TEST(TerminalInTmux, StopGivesTheTerminalBackAndContinueRepaints) {
  ProbePane pane(80, 25, "", true);
  ASSERT_TRUE(pane.WaitFor("PROBE READY"));
  pane.Keys("C-z");
  // The shell reports the stop on its own screen and brings the probe back at once.
  ASSERT_TRUE(pane.WaitForFormat("#{alternate_on}", "1"));
  ASSERT_TRUE(pane.WaitFor("PROBE READY rows 25")) << pane.Screen();
  pane.Keys("F2");
  EXPECT_TRUE(pane.WaitFor("KEY 1: 00 3C")) << pane.Screen();  // raw mode again
  pane.Keys("q");
  ASSERT_TRUE(pane.WaitFor("rc=0")) << pane.Screen();
  EXPECT_NE(pane.History().find("stopped=148"), std::string::npos) << pane.History();
  pane.ExpectTerminalGivenBack();
}

TEST(TerminalInTmux, SecondStopGivesTheTerminalBackAgain) {
  ProbePane pane(80, 25, "", ProbePane::Shell::ResumeWithFgTwice);
  ASSERT_TRUE(pane.WaitFor("PROBE READY"));
  // fg brings the probe back in raw mode after each stop.
  pane.Keys("C-z");
  pane.Keys("F2");
  ASSERT_TRUE(pane.WaitFor("KEY 1: 00 3C")) << pane.Screen();
  pane.Keys("C-z");
  pane.Keys("F3");
  ASSERT_TRUE(pane.WaitFor("KEY 2: 00 3D")) << pane.Screen();
  pane.Keys("q");
  ASSERT_TRUE(pane.WaitFor("rc=0")) << pane.Screen();
  // Each stop was reported by the shell on its own screen, which the probe had
  // given back (on the probe's screen the report would be painted over).
  EXPECT_NE(pane.History().find("stopped=148"), std::string::npos) << pane.History();
  EXPECT_NE(pane.History().find("again=148"), std::string::npos) << pane.History();
  pane.ExpectTerminalGivenBack();
}

TEST(TerminalInTmux, StoppedProgramKilledFromTheShellEndsAtOnce) {
  ProbePane pane(80, 25, "", ProbePane::Shell::Interactive);
  ASSERT_TRUE(pane.WaitFor("PROBE READY"));
  pid_t pid = pane.ProbePid();
  ASSERT_GT(pid, 0);
  pane.Keys("C-z");
  ASSERT_TRUE(pane.WaitForFormat("#{alternate_on}", "0"));
  pane.Keys("'bg; sleep 0.3; kill %1; sleep 0.3; echo rc=$?" + pane.After() + "' Enter");
  // The reader continues the probe in the background, then kill %1 sends
  // SIGTERM; the probe must not take or read the terminal there (that would
  // stop it again on SIGTTOU or SIGTTIN) but end.
  // (The shell's own wait may report the old stop first: the process is watched.)
  EXPECT_TRUE(ProcessEnds(pid)) << pane.History();
  EXPECT_TRUE(pane.WaitForHistory("stopped=148")) << pane.History();
  EXPECT_EQ(pane.History().find("Stopped (tty output)"), std::string::npos) << pane.History();
  ASSERT_TRUE(pane.WaitFor("rc=0")) << pane.Screen();
  pane.ExpectTerminalGivenBack();
}

TEST(TerminalInTmux, BurstOfKeysLosesNone) {
  ProbePane pane(80, 25);
  ASSERT_TRUE(pane.WaitFor("PROBE READY"));
  pane.Keys("-N 150 Down");
  EXPECT_TRUE(pane.WaitFor("KEY 150: 00 50")) << pane.Screen();
}

TEST(TerminalInTmux, ResizeRepaintsTheWholeScreen) {
  ProbePane pane(80, 25);
  ASSERT_TRUE(pane.WaitFor("PROBE READY"));
  pane.Keys("a");
  ASSERT_TRUE(pane.WaitFor("KEY 1: 61 1E"));
  // Too small: a notice instead of a broken picture; large enough again: everything back.
  pane.Resize(60, 25);
  ASSERT_TRUE(pane.WaitFor("Make the terminal at least 80 columns wide and 25 rows high.")) << pane.Screen();
  pane.Resize(80, 20);
  ASSERT_TRUE(pane.WaitFor("Make the terminal at least 80 columns wide and 25 rows high.")) << pane.Screen();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(pane.Screen().find("PROBE READY"), std::string::npos);
  pane.Resize(90, 30);
  ASSERT_TRUE(pane.WaitFor("PROBE READY rows 25")) << pane.Screen();
  std::string screen = pane.Screen();
  EXPECT_NE(screen.find("KEY 1: 61 1E"), std::string::npos) << screen;
  EXPECT_NE(screen.find("STATUS ► box"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Make the terminal"), std::string::npos) << screen;
}

TEST(TerminalInTmux, ScreenRowsAreTheMostTheTerminalAndAdapterHold) {
  struct RowCase {
    int rows;                 // terminal rows
    const char* environment;  // settings
    const char* shown;        // what the probe reports
  };
  const RowCase cases[] = {
      {50, "", "rows 50 mode 3"},
      {45, "", "rows 43 mode 3"},
      {49, "VIEWER_ADAPTER=ega", "rows 43 mode 3"},
      {50, "VIEWER_ADAPTER=cga", "rows 25 mode 3"},
      {50, "VIEWER_ADAPTER=mda", "rows 25 mode 7"},
      {25, "TERM=no-entry-terminal", "rows 25 mode 7"},
      {25, "NO_COLOR=1", "rows 25 mode 7"},
  };
  for (const RowCase& c : cases) {
    ProbePane pane(80, c.rows, c.environment);
    EXPECT_TRUE(pane.WaitFor(std::string("PROBE READY ") + c.shown)) << c.environment << "\n" << pane.Screen();
  }
}

TEST(TerminalInTmux, TooSmallTerminalIsRefusedBeforeAnythingIsDrawn) {
  for (auto [columns, rows] : {std::pair{79, 25}, std::pair{80, 24}}) {
    ProbePane pane(columns, rows);
    ASSERT_TRUE(pane.WaitFor("rc=1")) << pane.Screen();
    std::string screen = pane.Screen();
    EXPECT_NE(screen.find("at least 80 columns and 25 rows"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("PROBE READY"), std::string::npos);
    pane.ExpectTerminalGivenBack();
  }
}

// A terminal whose entry cannot place the cursor (dumb) cannot show a screen:
// refused in words with status 1, the terminal untouched. A name without an
// entry is still taken as ANSI and shows the screen.
TEST(TerminalInTmux, TerminalThatCannotPlaceItsCursorIsRefused) {
  {
    ProbePane pane(80, 25, "TERM=dumb");
    ASSERT_TRUE(pane.WaitFor("rc=1")) << pane.Screen();
    std::string screen = pane.Screen();
    EXPECT_NE(screen.find("TERM=dumb cannot move its cursor"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("PROBE READY"), std::string::npos) << screen;
    pane.ExpectTerminalGivenBack();
  }
  ProbePane pane(80, 25, "TERM=no-such-terminal-here");
  EXPECT_TRUE(pane.WaitFor("PROBE READY")) << pane.Screen();
}

TEST(TerminalInTmux, DelayShowsTheScreenBeforeItWaits) {
  ProbePane pane(80, 25);
  ASSERT_TRUE(pane.WaitFor("PROBE READY"));
  pane.Keys("z");
  // AWAKE overwrites SLEEPING after the delay: SLEEPING is only ever seen when
  // the frame went out before the wait.
  EXPECT_TRUE(pane.WaitFor("SLEEPING", std::chrono::seconds(3))) << pane.Screen();
  EXPECT_TRUE(pane.WaitFor("AWAKE"));
}

TEST(TerminalInTmux, CursorShowsWhereTheBiosPutsIt) {
  ProbePane pane(80, 25);
  ASSERT_TRUE(pane.WaitFor("PROBE READY"));
  pane.Keys("c");
  ASSERT_TRUE(pane.WaitForFormat("#{cursor_flag}", "1"));
  EXPECT_EQ(pane.Format("#{cursor_x},#{cursor_y}"), "9,4");
}

TEST(TerminalWithoutTty, NotATerminalIsRefusedWithStatusOne) {
  std::string command = ShellQuote(ProbePath()) + " < /dev/null 2>&1 > /dev/null";
  std::string output = Shell("sh -c " + ShellQuote(command + "; echo rc=$?"));
  EXPECT_NE(output.find("must be a terminal"), std::string::npos) << output;
  EXPECT_NE(output.find("rc=1"), std::string::npos) << output;
}

TEST(TerminalWithoutTty, BadSettingIsRefusedWithStatusOne) {
  std::string output = Shell("sh -c " + ShellQuote("VIEWER_ADAPTER=hercules " + ShellQuote(ProbePath()) +
                                            " < /dev/null 2>&1 > /dev/null; echo rc=$?"));
  EXPECT_NE(output.find("VIEWER_ADAPTER=hercules is not an adapter"), std::string::npos) << output;
  EXPECT_NE(output.find("rc=1"), std::string::npos) << output;
}

TEST(TerminalWithoutTty, BadExpandedMemorySettingIsRefusedWithStatusOne) {
  std::string output = Shell("sh -c " + ShellQuote("VIEWER_EMS=lots " + ShellQuote(ProbePath()) +
                                            " < /dev/null 2>&1 > /dev/null; echo rc=$?"));
  EXPECT_NE(output.find("VIEWER_EMS must be a number of kilobytes from 0 to 32768"), std::string::npos) << output;
  EXPECT_NE(output.find("rc=1"), std::string::npos) << output;
}

}  // namespace
