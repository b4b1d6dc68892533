// Programs run from a viewer in a real terminal (tmux): a script of the
// test's own records its arguments, its environment, whether it had the
// terminal and the viewer's resident memory while it ran; afterwards the
// viewer shows its page again and the swap file is gone. And indexview
// starts manualview from its program line, and comes back when it ends.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/built_tree.h"
#include "tests/support/temp_files.h"
#include "tests/support/tmux_pane.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;
namespace fs = std::filesystem;

// A pane started on its command, with the pid of its process.
class Pane : public TmuxPane {
 public:
  explicit Pane(const std::string& command) { Start(command); }
  int PanePid() const { return std::atoi(Tmux("display -p -t v '#{pane_pid}'").c_str()); }
};

// The viewer's own resident memory (anonymous pages: its data, the region),
// apart from its program's pages read from the file, which code run for the
// first time during a program run adds to.
long ResidentKb(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("RssAnon:", 0) == 0) return std::atol(line.c_str() + 8);
  }
  return -1;
}

std::string WaitForFile(const fs::path& path, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (fs::exists(path)) return ReadAll(path);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return "";
}

class ProgramsInTmux : public testing::Test {
 protected:
  void SetUp() override {
    const BuiltTree found = FindBuiltTree({"docbuild/docbuild", "docview"}, NeedsTmux::Yes);
    if (!found.missing.empty()) GTEST_SKIP() << found.missing;
    build_ = found.dir;
  }
  void TearDown() override {
    if (!work_.empty()) fs::remove_all(work_);
  }
  // A directory of the test's own with the scripts (name, text) in it and a
  // viewer of the document text; the viewer's path.
  std::string MakeViewer(const std::string& label, const std::vector<std::pair<std::string, std::string>>& scripts,
                         const std::string& document) {
    work_ = fs::temp_directory_path() / ("viewer-" + label + "-" + std::to_string(getpid()));
    fs::remove_all(work_);
    fs::create_directories(work_ / "swap");
    for (const auto& [name, text] : scripts) {
      std::ofstream(work_ / name) << text;
      fs::permissions(work_ / name, fs::perms::owner_all);
    }
    std::ofstream(work_ / "doc.txt") << "title: Programs\n---\n" << document;
    const std::string viewer = (work_ / "viewer").string();
    EXPECT_EQ(Shell(ShellQuote((build_ / "docbuild" / "docbuild").string()) + " " +
                    ShellQuote((work_ / "doc.txt").string()) + " --attach-to " +
                    ShellQuote((build_ / "docview").string()) + " -o " + ShellQuote(viewer) +
                    " >/dev/null 2>&1; echo $?"),
              "0\n");
    return viewer;
  }
  // The shell words that start the viewer in the work directory.
  std::string Command(const std::string& viewer) const {
    return "cd " + ShellQuote(work_.string()) + " && exec env TERM=xterm-256color VIEWER_EMS=0 VIEWER_SWAP_DIR=" +
           ShellQuote((work_ / "swap").string()) + " PATH=/usr/bin:/bin " + ShellQuote(viewer);
  }
  fs::path build_;  // the build tree
  fs::path work_;   // the test's own directory
};

std::string Flag(const TmuxPane& pane, const std::string& name) {
  std::string value = pane.Tmux("display -p -t v '#{" + name + "}'");
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

// Whether process pid is gone (or a zombie) within a few seconds.
bool ProcessEnds(long pid) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end) {
    const std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t paren = stat.rfind(')');
    if (stat.empty() || (paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'Z')) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// The recorder: its arguments one a line in <>, whether standard input and
// output were the terminal, the viewer's resident memory, the swap files
// present while it ran and their permissions, one variable of its environment.
constexpr const char* kRecorder = R"SH(#!/bin/sh
out="$(dirname "$0")/record"
if [ -t 0 ] && [ -t 1 ]; then tty=yes; else tty=no; fi
{
  for a in "$@"; do printf 'arg=<%s>\n' "$a"; done
  echo "tty=$tty"
  echo "parent=$PPID"
  echo "rss=$(awk '/RssAnon/ {print $2}' /proc/$PPID/status)"
  for f in "$VIEWER_SWAP_DIR"/vwswap*; do [ -e "$f" ] && echo "swap=$(basename "$f") $(stat -c %a "$f")"; done
  echo "marker=$RECORDER_MARKER"
} > "$out.part"
mv "$out.part" "$out"
)SH";

TEST_F(ProgramsInTmux, AProgramLineRunsTheProgramWithTheTerminalAndTheViewerComesBack) {
  const fs::path docbuild = build_ / "docbuild" / "docbuild";
  if (!fs::exists(docbuild) || !fs::exists(build_ / "docview")) GTEST_SKIP() << "docbuild or docview is not built";
  const fs::path work = fs::temp_directory_path() / ("viewer-programs-" + std::to_string(getpid()));
  fs::create_directories(work / "swap");
  {
    std::ofstream(work / "recorder") << kRecorder;
    fs::permissions(work / "recorder", fs::perms::owner_all);
    std::ofstream(work / "doc.txt") << "title: Programs\n---\nThe first line\n"
                                       "[X:RECORDER one \"two three\"  four] Press X to run the recorder\n"
                                       "The last line\n";
  }
  const std::string viewer = (work / "withprograms").string();
  ASSERT_EQ(Shell(ShellQuote(docbuild.string()) + " " + ShellQuote((work / "doc.txt").string()) + " --attach-to " +
                  ShellQuote((build_ / "docview").string()) + " -o " + ShellQuote(viewer) + " >/dev/null 2>&1; echo $?"),
            "0\n");

  // Not on the PATH: found in the current directory, in lower case.
  Pane tmux("cd " + ShellQuote(work.string()) + " && exec env TERM=xterm-256color VIEWER_EMS=0 VIEWER_SWAP_DIR=" +
            ShellQuote((work / "swap").string()) + " RECORDER_MARKER=seen PATH=/usr/bin:/bin " + ShellQuote(viewer));
  std::string screen = tmux.WaitFor("<R>epeat");
  ASSERT_NE(screen.find("Press X to run the recorder"), std::string::npos) << screen;
  const std::string page = screen;
  const int viewerPid = tmux.PanePid();
  const long residentBefore = ResidentKb(viewerPid);

  tmux.Keys("x");
  const std::string record = WaitForFile(work / "record", std::chrono::seconds(5));
  ASSERT_FALSE(record.empty()) << tmux.Screen();
  EXPECT_NE(record.find("arg=<one>\narg=<two three>\narg=<four>\ntty=yes\n"), std::string::npos) << record;
  EXPECT_NE(record.find("parent=" + std::to_string(viewerPid) + "\n"), std::string::npos) << "no shell in between\n"
                                                                                          << record;
  EXPECT_NE(record.find("swap=vwswap1.$$$ 600\n"), std::string::npos) << record;
  EXPECT_NE(record.find("marker=seen\n"), std::string::npos) << record;
  const std::size_t rss = record.find("rss=");
  ASSERT_NE(rss, std::string::npos);
  const long residentDuring = std::atol(record.c_str() + rss + 4);
  RecordProperty("resident_kb_before", std::to_string(residentBefore));
  RecordProperty("resident_kb_while_the_program_ran", std::to_string(residentDuring));
#if !defined(__SANITIZE_ADDRESS__)
  // (Under AddressSanitizer its own allocator and shadow pages move the
  // figure by more than the region's 100 KB, either way.)
  EXPECT_LT(residentDuring, residentBefore) << "resident KB before " << residentBefore << ", while the program ran "
                                            << residentDuring;
#endif

  screen = tmux.WaitFor("Press any key to return to text viewer");
  EXPECT_NE(screen.find("Executing RECORDER"), std::string::npos) << screen;
  tmux.Keys("Space");
  screen = tmux.WaitFor("Press X to run the recorder");
  EXPECT_EQ(screen, page);
  EXPECT_TRUE(fs::is_empty(work / "swap")) << "the swap file is gone";
  tmux.Keys("q");
  fs::remove_all(work);
}

// With expanded memory (the default) the region leaves the viewer's own
// memory as well: the pages lie outside it, only the page frame is mapped.
TEST_F(ProgramsInTmux, WithExpandedMemoryTheViewersOwnMemoryDropsWhileTheProgramRuns) {
  const std::string viewer = MakeViewer(
      "ems", {{"recorder", "#!/bin/sh\nawk '/RssAnon/ {print $2}' /proc/$PPID/status > rss.part && mv rss.part rss\n"}},
      "[X-P:RECORDER] Press X to record\n");
  std::string command = Command(viewer);
  command.replace(command.find("VIEWER_EMS=0"), 12, "VIEWER_EMS=1024");
  Pane tmux(command);
  tmux.WaitFor("Press X to record");
  const long before = ResidentKb(tmux.PanePid());
  tmux.Keys("x");
  const std::string during = WaitForFileWord(work_ / "rss");
  ASSERT_FALSE(during.empty()) << tmux.Screen();
  EXPECT_TRUE(fs::is_empty(work_ / "swap")) << "expanded memory, not the swap file";
  RecordProperty("rss_anon_kb_before", std::to_string(before));
  RecordProperty("rss_anon_kb_while_the_program_ran", during);
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LT(std::stol(during), before) << "RssAnon kB before " << before << ", while the program ran " << during;
#endif
  tmux.WaitFor("Press X to record");
  tmux.Keys("q");
}

// The terminal shows, in order: "Executing NAME" on row 1 of the cleared
// main screen, the program's output below it, and the pause line on the
// last row with the output still there to read.
TEST_F(ProgramsInTmux, TheProgramsOutputStaysAboveThePause) {
  const std::string viewer = MakeViewer("three", {{"three", "#!/bin/sh\necho one\necho two\necho three\n"}},
                                        "The first line\n[X:THREE] Press X to print three lines\n");
  Pane tmux(Command(viewer));
  std::string screen = tmux.WaitFor("Press X to print three lines");
  const std::string page = screen;
  tmux.Keys("x");
  screen = tmux.WaitFor("Press any key to return to text viewer");
  EXPECT_EQ(ScreenRow(screen, 1), "Executing THREE") << screen;
  EXPECT_EQ(ScreenRow(screen, 2), "one") << screen;
  EXPECT_EQ(ScreenRow(screen, 3), "two") << screen;
  EXPECT_EQ(ScreenRow(screen, 4), "three") << screen;
  EXPECT_EQ(ScreenRow(screen, 25), std::string(21, ' ') + "Press any key to return to text viewer") << screen;
  EXPECT_EQ(Flag(tmux, "alternate_on"), "0") << "the terminal's main screen, where the output is";
  tmux.Keys("Space");
  screen = tmux.WaitFor("Press X to print three lines");
  EXPECT_EQ(screen, page);
  EXPECT_EQ(Flag(tmux, "alternate_on"), "1");
  tmux.Keys("q");
}

// A program that switches modes on and leaves them: mouse reporting,
// application cursor keys and keypad, autowrap off, the alternate screen.
// The pause is on the main screen with them off, and so is the shell after.
TEST_F(ProgramsInTmux, TheModesAProgramLeftOnArePutBack) {
  const std::string viewer = MakeViewer(
      "modes",
      {{"modes", "#!/bin/sh\nprintf '\\033[?1000h\\033[?1006h\\033[?1h\\033=\\033[?2004h\\033[?7l\\033[?1049hMODES ON'\n"}},
      "[X:MODES] Press X to switch modes on\n");
  Pane tmux("sh -c " + ShellQuote(Command(viewer).replace(Command(viewer).find("exec "), 5, "") +
                                  "; echo viewer ended; sleep 30"));
  tmux.WaitFor("Press X to switch modes on");
  tmux.Keys("x");
  tmux.WaitFor("Press any key to return to text viewer");
  EXPECT_EQ(Flag(tmux, "alternate_on"), "0");
  for (const char* flag : {"mouse_standard_flag", "mouse_sgr_flag", "keypad_cursor_flag", "keypad_flag"}) {
    EXPECT_EQ(Flag(tmux, flag), "0") << flag;
  }
  EXPECT_EQ(Flag(tmux, "wrap_flag"), "1");
  tmux.Keys("Space");
  tmux.WaitFor("Press X to switch modes on");
  EXPECT_EQ(Flag(tmux, "alternate_on"), "1");
  tmux.Keys("q");
  tmux.WaitFor("viewer ended");
  EXPECT_EQ(Flag(tmux, "alternate_on"), "0");
  EXPECT_EQ(Flag(tmux, "mouse_standard_flag"), "0");
}

// A terminal resized while the program runs: the viewer comes back at the
// terminal's size then, also from 50 rows into 25 (the return to 50 rows
// would draw the status row out of sight).
TEST_F(ProgramsInTmux, AResizeWhileTheProgramRunsIsFollowed) {
  const std::string viewer = MakeViewer(
      "resize", {{"waiter", "#!/bin/sh\nwhile [ ! -e go ]; do sleep 0.05; done\n"}},
      "[X-P:WAITER] Press X to wait\n");
  Pane tmux(Command(viewer));
  tmux.Tmux("resize-window -t v -x 80 -y 50");
  std::string screen = tmux.WaitUntil([](const std::string& s) { return ScreenRow(s, 50).find("<R>epeat") != std::string::npos; });
  ASSERT_NE(ScreenRow(screen, 50).find("<R>epeat"), std::string::npos) << "50 rows first\n" << screen;
  tmux.Keys("x");
  tmux.WaitFor("Executing WAITER");
  tmux.Tmux("resize-window -t v -x 80 -y 25");
  std::ofstream(work_ / "go") << "go\n";
  screen = tmux.WaitUntil([](const std::string& s) {
    return ScreenRow(s, 25).find("<R>epeat") != std::string::npos && s.find("Press X to wait") != std::string::npos;
  });
  EXPECT_NE(ScreenRow(screen, 25).find("<R>epeat"), std::string::npos) << "the status row on row 25\n" << screen;
  EXPECT_NE(screen.find("Press X to wait"), std::string::npos) << screen;
  tmux.Keys("q");
}

// A resize while the viewer is stopped reaches the shell, not the viewer:
// the size is measured again when it goes on.
TEST_F(ProgramsInTmux, AResizeWhileTheViewerIsStoppedIsFollowedAfterFg) {
  const std::string viewer = MakeViewer("stopped", {}, "The only line\n");
  Pane tmux("env PS1='ready$ ' bash --norc --noprofile -i");
  tmux.WaitFor("ready$");
  tmux.Keys(ShellQuote(Command(viewer).replace(Command(viewer).find("exec "), 5, "")) + " Enter");
  std::string screen = tmux.WaitFor("<R>epeat");
  ASSERT_NE(ScreenRow(screen, 25).find("<R>epeat"), std::string::npos) << screen;
  tmux.Keys("C-z");
  tmux.WaitFor("<R>epeat", true);
  tmux.Tmux("resize-window -t v -x 80 -y 50");
  tmux.Keys("fg Enter");
  screen = tmux.WaitUntil([](const std::string& s) { return ScreenRow(s, 50).find("<R>epeat") != std::string::npos; });
  EXPECT_NE(ScreenRow(screen, 50).find("<R>epeat"), std::string::npos) << "the status row on row 50\n" << screen;
  tmux.Keys("q");
}

// A signal that ends the viewer while a program runs ends the program too,
// as a shell ends its jobs when the terminal goes: SIGHUP, then SIGTERM,
// then SIGKILL for one that ignores both; the modes it switched on are off.
struct EndCase {
  std::string label;     // test name
  std::string signal;    // what ends the viewer
  std::string ignores;   // the signals the program ignores
};

class ProgramEndsWithTheViewer : public ProgramsInTmux, public testing::WithParamInterface<EndCase> {};

TEST_P(ProgramEndsWithTheViewer, AndTheTerminalIsGivenBack) {
  const EndCase& c = GetParam();
  const std::string viewer = MakeViewer(
      "end",
      {{"sleeper", "#!/bin/sh\ntrap '' " + c.ignores +
                       "\nprintf '\\033[?1000h\\033[?1h\\033='\necho $$ > pid.part && mv pid.part pid\nexec sleep 30\n"}},
      "[X-P:SLEEPER] Press X to sleep\n");
  Pane tmux("sh -c " + ShellQuote(Command(viewer).replace(Command(viewer).find("exec "), 5, "") +
                                  "; echo viewer ended; sleep 30"));
  tmux.WaitFor("Press X to sleep");
  const std::string viewerPid = Shell("pgrep -P " + std::to_string(tmux.PanePid()) + " | head -1");
  ASSERT_FALSE(viewerPid.empty());
  tmux.Keys("x");
  const std::string pid = WaitForFileWord(work_ / "pid");
  ASSERT_FALSE(pid.empty()) << tmux.Screen();
  Shell("kill -" + c.signal + " " + viewerPid);
  tmux.WaitFor("viewer ended");
  EXPECT_TRUE(ProcessEnds(std::stol(pid))) << "the program is gone";
  EXPECT_TRUE(fs::is_empty(work_ / "swap")) << "the swap file is gone";
  EXPECT_EQ(Flag(tmux, "alternate_on"), "0");
  // What the program switched on before the end is off again.
  for (const char* flag : {"mouse_standard_flag", "keypad_cursor_flag", "keypad_flag"}) {
    EXPECT_EQ(Flag(tmux, flag), "0") << flag;
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, ProgramEndsWithTheViewer,
                         testing::Values(EndCase{"HangUp", "HUP", "USR1"}, EndCase{"Terminate", "TERM", "USR1"},
                                         EndCase{"ProgramIgnoringHangUp", "TERM", "HUP"},
                                         EndCase{"ProgramIgnoringHangUpAndTerminate", "TERM", "HUP TERM"}),
                         [](const testing::TestParamInfo<EndCase>& info) { return info.param.label; });

// A print command that takes no more of the stream (a hung destination)
// while the viewer is ended: the command ends with it, rather than print a
// part of the job.
TEST_F(ProgramsInTmux, APrintCommandStillRunningEndsWithTheViewer) {
  std::string document = "title: Printing\noutput-level: 1\n---\n";
  for (int line = 1; line <= 4000; ++line) document += "Line " + std::to_string(line) + " of a long print job\n";
  work_ = fs::temp_directory_path() / ("viewer-print-" + std::to_string(getpid()));
  fs::remove_all(work_);
  fs::create_directories(work_);
  std::ofstream(work_ / "job") << "#!/bin/sh\necho $$ > pid.part && mv pid.part pid\nexec sleep 30\n";
  fs::permissions(work_ / "job", fs::perms::owner_all);
  std::ofstream(work_ / "doc.txt") << document;
  const std::string viewer = (work_ / "viewer").string();
  ASSERT_EQ(Shell(ShellQuote((build_ / "docbuild" / "docbuild").string()) + " " + ShellQuote((work_ / "doc.txt").string()) +
                  " --attach-to " + ShellQuote((build_ / "docview").string()) + " -o " + ShellQuote(viewer) +
                  " >/dev/null 2>&1; echo $?"),
            "0\n");
  Pane tmux("cd " + ShellQuote(work_.string()) + " && env TERM=xterm-256color VIEWER_PRINTER=" +
            ShellQuote("|" + (work_ / "job").string()) + " " + ShellQuote(viewer) +
            "; echo viewer ended; sleep 30");
  tmux.WaitFor("<R>epeat");
  const std::string viewerPid = Shell("pgrep -P " + std::to_string(tmux.PanePid()) + " | head -1");
  ASSERT_FALSE(viewerPid.empty());
  tmux.Keys("p e w Enter Enter Enter");
  const std::string pid = WaitForFileWord(work_ / "pid");
  ASSERT_FALSE(pid.empty()) << tmux.Screen();
  Shell("kill -TERM " + viewerPid);
  tmux.WaitFor("viewer ended");
  EXPECT_TRUE(ProcessEnds(std::stol(pid))) << "the print command is gone";
}

TEST_F(ProgramsInTmux, CtrlCEndsTheProgramAndTheSwapFileIsGoneAfter) {
  const fs::path docbuild = build_ / "docbuild" / "docbuild";
  if (!fs::exists(docbuild) || !fs::exists(build_ / "docview")) GTEST_SKIP() << "docbuild or docview is not built";
  const fs::path work = fs::temp_directory_path() / ("viewer-programs-int-" + std::to_string(getpid()));
  fs::create_directories(work / "swap");
  std::ofstream(work / "sleeper") << "#!/bin/sh\nexec sleep 30\n";
  fs::permissions(work / "sleeper", fs::perms::owner_all);
  std::ofstream(work / "doc.txt") << "title: Programs\n---\n[X-P:SLEEPER] Press X to sleep\n";
  const std::string viewer = (work / "withsleeper").string();
  ASSERT_EQ(Shell(ShellQuote(docbuild.string()) + " " + ShellQuote((work / "doc.txt").string()) + " --attach-to " +
                  ShellQuote((build_ / "docview").string()) + " -o " + ShellQuote(viewer) + " >/dev/null 2>&1; echo $?"),
            "0\n");
  Pane tmux("cd " + ShellQuote(work.string()) + " && exec env TERM=xterm-256color VIEWER_EMS=0 VIEWER_SWAP_DIR=" +
            ShellQuote((work / "swap").string()) + " " + ShellQuote(viewer));
  std::string screen = tmux.WaitFor("<R>epeat");
  ASSERT_NE(screen.find("Press X to sleep"), std::string::npos) << screen;
  const std::string page = screen;
  tmux.Keys("x");
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end && fs::is_empty(work / "swap"))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_FALSE(fs::is_empty(work / "swap")) << "the program runs with the viewer swapped out";
  tmux.Keys("C-c");
  screen = tmux.WaitFor("Press X to sleep");
  EXPECT_EQ(screen, page) << "the viewer is back on its page";
  EXPECT_TRUE(fs::is_empty(work / "swap")) << "the swap file is gone";
  tmux.Keys("q");
  fs::remove_all(work);
}

TEST_F(ProgramsInTmux, IndexviewStartsManualviewAndComesBack) {
  constexpr const char* kManualMenu = "Manual for readers and authors";  // a heading of the manual's menu
  if (!fs::exists(build_ / "indexview") || !fs::exists(build_ / "manualview")) GTEST_SKIP() << "not built";
  const fs::path somewhere = fs::temp_directory_path() / ("viewer-index-" + std::to_string(getpid()));
  fs::create_directories(somewhere);
  // Started from elsewhere, with a PATH that does not hold the build tree:
  // manualview is found beside indexview.
  Pane tmux("cd " + ShellQuote(somewhere.string()) + " && exec env TERM=xterm-256color VIEWER_SWAP_DIR=" +
            ShellQuote(somewhere.string()) + " PATH=/usr/bin:/bin " + ShellQuote((build_ / "indexview").string()));
  // The index opens on its menu; C goes to the page.
  tmux.WaitFor("<C>ancel");
  tmux.Keys("c");
  std::string screen = tmux.WaitFor("<R>epeat");
  ASSERT_NE(screen.find("<R>epeat"), std::string::npos) << screen;
  const std::string line = "Press X to read the manual";
  for (int page = 0; page < 10 && screen.find(line) == std::string::npos; ++page) {
    const std::string before = screen;
    tmux.Keys("NPage");
    for (int wait = 0; wait < 40 && (screen = tmux.Screen()) == before; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  ASSERT_NE(screen.find(line), std::string::npos) << screen;
  const std::string page = screen;

  tmux.Keys("x");
  screen = tmux.WaitFor(kManualMenu);
  EXPECT_NE(screen.find(kManualMenu), std::string::npos) << screen;
  tmux.Keys("q");  // the manual's menu quits at once
  // With -P the index comes back at once, on its page.
  screen = tmux.WaitFor(line);
  EXPECT_EQ(screen, page);
  EXPECT_FALSE(fs::exists(somewhere / "vwswap1.$$$"));
  tmux.Keys("q");
  fs::remove_all(somewhere);
}

}  // namespace
