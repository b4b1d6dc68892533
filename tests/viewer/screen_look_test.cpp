// The tmux tests compare screens by their look: the same look reached by
// other escape sequences is equal, another colour is not.

#include <gtest/gtest.h>

#include "tests/support/tmux_pane.h"

namespace {

TEST(ScreenLook, BlanksForegroundAndTrailingBlanksDoNotCount) {
  EXPECT_EQ(ScreenLook("\x1B[97m  \x1B[93mAb\x1B[39m   \n"), ScreenLook("  \x1B[93mA\x1B[93mb\x1B[0m\n"));
  EXPECT_EQ(ScreenLook("\x1B[30m\x1B[47mX\x1B[0m\n"), ScreenLook("\x1B[30;47mX\n"));
}

TEST(ScreenLook, ColoursOfCharactersAndBackgroundsOfBlanksCount) {
  EXPECT_NE(ScreenLook("\x1B[93mA\n"), ScreenLook("\x1B[97mA\n"));
  EXPECT_NE(ScreenLook("\x1B[44m \n"), ScreenLook(" \n"));
  EXPECT_NE(ScreenLook("\x1B[38;5;208mA\n"), ScreenLook("\x1B[38;5;209mA\n"));
  EXPECT_NE(ScreenLook("\x1B[7mA\n"), ScreenLook("A\n")) << "reverse video";
}

}  // namespace
