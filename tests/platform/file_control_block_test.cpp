// The two default file control blocks of a program run, filled by DOS's
// parse of a file name (function 2901h) from the command tail.

#include <gtest/gtest.h>

#include <string>

#include "platform/file_control_block.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;

// The fields have a fixed width and no terminator, so the length is passed along and the padding
// blanks stay in the string.
std::string Name(const FcbName& fcb) { return std::string(fcb.name.data(), fcb.name.size()); }
std::string Extension(const FcbName& fcb) { return std::string(fcb.extension.data(), fcb.extension.size()); }

struct ParseCase {
  const char* name;        // test name
  const char* text;        // parsed
  std::uint8_t drive;      // 0 current, 1 = A
  const char* fcbName;     // 8 characters
  const char* extension;   // 3 characters
  std::uint8_t result;     // AL
  // Counts the characters skipped or cut off as well, not just those stored.
  std::size_t consumed;    // where the next parse starts
};

class FcbNames : public ::testing::TestWithParam<ParseCase> {};

TEST_P(FcbNames, FillDriveNameAndExtension) {
  const ParseCase& c = GetParam();
  FcbParse parse = ParseFcbName(c.text);
  EXPECT_EQ(parse.fcb.drive, c.drive);
  EXPECT_EQ(Name(parse.fcb), c.fcbName);
  EXPECT_EQ(Extension(parse.fcb), c.extension);
  EXPECT_EQ(parse.result, c.result);
  EXPECT_EQ(parse.consumed, c.consumed);
}

// In LongPartsAreCut only 8 + 3 characters are stored, but all 17 are consumed, so the next parse
// does not start inside the word. LeadingBlanksAndOneSeparatorSkipped counts two blanks, a comma,
// a blank and c:a, 7 in all. An invalid drive is reported in the result, while the name after it
// is still parsed.
INSTANTIATE_TEST_SUITE_P(
    Table, FcbNames,
    ::testing::Values(
        ParseCase{"NameAndExtensionUpperCased", "readme.doc", 0, "README  ", "DOC", fcb_parse::kPlain, 10},
        ParseCase{"DriveLetter", "b:x.c", 2, "X       ", "C  ", fcb_parse::kPlain, 5},
        ParseCase{"LongPartsAreCut", "longfilename.text", 0, "LONGFILE", "TEX", fcb_parse::kPlain, 17},
        ParseCase{"StarFillsWithQuestionMarks", "ab*.*", 0, "AB??????", "???", fcb_parse::kWildcards, 5},
        ParseCase{"QuestionMarkIsAWildcard", "a?c", 0, "A?C     ", "   ", fcb_parse::kWildcards, 3},
        ParseCase{"EmptyGivesBlanks", "", 0, "        ", "   ", fcb_parse::kPlain, 0},
        ParseCase{"LeadingBlanksAndOneSeparatorSkipped", "  , c:a", 3, "A       ", "   ", fcb_parse::kPlain, 7},
        ParseCase{"SwitchEndsAtOnce", "/p file", 0, "        ", "   ", fcb_parse::kPlain, 0},
        ParseCase{"PathStopsAtBackslash", "c:\\dir\\f", 3, "        ", "   ", fcb_parse::kPlain, 2},
        ParseCase{"NonLetterDriveIsInvalid", "1:x", 0, "X       ", "   ", fcb_parse::kInvalidDrive, 3},
        ParseCase{"BlankEndsTheWord", "one two", 0, "ONE     ", "   ", fcb_parse::kPlain, 3}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(DefaultFileControlBlocks, TakeTheFirstTwoWordsOfTheTail) {
  // The first parse skips the leading blank and ends after 9 characters, at the blank before
  // out.dat, where the second begins. The switch is a third word and reaches neither block.
  std::array<FcbName, 2> blocks = DefaultFileControlBlocks(" a:in.txt out.dat /x");
  EXPECT_EQ(blocks[0].drive, 1);
  EXPECT_EQ(Name(blocks[0]), "IN      ");
  EXPECT_EQ(Extension(blocks[0]), "TXT");
  // No drive was given, so this is the current one; the A of the first word does not carry over.
  EXPECT_EQ(blocks[1].drive, 0);
  EXPECT_EQ(Name(blocks[1]), "OUT     ");
  EXPECT_EQ(Extension(blocks[1]), "DAT");

  // A comma between them is a separator too; a switch leaves the block blank.
  blocks = DefaultFileControlBlocks("one,two");
  EXPECT_EQ(Name(blocks[1]), "TWO     ");
  blocks = DefaultFileControlBlocks("/s");
  EXPECT_EQ(Name(blocks[0]), "        ");
  // A parse stops at the slash without consuming it, so the second block finds no name either.
  EXPECT_EQ(Name(blocks[1]), "        ");
}

}  // namespace
