// The built indexview in a real terminal (tmux) in another character set:
// with VIEWER_CHARSET=ascii its menu screen is the UTF-8 one with every glyph
// outside ASCII as its stand-in, or, where the terminal's entry has line
// drawing, the box lines and the shades as the VT100 line-drawing
// characters tmux keeps them as; a terminal without an entry gets no alternate screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/terminal/terminal_charset.h"
#include "platform/utf8.h"
#include "tests/support/built_tree.h"
#include "tests/support/tmux_pane.h"

namespace {

// The characters of a captured screen, row by row, decoded from UTF-8.
std::vector<std::u32string> Characters(const std::string& screen) {
  std::vector<std::u32string> rows(1);
  for (std::size_t i = 0; i < screen.size();) {
    if (screen[i] == '\n') {
      rows.emplace_back();
      ++i;
      continue;
    }
    Utf8Char c = DecodeUtf8(std::string_view(screen).substr(i));
    rows.back().push_back(c.bytes ? c.code : U'?');
    i += c.bytes ? c.bytes : 1;
  }
  return rows;
}

// The VT100 line-drawing character of a box glyph, as its shape is drawn;
// 0 for any other glyph.
char32_t Vt100LineOf(char32_t c) {
  // The shades are the checkerboard: 'h' would show as the newline symbol.
  const std::u32string shapes[] = {U"─═", U"│║", U"┌╔╒╓", U"┐╗╕╖", U"└╚╘╙", U"┘╝╛╜", U"░▒▓"};
  const char letters[] = {'q', 'x', 'l', 'k', 'm', 'j', 'a'};
  for (std::size_t i = 0; i < std::size(shapes); ++i) {
    if (shapes[i].find(c) != std::u32string::npos) return static_cast<char32_t>(letters[i]);
  }
  return 0;
}

class CharsetInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    const BuiltTree found = FindBuiltTree({"indexview"}, NeedsTmux::Yes);
    if (!found.missing.empty()) GTEST_SKIP() << found.missing;
    program_ = found.dir / "indexview";
  }

  // The menu screen of indexview run with these variables; alternate tells
  // whether the pane was on its alternate screen.
  std::string MenuScreen(const std::string& variables, bool* alternate = nullptr) const {
    TmuxPane pane(80, 25);
    pane.Start("LANG=C.UTF-8 " + variables + " " + ShellQuote(program_.string()) + "; sleep 30");
    std::string screen = pane.WaitFor("Select with arrow keys");
    if (alternate) *alternate = pane.Tmux("display -p -t v '#{alternate_on}'") == "1\n";
    pane.Keys("q");
    return screen;
  }

  std::filesystem::path program_;
};

TEST_F(CharsetInTmux, AsciiShowsStandInsWhereTheTerminalHasNoLineDrawing) {
  bool alternate = true;
  const std::vector<std::u32string> unicode = Characters(MenuScreen("TERM=no-entry-terminal", &alternate));
  EXPECT_FALSE(alternate) << "a terminal without smcup keeps its one screen";
  const std::vector<std::u32string> ascii = Characters(MenuScreen("TERM=no-entry-terminal VIEWER_CHARSET=ascii"));
  ASSERT_EQ(ascii.size(), unicode.size());
  int boxCells = 0;
  for (std::size_t r = 0; r < unicode.size(); ++r) {
    ASSERT_EQ(ascii[r].size(), unicode[r].size()) << "row " << r + 1;
    for (std::size_t c = 0; c < unicode[r].size(); ++c) {
      std::optional<std::uint8_t> glyph = Cp437FromUnicode(unicode[r][c]);
      ASSERT_TRUE(glyph) << "row " << r + 1 << " column " << c + 1;
      EXPECT_EQ(ascii[r][c], static_cast<char32_t>(StandInFor(*glyph))) << "row " << r + 1 << " column " << c + 1;
      boxCells += Vt100LineOf(unicode[r][c]) != 0 ? 1 : 0;
    }
  }
  EXPECT_GE(boxCells, 40) << "the menu's box is drawn";
}

TEST_F(CharsetInTmux, AsciiDrawsTheBoxThroughTheTerminalsLineDrawing) {
  const std::vector<std::u32string> unicode = Characters(MenuScreen("TERM=xterm-256color"));
  const std::vector<std::u32string> ascii = Characters(MenuScreen("TERM=xterm-256color VIEWER_CHARSET=ascii"));
  ASSERT_EQ(ascii.size(), unicode.size());
  int lines = 0;
  for (std::size_t r = 0; r < unicode.size(); ++r) {
    ASSERT_EQ(ascii[r].size(), unicode[r].size()) << "row " << r + 1;
    for (std::size_t c = 0; c < unicode[r].size(); ++c) {
      char32_t line = Vt100LineOf(unicode[r][c]);
      if (line == 0) continue;
      // tmux's capture gives cells in the line-drawing set as their VT100 letters.
      EXPECT_EQ(ascii[r][c], line) << "row " << r + 1 << " column " << c + 1;
      ++lines;
    }
  }
  EXPECT_GE(lines, 40) << "the menu's box is drawn";
  int shades = 0;
  for (const std::u32string& row : unicode) shades += static_cast<int>(std::count(row.begin(), row.end(), U'░'));
  EXPECT_GE(shades, 40) << "the menu's banner of light shades is drawn";
}

}  // namespace
