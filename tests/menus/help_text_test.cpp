// HELP.DOC's bytes as the help screen reads them: line ends, the end byte,
// long lines, and the label before the first colon.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "menus/help_text.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;

struct LinesCase {
  const char* name;
  std::string bytes;
  std::size_t maxLines;
  std::vector<std::string> lines;
};

class HelpLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(HelpLines, AsTheScreenShowsThem) {
  const LinesCase& c = GetParam();
  EXPECT_EQ(HelpScreenLines(c.bytes, c.maxLines), c.lines);
}

// The file read in two pieces, cut at every place (a CR LF too), and byte by
// byte: the same lines as the whole file gives.
TEST_P(HelpLines, TheSameReadInPieces) {
  const LinesCase& c = GetParam();
  const auto read = [&](const std::vector<std::string_view>& pieces) {
    HelpLineReader reader(c.maxLines);
    for (std::string_view piece : pieces) {
      if (reader.Full()) break;
      reader.Take(piece);
    }
    if (!reader.Full()) reader.End();
    return reader.lines();
  };
  const std::string_view bytes = c.bytes;
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    EXPECT_EQ(read({bytes.substr(0, cut), bytes.substr(cut)}), c.lines) << "cut after " << cut;
  }
  std::vector<std::string_view> single;
  for (std::size_t i = 0; i < bytes.size(); ++i) single.push_back(bytes.substr(i, 1));
  EXPECT_EQ(read(single), c.lines);
}

const std::string k255(255, 'a');

INSTANTIATE_TEST_SUITE_P(
    Files, HelpLines,
    ::testing::Values(
        LinesCase{"Empty", "", 21, {}},
        LinesCase{"CrLfLines", "One\r\nTwo\r\n", 21, {"One", "Two"}},
        LinesCase{"LastLineWithoutEnding", "One\r\nTwo", 21, {"One", "Two"}},
        LinesCase{"EndByteEndsTheFile", "One\r\nTwo\r\n\x1AHidden\r\n", 21, {"One", "Two"}},
        LinesCase{"EndByteInsideALine", "One\r\nTw\x1Ao\r\n", 21, {"One", "Tw"}},
        LinesCase{"OnlyTheEndByte", "\x1A", 21, {}},
        LinesCase{"EmptyLinesCount", "\r\n\r\nThree\r\n", 21, {"", "", "Three"}},
        LinesCase{"UnixLineEnds", "One\nTwo\n", 21, {"One", "Two"}},
        LinesCase{"LoneCarriageReturn", "One\rTwo", 21, {"One", "Two"}},
        LinesCase{"CrThenLfThenCr", "One\r\n\rTwo", 21, {"One", "", "Two"}},
        LinesCase{"LfCrIsTwoEndings", "One\n\rTwo", 21, {"One", "", "Two"}},
        LinesCase{"TabsAndControlBytesStay", "a\tb\x01\r\n", 21, {"a\tb\x01"}},
        LinesCase{"AtMostMaxLines", "1\r\n2\r\n3\r\n4\r\n", 3, {"1", "2", "3"}},
        LinesCase{"LongLineCutRestSkipped", k255 + "ZZZ\r\nNext\r\n", 21, {k255, "Next"}},
        LinesCase{"LineOfExactly255", k255 + "\r\n", 21, {k255}}),
    [](const auto& info) { return std::string(info.param.name); });

// Once it has its lines the reader takes no more bytes: the rest of the
// file need not be read.
TEST(HelpLineReader, TakesNoMoreOnceItHasItsLines) {
  HelpLineReader reader(2);
  const std::string_view file = "One\r\nTwo\r\nThree\r\n";
  EXPECT_LE(reader.Take(file), file.find("Three")) << "no byte of the third line";
  EXPECT_TRUE(reader.Full());
  EXPECT_EQ(reader.Take("more"), 0u);
  EXPECT_EQ(reader.lines(), (std::vector<std::string>{"One", "Two"}));
  HelpLineReader ended(21);
  EXPECT_EQ(ended.Take("One\x1A" "after"), 4u) << "nothing after the end byte";
  EXPECT_TRUE(ended.Full());
  EXPECT_EQ(ended.lines(), (std::vector<std::string>{"One"}));
}

TEST(HelpLabel, UpToAndWithTheFirstColon) {
  EXPECT_EQ(HelpLabelLength("PgUp/PgDn: one page"), 10u);
  EXPECT_EQ(HelpLabelLength("A:b:c"), 2u);
  EXPECT_EQ(HelpLabelLength(":starts"), 1u);
  EXPECT_EQ(HelpLabelLength("no colon here"), 0u);
  EXPECT_EQ(HelpLabelLength(""), 0u);
}

}  // namespace

namespace {

// The HELP.DOC the programs come with (the build tree's copy): every line
// fits inside the frame, the key lines have their keys as the label, and
// the whole file fits the 21 lines an 80x25 screen shows.
TEST(ShippedHelpFile, LinesFitTheFrameAndStartWithALabel) {
  const char* tree = std::getenv("VIEWER_BUILD_DIR");
  if (tree == nullptr) GTEST_SKIP() << "VIEWER_BUILD_DIR is not set (ctest sets it)";
  std::ifstream in(std::string(tree) + "/HELP.DOC", std::ios::binary);
  ASSERT_TRUE(in) << "no HELP.DOC in the build tree";
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<std::string> lines = HelpScreenLines(bytes, 46);
  ASSERT_GE(lines.size(), 21u) << "a 25-row screen is filled";
  EXPECT_EQ(lines.size(), 21u) << "lines past the 21st are never seen on a 25-row screen";
  EXPECT_NE(bytes.find("\r\n"), std::string::npos) << "DOS line ends";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 78u) << "line " << i + 1;
    if (!lines[i].empty()) {
      EXPECT_GT(HelpLabelLength(lines[i]), 1u) << "line " << i + 1 << ": " << lines[i];
    }
  }
  // The first screen names the keys of the help, the menu and the info box.
  const std::vector<std::string> first(lines.begin(), lines.begin() + 21);
  // ... the menu's keys and the function-key stand-ins for the cursor keys too.
  for (const char* label : {"H, F1:", "M, F10:", "I:", "Esc:", "Q:", "In the menu:", "Alt-F1, Alt-F9:", "Shift-F3:"}) {
    bool found = false;
    for (const std::string& line : first) found = found || line.rfind(label, 0) == 0;
    EXPECT_TRUE(found) << label;
  }
}

}  // namespace
