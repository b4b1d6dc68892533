// A program run from the viewer in a real terminal: a probe runs on the PC
// inside tmux and, on a key, runs a child program with the terminal handed
// over. The child reports what it was given; the tests look at the pane,
// type to the child, stop and continue it, and check the viewer's screen
// afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/tmux_server.h"
#include "tests/support/temp_files.h"

namespace {

// The state letter of a process (R, S, T, ...), '?' when it is gone.
char ProcessState(long pid) {
  std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
  std::size_t close = stat.rfind(") ");
  return close == std::string::npos ? '?' : stat[close + 2];
}

// The foreground process group of the terminal a process has.
long TerminalForeground(long pid) {
  const std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
  std::istringstream fields(stat.substr(stat.rfind(") ") + 2));
  std::string state;
  long ppid = 0, group = 0, session = 0, tty = 0, foreground = 0;
  fields >> state >> ppid >> group >> session >> tty >> foreground;
  return foreground;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The probe in a pane under a shell that records the terminal's settings
// before and after it. With jobControl the shell is bash with set -m, and it
// continues a stopped probe (fg) once the test makes the file "go"; without,
// it is a plain sh that ignores SIGINT, which the probe inherits. afterStop
// is what the shell does with the stopped probe once "go" is there ({dir}
// stands for the directory of the files).
class HandoverPane {
 public:
  HandoverPane(int columns, int rows, const std::string& child, bool jobControl = false,
               const std::string& afterStopWithDir = "fg", const std::string& environment = "") {
    const std::string& dir = tmux_.directory();
    std::string probe = environment + " PROBE_CHILD=" + ShellQuote(child) + " PROBE_TAIL='a \"b c\"' EXEC_CHILD_MODE=terminal" +
                        " EXEC_CHILD_OUT=" + dir + "/report " + ShellQuote(TestProgramDirectory() + "/handover_probe");
    std::string before = "stty -g > " + dir + "/before; ";
    std::string after = "; stty -g > " + dir + "/after; sleep 120";
    std::string afterStop = afterStopWithDir;
    for (std::size_t at; (at = afterStop.find("{dir}")) != std::string::npos;) afterStop.replace(at, 5, dir);
    std::string shell =
        jobControl ? "bash --norc --noprofile -c " +
                         ShellQuote("set -m; " + before + probe + "; echo stopped=$?; while [ ! -e " + dir +
                                    "/go ]; do sleep 0.05; done; " + afterStop + "; echo rc=$?" + after)
                   : "sh -c " + ShellQuote("trap '' INT; " + before + probe + "; echo rc=$?" + after);
    tmux_.Run("-u new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " " +
                  ShellQuote(shell),
              "LANG=C.UTF-8");
  }

  std::string Screen() { return tmux_.Run("capture-pane -p -J -t 0"); }
  std::string History() { return tmux_.Run("capture-pane -p -J -S -200 -t 0"); }
  std::string Line(int row) {
    std::istringstream lines(Screen());
    std::string line;
    for (int r = 1; r <= row && std::getline(lines, line); ++r) {
    }
    return line;
  }
  std::string Format(const std::string& format) {
    std::string value = tmux_.Run("display -p -t 0 " + ShellQuote(format));
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }
  void Keys(const std::string& keys) { tmux_.Run("send-keys -t 0 " + keys); }
  void Type(const std::string& text) { tmux_.Run("send-keys -t 0 -l " + ShellQuote(text)); }
  void Resize(int columns, int rows) {
    tmux_.Run("resize-window -t 0 -x " + std::to_string(columns) + " -y " + std::to_string(rows));
  }
  std::string Report() { return ReadAll(tmux_.directory() + "/report"); }
  void Go(const std::string& name = "go") { std::ofstream(tmux_.directory() + "/" + name) << "go\n"; }
  long ShellPid() { return std::stol(Format("#{pane_pid}")); }

  bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  bool WaitFor(const std::string& text) {
    return WaitUntil([&] { return Contains(Screen(), text); });
  }
  bool WaitForReport(const std::string& text) {
    return WaitUntil([&] { return Contains(Report(), text); });
  }

  long ViewerPid() {
    std::string screen = Screen();
    std::size_t at = screen.find("PID ");
    return at == std::string::npos ? 0 : std::stol(screen.substr(at + 4));
  }
  long ChildPid() {
    std::string report = Report();
    std::size_t at = report.find("pid=");
    return at == std::string::npos ? 0 : std::stol(report.substr(at + 4));
  }

  // The viewer's screen is all there, on the alternate screen, with no trace
  // of what the child wrote on the main one.
  void ExpectViewerScreen(const std::string& ran) {
    EXPECT_TRUE(WaitFor(ran)) << Screen();
    EXPECT_EQ(Format("#{alternate_on}"), "1");
    EXPECT_EQ(Format("#{cursor_flag}"), "0");
    EXPECT_EQ(Format("#{mouse_standard_flag}#{mouse_sgr_flag}"), "11") << "the mouse reports again";
    EXPECT_EQ(Line(1).rfind("HANDOVER PROBE rows 25", 0), 0u) << Screen();
    EXPECT_EQ(Line(25).rfind("STATUS ► end", 0), 0u) << Screen();
    EXPECT_FALSE(Contains(Screen(), "CHILD")) << Screen();
  }
  void ExpectTerminalGivenBack() {
    EXPECT_EQ(Format("#{alternate_on}"), "0");
    EXPECT_EQ(Format("#{cursor_flag}"), "1");
    EXPECT_EQ(Format("#{mouse_any_flag}#{mouse_sgr_flag}"), "00") << "the mouse is the terminal's again";
    std::string before = ReadAll(tmux_.directory() + "/before");
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(ReadAll(tmux_.directory() + "/after"), before) << "stty settings differ";
  }
  std::string Before() { return ReadAll(tmux_.directory() + "/before"); }

 private:
  TmuxServer tmux_;  // the pane's own server; its directory holds the files
};

std::string ChildPath() { return TestProgramDirectory() + "/exec_child"; }

TEST(HandoverInTmux, ProgramGetsTheTerminalInItsOwnModesAndTheForeground) {
  HandoverPane pane(80, 25, ChildPath());
  ASSERT_TRUE(pane.WaitFor("HANDOVER PROBE rows 25")) << pane.Screen();
  pane.Keys("e");
  ASSERT_TRUE(pane.WaitFor("CHILD RUNNING")) << pane.Screen();
  ASSERT_TRUE(pane.WaitForReport("ready"));
  // The main screen with the cursor, in the modes the shell had.
  EXPECT_EQ(pane.Format("#{alternate_on}"), "0");
  EXPECT_EQ(pane.Format("#{cursor_flag}"), "1");
  EXPECT_EQ(pane.Format("#{mouse_any_flag}#{mouse_sgr_flag}"), "00") << "no mouse reports for the program";
  std::string report = pane.Report();
  EXPECT_TRUE(Contains(report, "icanon=1 echo=1 isig=1")) << report;
  EXPECT_TRUE(Contains(report, "foreground=1")) << report;
  EXPECT_TRUE(Contains(report, "signals=default")) << report;  // SIGINT too, ignored by the shell above
  EXPECT_TRUE(Contains(report, "mask=empty")) << report;
  EXPECT_TRUE(Contains(report, "stty=" + pane.Before())) << report;
  // The terminal echoes and collects the line; the child gets it.
  pane.Type("hello");
  ASSERT_TRUE(pane.WaitFor("Type a line: hello")) << pane.Screen();
  pane.Keys("Enter");
  pane.ExpectViewerScreen("RAN 0 COUNT 1");
  EXPECT_TRUE(Contains(pane.Report(), "line=hello\n")) << pane.Report();
  pane.Keys("q");
  ASSERT_TRUE(pane.WaitFor("rc=0")) << pane.Screen();
  pane.ExpectTerminalGivenBack();
}

TEST(HandoverInTmux, CtrlCAndCtrlBackslashEndTheProgramAndNotTheViewer) {
  HandoverPane pane(80, 25, ChildPath());
  ASSERT_TRUE(pane.WaitFor("HANDOVER PROBE rows 25")) << pane.Screen();
  pane.Keys("e");
  ASSERT_TRUE(pane.WaitForReport("ready"));
  pane.Keys("C-c");
  pane.ExpectViewerScreen("RAN 0 COUNT 1");
  pane.Keys("e");
  ASSERT_TRUE(pane.WaitFor("CHILD RUNNING")) << pane.Screen();
  pane.Keys(ShellQuote("C-\\"));
  pane.ExpectViewerScreen("RAN 0 COUNT 2");
  EXPECT_FALSE(Contains(pane.Report(), "line=")) << pane.Report();
  // The viewer still reads its keys in raw mode and ends normally.
  pane.Keys("q");
  ASSERT_TRUE(pane.WaitFor("rc=0")) << pane.Screen();
  pane.ExpectTerminalGivenBack();
}

TEST(HandoverInTmux, CtrlZStopsProgramAndViewerAndFgContinuesBoth) {
  HandoverPane pane(80, 25, ChildPath(), true);
  ASSERT_TRUE(pane.WaitFor("HANDOVER PROBE rows 25")) << pane.Screen();
  long viewer = pane.ViewerPid();
  ASSERT_GT(viewer, 0);
  pane.Keys("e");
  ASSERT_TRUE(pane.WaitForReport("ready"));
  long child = pane.ChildPid();
  ASSERT_GT(child, 0);
  pane.Keys("C-z");
  // The shell sees its job stopped: the viewer, and with it the program.
  ASSERT_TRUE(pane.WaitUntil([&] { return Contains(pane.History(), "stopped=148"); })) << pane.History();
  EXPECT_EQ(ProcessState(viewer), 'T');
  EXPECT_EQ(ProcessState(child), 'T');
  EXPECT_EQ(pane.Format("#{mouse_any_flag}#{mouse_sgr_flag}"), "00") << "stopped, the mouse is the shell's";
  pane.Go();
  // fg continues the viewer, which gives the program the terminal and continues it.
  ASSERT_TRUE(pane.WaitForReport("continued")) << pane.Report();
  EXPECT_TRUE(pane.WaitUntil([&] { return ProcessState(viewer) != 'T' && ProcessState(child) != 'T'; }));
  // In the foreground again: it can read the terminal (a background read would stop it).
  pane.Type("again");
  pane.Keys("Enter");
  pane.ExpectViewerScreen("RAN 0 COUNT 1");
  EXPECT_TRUE(Contains(pane.Report(), "line=again\n")) << pane.Report();
  pane.Keys("q");
  ASSERT_TRUE(pane.WaitFor("rc=0")) << pane.History();
  pane.ExpectTerminalGivenBack();
}

TEST(HandoverInTmux, AfterBgTheShellKeepsTheTerminalUntilFg) {
  HandoverPane pane(80, 25, ChildPath(), true, "bg; while [ ! -e {dir}/go2 ]; do sleep 0.05; done; fg");
  ASSERT_TRUE(pane.WaitFor("HANDOVER PROBE rows 25")) << pane.Screen();
  long viewer = pane.ViewerPid();
  pane.Keys("e");
  ASSERT_TRUE(pane.WaitForReport("ready"));
  long child = pane.ChildPid();
  pane.Keys("C-z");
  ASSERT_TRUE(pane.WaitUntil([&] { return Contains(pane.History(), "stopped=148"); })) << pane.History();
  pane.Go();
  // bg: the viewer goes on in the background and continues the program,
  // which stops again at its read of the terminal, and the viewer with it.
  ASSERT_TRUE(pane.WaitForReport("continued")) << pane.Report();
  EXPECT_TRUE(pane.WaitUntil([&] { return ProcessState(viewer) == 'T' && ProcessState(child) == 'T'; }));
  // The shell keeps the terminal (for its own jobs, each in a group of its own).
  long foreground = TerminalForeground(pane.ShellPid());
  EXPECT_NE(foreground, viewer);
  EXPECT_NE(foreground, child);
  pane.Go("go2");
  // fg: now the program gets the terminal and reads its line.
  EXPECT_TRUE(pane.WaitUntil([&] { return TerminalForeground(pane.ShellPid()) == child; }));
  pane.Type("late");
  pane.Keys("Enter");
  pane.ExpectViewerScreen("RAN 0 COUNT 1");
  EXPECT_TRUE(Contains(pane.Report(), "line=late\n")) << pane.Report();
  pane.Keys("q");
  ASSERT_TRUE(pane.WaitFor("rc=0")) << pane.History();
}

TEST(HandoverInTmux, ProgramEndingInTheBackgroundLeavesTheTerminalToTheShell) {
  HandoverPane pane(80, 25, ChildPath(), true, "bg; while [ ! -e {dir}/go2 ]; do sleep 0.05; done; fg",
                    "EXEC_CHILD_END_ON_CONTINUE=1");
  ASSERT_TRUE(pane.WaitFor("HANDOVER PROBE rows 25")) << pane.Screen();
  long viewer = pane.ViewerPid();
  pane.Keys("e");
  ASSERT_TRUE(pane.WaitForReport("ready"));
  long child = pane.ChildPid();
  pane.Keys("C-z");
  ASSERT_TRUE(pane.WaitUntil([&] { return Contains(pane.History(), "stopped=148"); })) << pane.History();
  // bg: the viewer continues the program, which ends at once, in the background.
  pane.Go();
  ASSERT_TRUE(pane.WaitUntil([&] { return ProcessState(child) == '?'; }));
  // The viewer does not take the terminal from the shell for its screen: it
  // stops as a background job that needs its terminal.
  EXPECT_TRUE(pane.WaitUntil([&] { return ProcessState(viewer) == 'T'; }));
  EXPECT_EQ(pane.Format("#{alternate_on}"), "0");
  EXPECT_FALSE(Contains(pane.Screen(), "RAN 0")) << pane.Screen();
  // fg: now it does, and shows its screen again.
  pane.Go("go2");
  pane.ExpectViewerScreen("RAN 0 COUNT 1");
  pane.Keys("q");
  ASSERT_TRUE(pane.WaitFor("rc=0")) << pane.History();
}

TEST(HandoverInTmux, ViewerRepaintsAtTheTerminalsNewSize) {
  HandoverPane pane(80, 30, ChildPath());
  ASSERT_TRUE(pane.WaitFor("HANDOVER PROBE rows 25")) << pane.Screen();
  const std::pair<int, int> sizes[] = {{100, 40}, {80, 25}};
  int runs = 0;
  for (auto [columns, rows] : sizes) {
    pane.Keys("e");
    ASSERT_TRUE(pane.WaitFor("CHILD RUNNING")) << pane.Screen();
    pane.Resize(columns, rows);
    ASSERT_TRUE(pane.WaitUntil([&] { return pane.Format("#{pane_width}x#{pane_height}") ==
                                            std::to_string(columns) + "x" + std::to_string(rows); }));
    pane.Type("x");
    pane.Keys("Enter");
    pane.ExpectViewerScreen("RAN 0 COUNT " + std::to_string(++runs));
  }
}

TEST(HandoverInTmux, RefusedProgramLeavesTheViewerScreenWhole) {
  HandoverPane pane(80, 25, "/no/such/directory/program");
  ASSERT_TRUE(pane.WaitFor("HANDOVER PROBE rows 25")) << pane.Screen();
  pane.Keys("e");
  pane.ExpectViewerScreen("RAN 3 COUNT 1");
}

TEST(HandoverInTmux, ConsoleBellRingsTheTerminal) {
  HandoverPane pane(80, 25, ChildPath());
  ASSERT_TRUE(pane.WaitFor("HANDOVER PROBE rows 25")) << pane.Screen();
  EXPECT_EQ(pane.Format("#{window_bell_flag}"), "0");
  pane.Keys("b");
  ASSERT_TRUE(pane.WaitFor("BELL 1")) << pane.Screen();
  EXPECT_TRUE(pane.WaitUntil([&] { return pane.Format("#{window_bell_flag}") == "1"; }));
  EXPECT_FALSE(Contains(pane.Screen(), "•")) << pane.Screen();
}

}  // namespace
