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

#include "tests/support/built_tree.h"
#include "tests/support/temp_files.h"
#include "tests/support/tmux_pane.h"

namespace {

namespace fs = std::filesystem;

// A pane started on its command, with the pid of its process.
class Pane : public TmuxPane {
 public:
  explicit Pane(const std::string& command) { Start(command); }
  int PanePid() const { return std::atoi(Tmux("display -p -t v '#{pane_pid}'").c_str()); }
};

// The viewer's own resident memory: its anonymous pages. The program file's
// pages are left out; the kernel maps them in 64 KB at a fault, so that
// where the code of a program run happens to lie would move the figure.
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
    const BuiltTree found = FindBuiltTree({}, NeedsTmux::Yes);
    if (!found.missing.empty()) GTEST_SKIP() << found.missing;
    build_ = found.dir;
  }
  fs::path build_;  // the build tree
};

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
