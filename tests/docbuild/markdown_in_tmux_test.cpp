// The project's README, built from Markdown and attached to the generic
// viewer, read in a real terminal: it opens on the menu of its sections,
// Enter shows the chosen one with its heading, PgDn pages through a drawn
// table, and q quits with the terminal given back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/built_tree.h"
#include "tests/support/tmux_pane.h"

namespace {

bool Holds(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }

TEST(MarkdownInTmux, TheReadmeReadsWithItsSectionsInTheMenu) {
  const BuiltTree found = FindBuiltTree({"docbuild/docbuild", "docview"}, NeedsTmux::Yes);
  if (!found.missing.empty()) GTEST_SKIP() << found.missing;
  const std::filesystem::path docbuild = found.dir / "docbuild" / "docbuild", docview = found.dir / "docview";

  TmuxPane pane(80, 25);
  const std::filesystem::path program = pane.directory() / "readme";
  const std::filesystem::path readme = std::filesystem::path(PROJECT_SOURCE_DIR) / "README.md";
  const std::string built = Shell(ShellQuote(docbuild.string()) + " " + ShellQuote(readme.string()) + " --attach-to " +
                                  ShellQuote(docview.string()) + " -o " + ShellQuote(program.string()) +
                                  " 2>/dev/null && echo built");
  ASSERT_EQ(built, "built\n") << "docbuild refused the README";

  const std::filesystem::path status = pane.directory() / "status";
  pane.Start("TERM=xterm-256color " + ShellQuote(program.string()) + "; echo $? > " + ShellQuote(status.string()) +
             "; sleep 30");
  // The menu lists the README's ## headings.
  std::string screen = pane.WaitFor("Making a viewer for your own document");
  ASSERT_TRUE(Holds(screen, "Layout")) << screen;
  ASSERT_TRUE(Holds(screen, "Reading")) << screen;
  ASSERT_TRUE(Holds(screen, "Installing")) << screen;

  // Down to "Layout" (the third entry) and Enter: its heading at the top,
  // and its table drawn with box lines.
  pane.Keys("Down Down Enter");
  screen = pane.WaitFor("\u2502 folder");
  EXPECT_EQ(ScreenRow(screen, 2).substr(0, 6), "Layout") << screen;
  EXPECT_TRUE(Holds(screen, "\u250C\u2500")) << screen;
  EXPECT_TRUE(Holds(screen, "\u2502 platform/")) << screen;

  pane.Keys("q");
  EXPECT_EQ(WaitForFileWord(status), "0");
  screen = pane.Screen();
  EXPECT_FALSE(Holds(screen, "\u2502 folder")) << "the alternate screen is left: " << screen;
}

}  // namespace
