// The built viewer in a real terminal (tmux) whose entry has eight colours
// (TERM=xterm): in every colour scheme, no character comes out in its
// background's colour, and the bars stand apart from the text area where
// the PC shows them apart.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/built_tree.h"
#include "tests/support/tmux_pane.h"

namespace {

// One cell of a screen captured with its colours, as ScreenLook writes it.
struct SeenCell {
  std::string foreground;  // SGR code, empty for a blank
  std::string background;  // SGR code
  std::string text;        // the character
};

// The rows of a ScreenLook: "[fg/bg/other]c" for each cell.
std::vector<std::vector<SeenCell>> Cells(const std::string& look) {
  std::vector<std::vector<SeenCell>> rows(1);
  for (std::size_t i = 0; i < look.size();) {
    if (look[i] == '\n') {
      rows.emplace_back();
      ++i;
      continue;
    }
    const std::size_t close = look.find(']', i);
    if (look[i] != '[' || close == std::string::npos) break;
    const std::string inside = look.substr(i + 1, close - i - 1);
    const std::size_t slash = inside.find('/');
    const std::size_t second = inside.find('/', slash + 1);
    std::size_t length = 1;
    while (close + 1 + length < look.size() && (static_cast<unsigned char>(look[close + 1 + length]) & 0xC0) == 0x80) {
      ++length;
    }
    rows.back().push_back({inside.substr(0, slash), inside.substr(slash + 1, second - slash - 1),
                           look.substr(close + 1, length)});
    i = close + 1 + length;
  }
  return rows;
}

// The colour index of an SGR colour code (30..37 or 40..47); -1 for others.
int ColourIndex(const std::string& code) {
  if (code.size() != 2 || (code[0] != '3' && code[0] != '4') || code[1] < '0' || code[1] > '7') return -1;
  return code[1] - '0';
}

// The background most cells of rows first..last have.
std::string CommonBackground(const std::vector<std::vector<SeenCell>>& rows, std::size_t first, std::size_t last) {
  std::map<std::string, int> counts;
  for (std::size_t r = first; r <= last && r < rows.size(); ++r) {
    for (const SeenCell& cell : rows[r]) ++counts[cell.background];
  }
  std::string most;
  for (const auto& [background, count] : counts) {
    if (most.empty() || count > counts[most]) most = background;
  }
  return most;
}

TEST(ColoursInTmux, EveryColourSchemeKeepsTextAndBarsApartOnEightColours) {
  const BuiltTree found = FindBuiltTree({"indexview"}, NeedsTmux::Yes);
  if (!found.missing.empty()) GTEST_SKIP() << found.missing;
  for (int scheme = 0; scheme <= 18; ++scheme) {
    const std::string name = "scheme " + std::to_string(scheme);
    TmuxPane pane(80, 25);
    pane.Start("LANG=C.UTF-8 TERM=xterm " + ShellQuote((found.dir / "indexview").string()) + " " +
               std::to_string(scheme) + "; sleep 30");
    ASSERT_NE(pane.WaitFor("Select with arrow keys").find("Select with arrow keys"), std::string::npos) << name;
    pane.Keys("c");  // the first page
    ASSERT_NE(pane.WaitFor("<Q>uit").find("<Q>uit"), std::string::npos) << name;
    const std::vector<std::vector<SeenCell>> rows = Cells(ScreenLook(pane.ScreenWithColours()));
    ASSERT_GE(rows.size(), 25u) << name;
    int characters = 0;
    for (std::size_t r = 0; r < 25; ++r) {
      for (std::size_t c = 0; c < rows[r].size(); ++c) {
        const SeenCell& cell = rows[r][c];
        if (cell.foreground.empty()) continue;  // a blank shows no foreground
        ++characters;
        const int fg = ColourIndex(cell.foreground), bg = ColourIndex(cell.background);
        EXPECT_TRUE(fg >= 0 && bg >= 0) << name << " row " << r + 1 << " column " << c + 1 << ": "
                                        << cell.foreground << "/" << cell.background << " on eight colours";
        EXPECT_NE(fg, bg) << name << " row " << r + 1 << " column " << c + 1 << " '" << cell.text
                          << "' in its background's colour";
      }
    }
    EXPECT_GT(characters, 500) << name << ": the page is drawn";
    // Scheme 18's white text area can only be the light grey of its bar.
    if (scheme != 18) {
      const std::string text = CommonBackground(rows, 1, 23);
      EXPECT_NE(CommonBackground(rows, 0, 0), text) << name << ": the title row melts into the text area";
      EXPECT_NE(CommonBackground(rows, 24, 24), text) << name << ": the status row melts into the text area";
    }
    pane.Keys("q");
  }
}

}  // namespace
