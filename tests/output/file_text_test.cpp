// The bytes a document line becomes in a file: emphasis as "<" and ">", form
// feeds as blanks, the page-break mark left out, screen-only lines left out,
// the margin in front, CR LF behind.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "output/file_text.h"

namespace {

using namespace std::string_literals;

struct FileLineCase {
  const char* name;
  std::string text;  // LineText with the codes kept
  bool isRunLine;
  std::uint8_t leftMargin;
  std::uint8_t hiddenChar;
  bool written;      // the line is in the file at all
  std::string bytes;  // what the file gets for it
};
void PrintTo(const FileLineCase& c, std::ostream* os) { *os << c.name; }

class FileLine : public testing::TestWithParam<FileLineCase> {};

TEST_P(FileLine, BytesAsTheFileHasThem) {
  const FileLineCase& c = GetParam();
  std::string out = "before";
  EXPECT_EQ(AppendFileLine(c.text, c.isRunLine, {c.leftMargin, c.hiddenChar}, out), c.written);
  EXPECT_EQ(out, "before" + c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileLine,
    testing::Values(
        FileLineCase{"PlainText", "Hello", false, 0, 0xFE, true, "Hello\r\n"},
        FileLineCase{"EmptyLine", "", false, 0, 0xFE, true, "\r\n"},
        FileLineCase{"BoldItalicUnderline", "a\x06" "b\x05" "c\x10" "d\x11" "e\x03" "f\x04", false, 0, 0xFE, true,
                     "a<b>c<d>e<f>\r\n"},
        FileLineCase{"FormFeedIsABlank", "x\x0Cy", false, 0, 0xFE, true, "x y\r\n"},
        FileLineCase{"HiddenCharLeftOut", "ab\xFE" "cd", false, 0, 0xFE, true, "abcd\r\n"},
        FileLineCase{"HiddenCharThatAFormFeedBecomes", "a\x0C" "b c", false, 0, ' ', true, "abc\r\n"},
        FileLineCase{"TabsAlreadyBlanks", "a        b", false, 0, 0xFE, true, "a        b\r\n"},
        FileLineCase{"MarginInFront", "Text", false, 4, 0xFE, true, "    Text\r\n"},
        FileLineCase{"MarginOnAnEmptyLine", "", false, 2, 0xFE, true, "  \r\n"},
        FileLineCase{"ScreenOnlyLineLeftOut", "-C-screen only", false, 0, 0xFE, false, ""},
        FileLineCase{"ScreenOnlyMarkerLaterIsText", "x-C-", false, 0, 0xFE, true, "x-C-\r\n"},
        FileLineCase{"RunLineWithTheMarkerIsKept", "-C----", true, 3, 0xFE, true, "   -C----\r\n"},
        FileLineCase{"ProgramTagKept", "[Xmanualview]Read the manual", false, 0, 0xFE, true,
                     "[Xmanualview]Read the manual\r\n"},
        FileLineCase{"CodePage437Unchanged", "\xC9\xCD\xBB \x81", false, 0, 0xFE, true, "\xC9\xCD\xBB \x81\r\n"}),
    [](const testing::TestParamInfo<FileLineCase>& info) { return std::string(info.param.name); });

TEST(FileLine, MarginAndTextCutTo255Characters) {
  const std::string text(254, 'x');
  std::string out;
  AppendFileLine(text, false, {5, 0xFE}, out);
  EXPECT_EQ(out, std::string(5, ' ') + std::string(250, 'x') + "\r\n");
}

}  // namespace
