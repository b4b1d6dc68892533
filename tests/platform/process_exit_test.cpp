// The two ends of the process: Exit runs the exit handlers, ExitImmediately
// (after a failed swap-in) does not; on the host and in the test process.

#include <gtest/gtest.h>
#include "tests/support/temp_files.h"
#include "platform/terminal/terminal_signals.h"
#include <filesystem>
#include <fstream>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/terminal/host_process.h"
#include "tests/support/test_process.h"

namespace {

// Checks how a process ends: which exit handlers run and in what order, when the terminal is given
// back, and what is written as the reason. HostProcess really ends its process, so those cases run
// in a death-test child and are judged by exit code and error output. TestProcess throws
// ProcessExited instead, so its tests go on afterwards and inspect the recorded state. The
// arguments and the environment here are null-terminated arrays, as main would receive them.
char program[] = "viewer";
char* argv[] = {program, nullptr};
char* noEnvironment[] = {nullptr};

// The host's end does not unwind: it ends the process, so each case runs in
// a child (a death test) and tells what happened on its error output.
void Say(const char* text) { std::fputs(text, stderr); }

// The pattern is anchored at both ends, so extra output fails as well as a wrong order.
TEST(HostProcessExit, ExitRunsTheHandlersLastAddedFirst) {
  EXPECT_EXIT(
      {
        HostProcess process(1, argv, noEnvironment);
        process.AddExitHandler([] { Say("handler 1\n"); });
        process.AddExitHandler([] { Say("handler 2\n"); });
        process.Exit(7);
      },
      testing::ExitedWithCode(7), "^handler 2\nhandler 1\n$");
}

TEST(HostProcessExit, ExitImmediatelyRunsNoHandler) {
  EXPECT_EXIT(
      {
        HostProcess process(1, argv, noEnvironment);
        process.AddExitHandler([] { Say("handler ran\n"); });
        process.ExitImmediately(254);
      },
      testing::ExitedWithCode(254), "^$");
}

// Handlers run last added first, so the one that exits comes before the one that prints. The empty
// output shows the other was skipped, and code 253 replaces the 0 given to Exit.
TEST(HostProcessExit, AnImmediateExitInsideAHandlerStopsTheRest) {
  EXPECT_EXIT(
      {
        HostProcess process(1, argv, noEnvironment);
        process.AddExitHandler([] { Say("first handler ran\n"); });
        process.AddExitHandler([&process] { process.ExitImmediately(253); });
        process.Exit(0);
      },
      testing::ExitedWithCode(253), "^$");
}

// The order matters on a real terminal: a reason written before the screen is given back could be
// lost with it. The parentheses are escaped because the expected text is a regular expression.
TEST(HostProcessExit, TheTerminalIsGivenBackAfterTheHandlersAndThenTheReasonIsWritten) {
  EXPECT_EXIT(
      {
        HostProcess process(1, argv, noEnvironment);
        process.AddExitHandler([] { Say("handler\n"); });
        process.SetGiveBack([] { Say("terminal given back\n"); });
        process.Exit(203, "out of memory for a saved screen area (exit 203)");
      },
      testing::ExitedWithCode(203),
      "^handler\nterminal given back\nviewer: out of memory for a saved screen area \\(exit 203\\)\n$");
}

// Skipping the handlers does not skip the give-back or the reason.
TEST(HostProcessExit, AnImmediateExitGivesTheTerminalBackAndSaysWhy) {
  EXPECT_EXIT(
      {
        HostProcess process(1, argv, noEnvironment);
        process.AddExitHandler([] { Say("handler\n"); });
        process.SetGiveBack([] { Say("terminal given back\n"); });
        process.ExitImmediately(255, "the memory could not be taken back");
      },
      testing::ExitedWithCode(255), "^terminal given back\nviewer: the memory could not be taken back\n$");
}

TEST(HostProcessExit, AnExitWithoutReasonSaysNothing) {
  EXPECT_EXIT(
      {
        HostProcess process(1, argv, noEnvironment);
        process.SetGiveBack([] { Say("terminal given back\n"); });
        process.Exit(0);
      },
      testing::ExitedWithCode(0), "^terminal given back\n$");
}

TEST(HostProcessSignalEnd, TheFileASignalEndDeletesIsHandedOnAsAnAbsoluteHostPath) {
  HostProcess process(1, argv, noEnvironment);
  std::vector<std::string> handed;
  process.SetSignalEndRemoval("C:\\TMP\\BEFORE.$$$");  // no one to hand it to yet: nothing happens
  process.SetSignalRemover([&](const std::string& path, long long) { handed.push_back(path); });
  process.SetSignalEndRemoval("C:\\tmp\\vwswap1.$$$");
  process.SetSignalEndRemoval("vwswap2.$$$");
  process.SetSignalEndRemoval("D:\\vwswap1.$$$");  // no such drive: not a host file
  process.SetSignalEndRemoval("");
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  EXPECT_EQ(handed, (std::vector<std::string>{"/tmp/vwswap1.$$$", std::string(here) + "/vwswap2.$$$", ""}));
}

TEST(TestProcessExit, ExitImmediatelyEndsWithTheCodeAndLeavesTheHandlers) {
  TestProcess process;
  int ran = 0;
  process.AddExitHandler([&] { ++ran; });
  try {
    process.ExitImmediately(255);
    // Reached only if no exception was thrown.
    FAIL() << "ExitImmediately returned";
  } catch (const ProcessExited& exit) {
    EXPECT_EQ(exit.code, 255);
  }
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(process.exitedImmediately());
  EXPECT_EQ(process.exitCode(), 255);
  EXPECT_EQ(process.exitHandlers(), 1u) << "still registered, never run";
}

TEST(TestProcessExit, ExitIsNotImmediate) {
  TestProcess process;
  int ran = 0;
  process.AddExitHandler([&] { ++ran; });
  EXPECT_THROW(process.Exit(0), ProcessExited);
  // The handler has already run by the time the exception arrives.
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(process.exitedImmediately());
}

TEST(TestProcessExit, TheReasonReachesTheTest) {
  TestProcess process;
  try {
    process.Exit(203, "out of memory");
    FAIL() << "Exit returned";
  } catch (const ProcessExited& exit) {
    EXPECT_EQ(exit.reason, "out of memory");
  }
  EXPECT_EQ(process.exitReason(), "out of memory");
}

// An ending signal undoes the file being written, for real: in a child
// process with the handlers installed, SIGTERM deletes the file or cuts it
// back to the length set, and the process still ends by the signal.
TEST(TerminalSignalEnd, ATerminationSignalDeletesOrCutsBackTheFileSet) {
  TempDir dir;
  for (const long long keep : {-1LL, 5LL}) {
    SCOPED_TRACE(keep);
    const std::string path = (dir.path / "sent.txt").string();
    std::ofstream(path, std::ios::binary) << "old\r\nnew lines cut mid-li";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      static TerminalRestore restore;  // no terminal: only the file is undone
      if (!InstallTerminalSignals(restore)) ::_exit(3);
      SetRemovalAtSignalEnd(restore, path, keep);
      ::raise(SIGTERM);
      ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    if (keep < 0) {
      EXPECT_FALSE(std::filesystem::exists(path));
    } else {
      EXPECT_EQ(ReadAll(path), "old\r\n");
    }
  }
}

}  // namespace
