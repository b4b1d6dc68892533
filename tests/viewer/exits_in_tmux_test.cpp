// Every way the built programs end, tried for real in a tmux pane: the
// reader's own ends (q, the quit prompt, the menu's Q and its quit box, the
// colour message), the ends the reader did not ask for (the heap exhausted,
// the swap-in's three failures, signals, a closed terminal, a crash). After
// each: the exit code (a signal's own death for signals), the terminal as it
// was (main screen, cursor shown, the same modes by stty -g, no colours
// left), the reason in words where the reader did not ask for the end, and
// no swap file left except after 253 to 255, which leave it by design, and
// little processor time used (nothing spins, not even after a closed
// terminal, which must end it within a second).
// Expanded memory lives in a memory file of the viewer's own and goes with it.
//
// The viewer runs under a small sh script that records the terminal's modes
// before and after, the viewer's process id and its exit status.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/built_tree.h"
#include "tests/support/temp_files.h"
#include "tests/support/tmux_pane.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// The document the ends are tried on: no menu (Esc asks the quit question),
// and a program line that runs true with the viewer swapped out.
constexpr const char* kDocument =
    "title: Ways out\n---\nThe first line\n[X-P:TRUE] Press X to run true\nThe last line\n";
constexpr const char* kDocumentReady = "Press X to run true";
constexpr const char* kMenuReady = "Select with arrow keys";  // indexview opens on its menu
// A document whose program runs until the test ends it.
constexpr const char* kSleeperDocument = "title: Ways out\n---\n[X-P:SLEEP 30] Press X to sleep\n";
constexpr const char* kSleeperReady = "Press X to sleep";

// The document runs on docview, or on its test-only variant, which reads the
// test settings (VIEWER_TEST_*) that make it fail where a test asks.
enum class Program { kDocument, kTestHooksDocument, kSleeperDocument, kIndex };

// One thing done to the running viewer.
struct Step {
  enum Kind { kKey, kSignal, kStop, kKillPane, kSwapFileMade } kind;
  std::string key;      // kKey: a tmux key name
  std::string waitFor;  // kKey: text on the screen before the next step (empty: none)
  int signal = 0;       // kSignal: the signal sent to the viewer
};
Step Key(std::string key, std::string waitFor = "") { return {Step::kKey, std::move(key), std::move(waitFor), 0}; }
Step Signal(int number) { return {Step::kSignal, "", "", number}; }
Step Stop() { return {Step::kStop, "", "", SIGSTOP}; }
Step KillPane() { return {Step::kKillPane, "", "", 0}; }
Step SwapFileMade() { return {Step::kSwapFileMade, "", "", 0}; }

struct WayOut {
  std::string name;               // the case's name
  Program program;                // what runs
  std::string settings;           // environment settings in front of the program
  std::string arguments;          // its command line
  std::vector<Step> steps;        // what ends it
  int exitStatus;                 // as the shell gives it: the code, or 128 + the signal
  std::string reason;             // the line it leaves after the terminal is back; empty: none
  bool swapFileStays = false;     // the end leaves the swap file (253 to 255 from the file)
  bool terminalGone = false;      // the pane is gone: nothing can be looked at on it
  std::string leftover = "";      // text that must be on the shell's screen afterwards
};

void PrintTo(const WayOut& c, std::ostream* out) { *out << c.name; }

// The processor time a process used so far (user and system), in seconds;
// negative when it is not there.
double ProcessorSeconds(int pid) {
  const std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t paren = stat.rfind(')');
  if (paren == std::string::npos) return -1;
  std::istringstream fields(stat.substr(paren + 2));
  std::string field;
  double ticks = 0;
  for (int index = 3; fields >> field && index <= 15; ++index) {
    if (index == 14 || index == 15) ticks += std::atof(field.c_str());  // utime, stime
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool Stopped(int pid) {
  const std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t paren = stat.rfind(')');
  return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'T';
}

class ExitsInTmux : public testing::TestWithParam<WayOut> {
 protected:
  void SetUp() override {
    const BuiltTree found =
        FindBuiltTree({"indexview", "docview", "docview_test_hooks", "docbuild/docbuild"}, NeedsTmux::Yes);
    if (!found.missing.empty()) GTEST_SKIP() << found.missing;
    build_ = found.dir;
  }

  fs::path build_;  // the build tree
};

TEST_P(ExitsInTmux, GivesTheTerminalBackAndEndsAsDesigned) {
  const WayOut& c = GetParam();
  TmuxPane pane(80, 25);
  const fs::path work = pane.directory();
  fs::create_directories(work / "swap");
  std::string program = (build_ / "indexview").string();
  if (c.program != Program::kIndex) {
    std::ofstream(work / "doc.txt") << (c.program == Program::kSleeperDocument ? kSleeperDocument : kDocument);
    program = (work / "waysout").string();
    const char* generic = c.program == Program::kTestHooksDocument ? "docview_test_hooks" : "docview";
    ASSERT_EQ(Shell(ShellQuote((build_ / "docbuild" / "docbuild").string()) + " " +
                    ShellQuote((work / "doc.txt").string()) + " --attach-to " +
                    ShellQuote((build_ / generic).string()) + " -o " + ShellQuote(program) +
                    " >/dev/null 2>&1; echo $?"),
              "0\n");
  }
  const fs::path pidFile = work / "pid", statusFile = work / "status";
  // The script ignores the hang-up itself, so that it outlives a killed pane
  // and records the viewer's status; without a terminal it stops there.
  const std::string viewer = "sh -c 'echo $$ > \"$0\"; exec \"$@\"' " + ShellQuote(pidFile.string()) +
                             " env TERM=xterm-256color PATH=/usr/bin:/bin VIEWER_SWAP_DIR=" +
                             ShellQuote((work / "swap").string()) + " " + c.settings + " " + ShellQuote(program) +
                             " " + c.arguments;
  const std::string script = "trap '' HUP; ulimit -c 0; cd " + ShellQuote(work.string()) +
                             " && stty -g > before && " + viewer + "; echo $? > status.part; times > times; mv status.part status; " +
                             "stty -g > after 2>/dev/null || exit 0; echo 'AFTER THE VIEWER'; sleep 30";
  pane.Start(script);

  const std::string ready = c.program == Program::kIndex             ? kMenuReady
                            : c.program == Program::kSleeperDocument ? kSleeperReady
                                                                     : kDocumentReady;
  const bool quitsAtOnce = !c.arguments.empty();  // the colour message ends it before any screen
  if (!quitsAtOnce) {
    const std::string screen = pane.WaitFor(ready);
    ASSERT_NE(screen.find(ready), std::string::npos) << screen;
    if (c.settings.find("VIEWER_MOUSE=0") == std::string::npos) {
      EXPECT_EQ(pane.Tmux("display -p -t v '#{mouse_standard_flag}#{mouse_sgr_flag}'"), "11\n") << "mouse reporting on";
    }
  }
  const int pid = std::atoi(WaitForFileWord(pidFile, milliseconds(5000)).c_str());
  ASSERT_GT(pid, 0);
  const double readyCpu = quitsAtOnce ? -1 : ProcessorSeconds(pid);
  auto killedAt = std::chrono::steady_clock::now();
  for (const Step& step : c.steps) {
    switch (step.kind) {
      case Step::kKey:
        pane.Keys(step.key);
        if (!step.waitFor.empty()) {
          const std::string screen = pane.WaitFor(step.waitFor);
          ASSERT_NE(screen.find(step.waitFor), std::string::npos) << "after " << step.key << ":\n" << screen;
        }
        break;
      case Step::kSignal:
        ASSERT_EQ(kill(pid, step.signal), 0);
        break;
      case Step::kStop: {
        ASSERT_EQ(kill(pid, SIGSTOP), 0);
        const auto end = std::chrono::steady_clock::now() + milliseconds(2000);
        while (!Stopped(pid) && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(milliseconds(10));
        ASSERT_TRUE(Stopped(pid));
        ASSERT_EQ(kill(pid, SIGTERM), 0);
        std::this_thread::sleep_for(milliseconds(100));
        EXPECT_TRUE(Stopped(pid)) << "a stopped process takes the signal when it continues";
        ASSERT_EQ(kill(pid, SIGCONT), 0);
        break;
      }
      case Step::kSwapFileMade: {
        const auto end = std::chrono::steady_clock::now() + milliseconds(5000);
        while (fs::is_empty(work / "swap") && std::chrono::steady_clock::now() < end)
          std::this_thread::sleep_for(milliseconds(20));
        ASSERT_FALSE(fs::is_empty(work / "swap")) << "the program runs with the viewer swapped out";
        break;
      }
      case Step::kKillPane:
        killedAt = std::chrono::steady_clock::now();
        pane.Tmux("kill-pane -t v");
        break;
    }
  }

  const std::string status = WaitForFileWord(statusFile, milliseconds(5000));
  EXPECT_EQ(status, std::to_string(c.exitStatus)) << pane.Screen();
  // The viewer's processor time from its first screen to its end, as the
  // shell counts its children's: a viewer that spun would show here.
  std::istringstream times(ReadAll(work / "times"));
  std::string shellLine, childrenLine;
  std::getline(times, shellLine);
  std::getline(times, childrenLine);
  int userMinutes = 0, systemMinutes = 0;
  double userSeconds = -1, systemSeconds = -1;
  ASSERT_EQ(std::sscanf(childrenLine.c_str(), "%dm%lfs %dm%lfs", &userMinutes, &userSeconds, &systemMinutes,
                        &systemSeconds),
            4)
      << childrenLine;
  const double cpuSeconds = userMinutes * 60 + userSeconds + systemMinutes * 60 + systemSeconds;
  if (readyCpu >= 0) {
    EXPECT_LT(cpuSeconds - readyCpu, 0.3) << "the viewer used " << cpuSeconds - readyCpu
                                          << " s of processor time after its first screen";
  }
  if (c.terminalGone) {
    const auto took = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - killedAt);
    EXPECT_LT(took.count(), 1000) << "the viewer ends within a second of its terminal's end";
    RecordProperty("ms_to_end_after_the_terminal_closed", std::to_string(took.count()));
  } else {
    const std::string screen = pane.WaitFor("AFTER THE VIEWER");
    ASSERT_NE(screen.find("AFTER THE VIEWER"), std::string::npos) << screen;
    EXPECT_EQ(ReadAll(work / "after"), ReadAll(work / "before")) << "the terminal's modes are as before";
    EXPECT_EQ(pane.Tmux("display -p -t v '#{alternate_on}'"), "0\n") << "back on the main screen";
    EXPECT_EQ(pane.Tmux("display -p -t v '#{cursor_flag}'"), "1\n") << "the cursor is shown";
    EXPECT_EQ(pane.Tmux("display -p -t v '#{mouse_any_flag}#{mouse_sgr_flag}'"), "00\n") << "mouse reporting off";
    // The shell's own line comes out in the terminal's plain colours.
    const std::string coloured = pane.ScreenWithColours();
    const std::size_t marker = coloured.find("AFTER THE VIEWER");
    ASSERT_NE(marker, std::string::npos);
    const std::size_t lineStart = coloured.rfind('\n', marker) + 1;
    EXPECT_EQ(coloured.find('\x1b', lineStart), std::string::npos) << "no colours left set:\n" << coloured;
    if (!c.reason.empty()) {
      EXPECT_NE(screen.find(c.reason), std::string::npos) << "the reason, in words:\n" << screen;
      EXPECT_LT(screen.find(c.reason), screen.find("AFTER THE VIEWER")) << screen;
    } else {
      EXPECT_EQ(screen.find(fs::path(program).filename().string() + ": "), std::string::npos)
          << "no reason is given for an end the reader asked for:\n"
          << screen;
    }
    if (!c.leftover.empty()) {
      EXPECT_NE(screen.find(c.leftover), std::string::npos) << screen;
    }
  }
  if (c.swapFileStays) {
    EXPECT_TRUE(fs::exists(work / "swap" / "vwswap1.$$$")) << "253 to 255 leave the swap file as it was";
  } else {
    EXPECT_TRUE(fs::is_empty(work / "swap")) << "no swap file is left";
  }
  EXPECT_NE(kill(pid, 0), 0) << "the viewer has ended";
}

std::vector<WayOut> WaysOut() {
  const std::string heap = "VIEWER_TEST_HEAP_BYTES=16";
  return {
      {"Q", Program::kDocument, "", "", {Key("q")}, 0, ""},
      {"QuitPromptY", Program::kDocument, "", "", {Key("Escape", "Quit? (Y/N)"), Key("y")}, 0, ""},
      {"QuitPromptEnter", Program::kDocument, "", "", {Key("Escape", "Quit? (Y/N)"), Key("Enter")}, 0, ""},
      {"MenuQ", Program::kIndex, "", "", {Key("q")}, 0, ""},
      {"MenuQuitBox", Program::kIndex, "", "", {Key("Escape", "Quit ? (Y/N)"), Key("y")}, 0, ""},
      {"ColourMessage", Program::kDocument, "", "19", {}, 0, "", false, false, "Valid colours 0..18"},
      {"HeapExhausted", Program::kTestHooksDocument, heap, "", {Key("i")}, 203,
       "waysout: out of memory for a saved screen area (exit 203)"},
      {"SwapInFromEmsFails", Program::kTestHooksDocument, "VIEWER_TEST_SWAP_FAULT=map", "", {Key("x")}, 253,
       "waysout: expanded memory failed while the viewer was brought back (exit 253)"},
      {"SwapFileReadFails", Program::kTestHooksDocument, "VIEWER_EMS=0 VIEWER_TEST_SWAP_FAULT=read", "", {Key("x")}, 254,
       "waysout: the swap file could not be read back (exit 254)", true},
      {"MemoryNotTakenBack", Program::kTestHooksDocument, "VIEWER_EMS=0 VIEWER_TEST_SWAP_FAULT=grow", "", {Key("x")}, 255,
       "waysout: the host refused the viewer's memory back after the program (exit 255)", true},
      {"MemoryNotTakenBackFromEms", Program::kTestHooksDocument, "VIEWER_TEST_SWAP_FAULT=grow", "", {Key("x")}, 255,
       "waysout: the host refused the viewer's memory back after the program (exit 255)"},
      // The same settings do nothing to a program users get.
      {"TestSettingsIgnoredByThePlainProgram", Program::kDocument,
       "VIEWER_TEST_CRASH=segv VIEWER_TEST_HEAP_BYTES=16", "", {Key("Down"), Key("i"), Key("Space"), Key("q")}, 0, ""},
      {"SIGTERM", Program::kDocument, "", "", {Signal(SIGTERM)}, 128 + SIGTERM,
       "waysout: ended by a termination signal (SIGTERM)"},
      {"SIGHUP", Program::kDocument, "", "", {Signal(SIGHUP)}, 128 + SIGHUP,
       "waysout: ended by a hang-up signal (SIGHUP)"},
      {"SIGINT", Program::kDocument, "", "", {Signal(SIGINT)}, 128 + SIGINT, ""},
      {"SIGQUIT", Program::kDocument, "", "", {Signal(SIGQUIT)}, 128 + SIGQUIT, ""},
      {"SIGTERMWhileAProgramRuns", Program::kSleeperDocument, "VIEWER_EMS=0", "",
       {Key("x"), SwapFileMade(), Signal(SIGTERM)}, 128 + SIGTERM, "waysout: ended by a termination signal (SIGTERM)"},
      {"SIGTERMWhileStopped", Program::kDocument, "", "", {Stop()}, 128 + SIGTERM,
       "waysout: ended by a termination signal (SIGTERM)"},
      {"TerminalClosed", Program::kDocument, "", "", {KillPane()}, 128 + SIGHUP, "", false, true},
      {"CrashSIGSEGV", Program::kTestHooksDocument, "VIEWER_TEST_CRASH=segv", "", {Key("Down")}, 128 + SIGSEGV,
       "waysout: stopped by an internal fault (SIGSEGV)"},
      {"CrashSIGABRT", Program::kTestHooksDocument, "VIEWER_TEST_CRASH=abort", "", {Key("Down")}, 128 + SIGABRT,
       "waysout: stopped by an internal fault (SIGABRT)"},
  };
}

INSTANTIATE_TEST_SUITE_P(WaysOut, ExitsInTmux, testing::ValuesIn(WaysOut()),
                         [](const testing::TestParamInfo<WayOut>& info) { return info.param.name; });

}  // namespace
