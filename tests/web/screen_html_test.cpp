// A screen row as the page shows it: the glyphs of code page 437 in Unicode,
// so that the page's text is the row as shown, and the colours as classes.

#include "platform/web/screen_html.h"

#include <gtest/gtest.h>

#include <regex>
#include <vector>

namespace {

std::vector<std::uint8_t> Row(std::string_view text, std::uint8_t attr) {
  std::vector<std::uint8_t> cells;
  for (std::size_t i = 0; i < 80; ++i) {
    cells.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ');
    cells.push_back(attr);
  }
  return cells;
}

// The text a browser shows: tags dropped, the three escapes undone.
std::string Shown(const std::string& html) {
  std::string text = std::regex_replace(html, std::regex("<[^>]*>"), "");
  text = std::regex_replace(text, std::regex("&lt;"), "<");
  text = std::regex_replace(text, std::regex("&gt;"), ">");
  return std::regex_replace(text, std::regex("&amp;"), "&");
}

std::vector<std::string> Classes(const std::string& html) {
  std::vector<std::string> found;
  const std::regex span("<span class=\"([^\"]*)\">");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), span); it != std::sregex_iterator(); ++it) {
    found.push_back((*it)[1]);
  }
  return found;
}

TEST(ScreenHtml, TheRowsTextIsTheGlyphsShownInUnicode) {
  // A double frame's corner and line, a shade, a block, a screen symbol, an accented letter.
  const std::string row = RowHtml(Row("\xC9\xCD\xBB\xB1\xDB\x01\x82 <a&b>", 0x07), RowLook{});
  const std::string shown = Shown(row);
  EXPECT_EQ(shown.substr(0, std::string("╔═╗▒█☺é <a&b>").size()), "╔═╗▒█☺é <a&b>");
  EXPECT_EQ(shown.size(), std::string("╔═╗▒█☺é <a&b>").size() + 80 - 13) << "80 cells, trailing blanks kept";
  EXPECT_EQ(row.find("<a&b>"), std::string::npos) << "markup characters are escaped";
}

TEST(ScreenHtml, ColoursAreClassesOfOneRunEach) {
  struct Case {
    std::uint8_t attr;
    bool blinkEnabled;
    const char* classes;
  };
  // CGA colours in the ANSI order of the classes: blue 1 is ANSI 4, brown 6 ANSI 3.
  const Case cases[] = {
      {0x1F, false, "f15 b4"},   // white on blue
      {0x9F, false, "f15 b12"},  // bit 7 a bright background while blinking is off
      {0x9F, true, "f15 b4 k"},  // and blinking when it is on
      {0x6E, false, "f11 b3"},   // yellow on brown
      {0x4A, false, "f10 b1"},   // light green on red
  };
  for (const Case& c : cases) {
    const std::vector<std::string> runs = Classes(RowHtml(Row("x", c.attr), RowLook{false, c.blinkEnabled, {}}));
    ASSERT_EQ(runs.size(), 1u) << "one run for a row of one colour";
    EXPECT_EQ(runs[0], c.classes) << std::hex << int(c.attr);
  }
}

TEST(ScreenHtml, MonochromeLooksAndTheCursorCell) {
  std::vector<std::uint8_t> cells = Row("abc", 0x07);
  cells[1] = 0x70;  // reverse
  cells[3] = 0x01;  // underlined
  cells[5] = 0x0F;  // intense
  const std::vector<std::string> runs = Classes(RowHtml(cells, RowLook{true, false, 3}));
  ASSERT_GE(runs.size(), 4u);
  EXPECT_EQ(runs[0], "m r");
  EXPECT_EQ(runs[1], "m u");
  EXPECT_EQ(runs[2], "m i c") << "the cursor stands in column 3";
  EXPECT_EQ(runs[3], "m");
}

TEST(ScreenHtml, InvisibleMonochromeCellsShowBlanks) {
  const std::string shown = Shown(RowHtml(Row("secret", 0x00), RowLook{true, false, {}}));
  EXPECT_EQ(shown, std::string(80, ' '));
}

}  // namespace
