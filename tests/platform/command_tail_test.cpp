// The command tail as DOS passes it and its words as a program's start-up
// code splits them into arguments.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/command_tail.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;

using namespace std::string_literals;

// One row of the word table. The name ends up in the generated test's name, so it has to be unique
// in the table and made of letters, digits or underscores.
struct SplitCase {
  const char* name;                 // test name
  std::string tail;                 // the command tail
  std::vector<std::string> words;   // the arguments it gives
};

class TailWords : public ::testing::TestWithParam<SplitCase> {};

// Whole vectors are compared, so a lost empty word or a changed order fails as surely as a wrong
// letter.
TEST_P(TailWords, SplitAtBlanksAndGroupByQuotes) {
  EXPECT_EQ(SplitCommandTail(GetParam().tail), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TailWords,
    ::testing::Values(
        SplitCase{"Empty", "", {}},
        SplitCase{"OnlyBlanks", " \t  ", {}},
        SplitCase{"OneWord", "README.DOC", {"README.DOC"}},
        SplitCase{"BlanksAndTabsSeparate", "  a\t b   c ", {"a", "b", "c"}},
        SplitCase{"QuotesGroupBlanks", "\"two words\" third", {"two words", "third"}},
        SplitCase{"QuotesInsideAWord", "x\"a b\"y z", {"xa by", "z"}},
        SplitCase{"EmptyQuotesAreAnEmptyWord", "a \"\" b", {"a", "", "b"}},
        SplitCase{"AdjacentQuotesJoin", "a\"\"b \"c\"\"d\"", {"ab", "cd"}},
        SplitCase{"UnclosedQuoteRunsToTheEnd", "a \"b  c", {"a", "b  c"}},
        SplitCase{"BackslashesArePlain", "C:\\DOCS\\ \"D:\\\" \\\"x", {"C:\\DOCS\\", "D:\\", "\\x"}},
        SplitCase{"SwitchesAreWords", "/a -b /c:d", {"/a", "-b", "/c:d"}},
        SplitCase{"Cp437BytesUnchanged", "\xC9\xCD\xBB \x82t\x82", {"\xC9\xCD\xBB", "\x82t\x82"}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

struct TextCase {
  const char* name;      // test name
  // A std::string rather than a C string, so that a row can carry a NUL inside the tail.
  std::string tail;      // given to the exec
  std::string passed;    // what DOS passes in the tail
};

class TailText : public ::testing::TestWithParam<TextCase> {};

TEST_P(TailText, EndsAtCarriageReturnOrNulAndHolds126Characters) {
  EXPECT_EQ(std::string(CommandTailText(GetParam().tail)), GetParam().passed);
}

// The s suffix keeps the five characters of "a\0b c"; a plain literal would stop at the NUL and
// the row would test nothing. In the last row 128 characters go in and the first 126 come out.
INSTANTIATE_TEST_SUITE_P(
    Table, TailText,
    ::testing::Values(TextCase{"Short", "a b", "a b"}, TextCase{"CarriageReturnEnds", "a b\rc d", "a b"},
                      TextCase{"NulEnds", "a\0b c"s, "a"}, TextCase{"Exactly126", std::string(126, 'x'),
                                                                   std::string(126, 'x')},
                      TextCase{"LongerIsCut", std::string(126, 'x') + "yz", std::string(126, 'x')}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

}  // namespace
