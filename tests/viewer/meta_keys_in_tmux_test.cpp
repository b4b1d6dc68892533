// The built indexview in a real terminal (tmux) given xterm's 8-bit meta
// character for Alt-c (U+00E3, as xterm sends it without meta-sends-escape in
// a UTF-8 locale): on the page it is Alt-C, the next colour scheme.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/built_tree.h"
#include "tests/support/tmux_pane.h"

namespace {

TEST(MetaKeysInTmux, TheMetaCharacterOfAltCChangesTheColourScheme) {
  const BuiltTree found = FindBuiltTree({"indexview"}, NeedsTmux::Yes);
  if (!found.missing.empty()) GTEST_SKIP() << found.missing;
  TmuxPane pane(80, 25);
  pane.Start("LANG=C.UTF-8 TERM=xterm-256color " + ShellQuote((found.dir / "indexview").string()) + "; sleep 30");
  pane.WaitFor("Select with arrow keys");
  pane.Keys("c");  // the first page
  ASSERT_NE(pane.WaitFor("<R>epeat").find("<R>epeat"), std::string::npos) << pane.Screen();
  // Row 2 is text: scheme 17's white on dark grey before, 18's black on white after.
  const auto textRow = [&] { return ScreenRow(ScreenLook(pane.ScreenWithColours()), 2); };
  const std::string before = textRow();
  pane.Tmux("send-keys -t v -l " + ShellQuote("ã"));
  pane.WaitUntil([&](const std::string&) { return textRow() != before; });
  EXPECT_NE(textRow(), before) << "the text in the next scheme's colours";
  EXPECT_NE(pane.Screen().find("<R>epeat"), std::string::npos) << "still on the page";
  pane.Keys("q");
}

}  // namespace
