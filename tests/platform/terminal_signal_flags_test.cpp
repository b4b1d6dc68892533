// The flags the signal handlers raise for the waiting loop: each signal is
// seen once, by the first take after it, and a take clears only its own flag.

#include <gtest/gtest.h>

#include <csignal>

#include "platform/terminal/terminal_signals.h"

namespace {

// Handlers installed over a record with no terminal behind it; a resize only
// raises its flag and wakes the loop.
class SignalFlags : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(InstallTerminalSignals(restore)); }
  void TearDown() override { RemoveTerminalSignals(restore); }
  TerminalRestore restore;
};

TEST_F(SignalFlags, AResizeIsTakenOnceAndLeavesTheResumeFlagAlone) {
  EXPECT_FALSE(TakeResized(restore));
  ASSERT_EQ(std::raise(SIGWINCH), 0);
  ASSERT_EQ(std::raise(SIGWINCH), 0);  // two before a take are one change to repaint
  EXPECT_FALSE(TakeResumed(restore));
  EXPECT_TRUE(TakeResized(restore));
  EXPECT_FALSE(TakeResized(restore));
  ASSERT_EQ(std::raise(SIGWINCH), 0);  // a signal after a take is seen by the next one
  EXPECT_TRUE(TakeResized(restore));
  DrainWake(restore);
}

}  // namespace
