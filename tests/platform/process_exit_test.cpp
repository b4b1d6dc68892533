// The two ends of the process: Exit runs the exit handlers, ExitImmediately
// (after a failed swap-in) does not; on the host and in the test process.

#include <gtest/gtest.h>

#include <vector>

#include "platform/terminal/host_process.h"
#include "tests/support/test_process.h"

namespace {

char program[] = "viewer";
char* argv[] = {program, nullptr};
char* noEnvironment[] = {nullptr};

TEST(HostProcessExit, ExitRunsTheHandlersLastAddedFirst) {
  HostProcess process(1, argv, noEnvironment);
  std::vector<int> ran;
  process.AddExitHandler([&] { ran.push_back(1); });
  process.AddExitHandler([&] { ran.push_back(2); });
  try {
    process.Exit(7);
    FAIL() << "Exit returned";
  } catch (const ProcessExitRequest& exit) {
    EXPECT_EQ(exit.code, 7);
    EXPECT_FALSE(exit.immediate);
  }
  EXPECT_EQ(ran, (std::vector<int>{2, 1}));
}

TEST(HostProcessExit, ExitImmediatelyRunsNoHandlerNowOrLater) {
  HostProcess process(1, argv, noEnvironment);
  int ran = 0;
  process.AddExitHandler([&] { ++ran; });
  try {
    process.ExitImmediately(254);
    FAIL() << "ExitImmediately returned";
  } catch (const ProcessExitRequest& exit) {
    EXPECT_EQ(exit.code, 254);
    EXPECT_TRUE(exit.immediate);
  }
  process.RunExitHandlers();  // what a normal end would do
  EXPECT_EQ(ran, 0);
}

TEST(HostProcessExit, AnImmediateExitInsideAHandlerStopsTheRest) {
  HostProcess process(1, argv, noEnvironment);
  int ran = 0;
  process.AddExitHandler([&] { ++ran; });
  process.AddExitHandler([&] { process.ExitImmediately(253); });
  try {
    process.Exit(0);
    FAIL() << "Exit returned";
  } catch (const ProcessExitRequest& exit) {
    EXPECT_EQ(exit.code, 253);
  }
  EXPECT_EQ(ran, 0);
}

TEST(TestProcessExit, ExitImmediatelyEndsWithTheCodeAndLeavesTheHandlers) {
  TestProcess process;
  int ran = 0;
  process.AddExitHandler([&] { ++ran; });
  try {
    process.ExitImmediately(255);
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
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(process.exitedImmediately());
}

}  // namespace
