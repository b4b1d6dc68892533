// The program tag's grammar: options, the colon, the closing bracket, the
// split into name and parameters, and the tags that cannot be run.

#include <gtest/gtest.h>

#include <string>

#include "programs/program_tag.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;

// Puts one line of text through ParseProgramTag for each row of a table and checks the verdict,
// the two options and the strings the parse leaves behind. The text is both input and output: it
// goes in as the whole line and, for a runnable tag, comes out as the program name, with the
// parameters in a second string. For any other verdict the line must come back unchanged. The
// options are compared on every row, since a tag that fails later may already have set one, as
// "[X-P TOOL]" does.
struct TagCase {
  std::string label;       // test name
  std::string line;        // the line's text
  TagProblem problem;      // what the parse says
  std::string name;        // program name afterwards (runnable tags)
  std::string parameters;  // parameters afterwards (runnable tags)
  bool noPause;            // option P
  bool noSwap;             // option S
};

// Holds nothing itself: the strings and options are local to the test body, so no row can affect
// another.
class ProgramTagGrammar : public testing::TestWithParam<TagCase> {};

TEST_P(ProgramTagGrammar, ParsesAsTheGrammarSays) {
  const TagCase& c = GetParam();
  String255 text(c.line);
  // Not empty at the start, so a runnable tag without parameters passes only if the parse clears
  // it.
  String80 params("left from before");
  ProgramState options;
  // Starting from the opposite of the expected value shows that the parse wrote the option, even
  // for a line that is no tag.
  options.noPause = !c.noPause;  // a parse starts both options afresh
  options.noSwap = !c.noSwap;
  EXPECT_EQ(ParseProgramTag(text, params, options), c.problem);
  EXPECT_EQ(options.noPause, c.noPause);
  EXPECT_EQ(options.noSwap, c.noSwap);
  if (c.problem == TagProblem::kRunnable) {
    EXPECT_EQ(text.str(), c.name);
    EXPECT_EQ(params.str(), c.parameters);
  } else {
    EXPECT_EQ(text.str(), c.line) << "a tag that is not run leaves the text";
  }
}

// The two sides of the limit: 80 characters are kept whole, and one more is refused, not cut.
const std::string k80(80, 'p');
const std::string k81(81, 'p');

// In "[X-P:view  notes.txt]" the name becomes VIEW in capitals, both blanks go and the parameters
// keep their case. The first character after the colon is never taken as the closing bracket, so
// "[X:]]" names the program "]" and "[X:]" has no end. After that the first bracket closes the
// tag: "[X:a b] c] d" gives A and b.
INSTANTIATE_TEST_SUITE_P(
    Tags, ProgramTagGrammar,
    testing::Values(
        TagCase{"NameWithExtension", "[X:TOOL.EXE] runs the tool", TagProblem::kRunnable, "TOOL.EXE", "", false, false},
        TagCase{"BothOptionsWithBlanks", "[X -S -P:tool /a b]", TagProblem::kRunnable, "TOOL", "/a b", true, true},
        TagCase{"NoPauseAndLeadingBlanksOfParameters", "[X-P:view  notes.txt]", TagProblem::kRunnable, "VIEW",
                "notes.txt", true, false},
        TagCase{"LowerCaseOptionsTogether", "[X-p-s:prog]", TagProblem::kRunnable, "PROG", "", true, true},
        TagCase{"UnknownOptionSetsNothing", "[X -Q:PROG]", TagProblem::kRunnable, "PROG", "", false, false},
        TagCase{"InnerBlanksOfParametersStay", "[X:list one  two]", TagProblem::kRunnable, "LIST", "one  two", false,
                false},
        TagCase{"OnlyBlanksAfterTheName", "[X:TOOL   ]", TagProblem::kRunnable, "TOOL", "", false, false},
        TagCase{"ThirdOptionGroupIsNotRead", "[X-P -S -x:a]", TagProblem::kRunnable, "A", "", true, true},
        TagCase{"CharactersBeforeTheColonArePassedOver", "[X-S junk:run it]", TagProblem::kRunnable, "RUN", "it",
                false, true},
        TagCase{"BracketRightAfterColonBelongsToProgramText", "[X:]]", TagProblem::kRunnable, "]", "", false, false},
        TagCase{"TextAfterTheBracketIsNotPartOfTheTag", "[X:a b] c] d", TagProblem::kRunnable, "A", "b", false,
                false},
        TagCase{"EightyCharactersOfParameters", "[X:p " + k80 + "]", TagProblem::kRunnable, "P", k80, false, false},
        TagCase{"EightyOneCharactersOfParameters", "[X:p " + k81 + "]", TagProblem::kParametersTooLong, "", "",
                false, false},
        TagCase{"NoColon", "[X-P TOOL]", TagProblem::kNoColon, "", "", true, false},
        TagCase{"NoClosingBracket", "[X:TOOL", TagProblem::kNoClosingBracket, "", "", false, false},
        TagCase{"EmptyProgramText", "[X:]", TagProblem::kNoClosingBracket, "", "", false, false},
        TagCase{"BlankBeforeTheName", "[X: TOOL]", TagProblem::kNoProgramName, "", "", false, false},
        TagCase{"LowerCaseX", "[x:TOOL]", TagProblem::kNotATag, "", "", false, false},
        TagCase{"EmphasisBeforeTheTag", "\x06[X:TOOL]", TagProblem::kNotATag, "", "", false, false}),
    [](const testing::TestParamInfo<TagCase>& info) { return info.param.label; });

}  // namespace
