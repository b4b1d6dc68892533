// The printer's byte stream read back as paper: pages at form feeds, lines
// at line feeds, and the emphases the HP and Epson sequences switch.

#include "platform/web/printed_pages.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// One printer family's switches, so that the same text can be sent in both and must read back as
// the same runs.
struct FamilyCase {
  const char* name;
  std::string_view start;  // start of the run
  // These are string_views because one Epson sequence ends in a zero byte, which a plain C string
  // would lose; the table gives its length as 3.
  std::string_view boldOn, boldOff, italicOn, italicOff, underOn, underOff;
};

// The two families' sequences, byte for byte.
const FamilyCase kFamilies[] = {
    {"Hp", "", "\x1b(s5B", "\x1b(s0B", "\x1b(s1S", "\x1b(s0S", "\x1b&dD", "\x1b&d@"},
    {"Epson", std::string_view("\x1b" "C\x42", 3), "\x1b" "E", "\x1b" "F", "\x1b" "4", "\x1b" "5",
     std::string_view("\x1b-\x01", 3), std::string_view("\x1b-\x00", 3)},
};

class PrintedPagesTest : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(PrintedPagesTest, EmphasesBecomeRunsAndFormFeedsPages) {
  const FamilyCase& f = GetParam();
  std::string stream(f.start);
  stream += std::string(72, ' ') + "1.\r\n\r\n";
  stream += "plain " + std::string(f.boldOn) + "bold" + std::string(f.boldOff) + " " + std::string(f.italicOn) +
            "it" + std::string(f.italicOff) + std::string(f.underOn) + "u" + std::string(f.underOff) + "\r\n";
  stream += "\x0c";
  stream += std::string(72, ' ') + "2.\r\n\xc9\xcd\xbb\r\n";
  const PrintedPages printed = ReadPrinterStream(Bytes(stream));
  // The second page has no form feed after it and still counts. On the first, the line end before
  // the form feed adds no empty fourth line.
  ASSERT_EQ(printed.pages.size(), 2u);
  ASSERT_EQ(printed.pages[0].size(), 3u);
  EXPECT_EQ(LineText(printed.pages[0][0]), std::string(72, ' ') + "1.");
  EXPECT_TRUE(printed.pages[0][1].empty());
  const PrintedLine& line = printed.pages[0][2];
  EXPECT_EQ(LineText(line), "plain bold itu");
  // The runs are "plain ", "bold", " ", "it" and "u": the blank between bold and italic is a plain
  // run of its own, which is why the italic one has index 3.
  ASSERT_EQ(line.size(), 5u);
  EXPECT_EQ(line[1], (PrintedRun{"bold", true, false, false}));
  EXPECT_EQ(line[3], (PrintedRun{"it", false, true, false}));
  EXPECT_EQ(line[4], (PrintedRun{"u", false, false, true}));
  EXPECT_EQ(LineText(printed.pages[1][1]), "╔═╗") << "code page 437 glyphs";
  // The last byte of the Epson start sequence, 0x42, comes back as a length of 66. The HP case
  // sends no start, which leaves 0.
  EXPECT_EQ(printed.pageLength, f.start.empty() ? 0u : 0x42u);
}

INSTANTIATE_TEST_SUITE_P(Families, PrintedPagesTest, ::testing::ValuesIn(kFamilies),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrintedPages, TheHtmlHasOneSheetAPageWithItsEmphases) {
  // The literals are split because \x takes in every hex digit after it: with E directly behind,
  // \x1b would become a different, too large value.
  const PrintedPages printed = ReadPrinterStream(Bytes("a\x1b" "Eb<\x1b" "F\r\n\x0c" "c\r\n"));
  const std::string html = PrintedPagesHtml(printed);
  std::size_t sheets = 0;
  // Searching on from at + 1 keeps the same sheet from being found again.
  for (std::size_t at = html.find("class=\"sheet\""); at != std::string::npos; at = html.find("class=\"sheet\"", at + 1)) {
    ++sheets;
  }
  EXPECT_EQ(sheets, 2u);
  EXPECT_NE(html.find("<b>b&lt;</b>"), std::string::npos) << html;
}

}  // namespace
