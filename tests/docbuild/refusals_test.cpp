// Every refusal of the builder: one table of bad sources and the message
// each gets, then the tool itself on a few of them (nonzero exit, no file).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "docbuild/build_outputs.h"
#include "docbuild/output_files.h"
#include "docbuild/document_builder.h"
#include "tests/support/built_tree.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;  // cases print as their names

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::string Sections(int n) {
  std::string out;
  for (int i = 1; i <= n; ++i) out += "@section S" + std::to_string(i) + "\nline\n";
  return out;
}

// One row of the table, a source that must be refused and the start of the first message it must
// get.
struct Refusal {
  // Also becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores. Only the pointer is kept, so it has to be a string literal or
  // something that lives as long.
  const char* name;      // what is wrong
  std::string source;    // the source text
  // Compared as a prefix, so a row may stop before the end of the message. What it leaves out is
  // not checked.
  std::string expected;  // the first message, beginning with file:line:column
};

// GoogleTest finds this through the argument's namespace and uses it to show a failing row by
// name, not as a dump of its fields.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

// Adds no state of its own. GoogleTest makes a fresh object for each row, which the test reads
// through GetParam().
class Refusals : public ::testing::TestWithParam<Refusal> {};

// Builds the row's source and looks only at the first diagnostic. Later diagnostics may exist and
// do not fail the test; the whole message list is compared in CausesReportedOnce.
TEST_P(Refusals, GetTheirMessage) {
  // The second argument is the file name put in front of the messages, so each expected text in
  // the table begins with t.txt.
  BuildResult result = BuildDocument(GetParam().source, "t.txt");
  ASSERT_FALSE(result.ok());
  // A refused source must not leave a partly built image that a caller could write out.
  EXPECT_TRUE(result.image.empty());
  // Has to stop the test when the list is empty, since the next line reads element 0.
  ASSERT_FALSE(result.diagnostics.empty());
  const std::string first = FormatDiagnostic(result.diagnostics[0]);
  // Cuts the message to the length of the expected text before comparing. A message shorter than
  // that comes back whole and simply compares unequal. On failure all messages are shown, not just
  // the first.
  EXPECT_EQ(first.substr(0, GetParam().expected.size()), GetParam().expected) << result.Messages();
}

// One character over the 255 a line may have, so the message points at column 256, the first
// character too many.
const std::string kLong = std::string(256, 'a');

// A hidden character the text could not tell from a code it uses.
Refusal HiddenCharRefusal(const char* name, const std::string& hex) {
  // The value always begins at column 14, because "hidden-char: " takes the 13 columns before it.
  // The text after the settings is a plain x, so the setting is the only thing to refuse.
  return {name, "hidden-char: " + hex + "\n---\nx\n", "t.txt:1:14: the hidden character must not"};
}

// Positions count from 1 and settings lines count too. Over a length limit the column is that of
// the first character too many: "title: " takes 7 columns, so the 31st letter is at column 38. A
// fault known only at the end of the source is put on the line after the last, as in
// NoSettingsEnd. A tab counts 8 columns, so 32 tabs make 256, and a margin of 10 leaves room for
// 245 characters. NulInHeading gives its length of 19 because a plain literal would end at the
// NUL.
INSTANTIATE_TEST_SUITE_P(
    Sources, Refusals,
    ::testing::Values(
        Refusal{"UnknownSetting", "bogus: 1\n---\nx\n", "t.txt:1:1: unknown setting \"bogus\""},
        Refusal{"NoSettingsEnd", "title: a\n", "t.txt:2:1: no line --- ends the settings"},
        Refusal{"NotKeyValue", "just words\n---\nx\n", "t.txt:1:1: expected \"key: value\""},
        Refusal{"SettingTwice", "menu: no\nmenu: no\n---\nx\n", "t.txt:2:1: the setting menu is given twice"},
        Refusal{"TitleTooLong", "title: " + std::string(31, 't') + "\n---\nx\n",
                "t.txt:1:38: the title has 31 characters, over 30"},
        Refusal{"HeadingTooLong", "heading: " + std::string(41, 'h') + "\n---\nx\n",
                "t.txt:1:50: a heading has 41 characters, over 40"},
        Refusal{"InfoTooLong", "info: " + std::string(59, 'i') + "\n---\nx\n",
                "t.txt:1:65: an info line has 59 characters, over 58"},
        Refusal{"FourHeadings", Repeat("heading: h\n", 4) + "---\nx\n", "t.txt:4:10: at most 3 headings"},
        Refusal{"ElevenInfoLines", Repeat("info: i\n", 11) + "---\nx\n", "t.txt:11:7: at most 10 info lines"},
        Refusal{"TitleCharacterWithoutCp437", "title: \xE2\x82\xAC\n---\nx\n",
                "t.txt:1:8: the character U+20AC has no code page 437 form"},
        Refusal{"ColourScheme19", "colour-scheme: 19\n---\nx\n", "t.txt:1:16: expected a number 0..18"},
        Refusal{"MenuStyle0", "menu-style: 0\n---\nx\n", "t.txt:1:13: expected a number 1..50"},
        Refusal{"OutputLevel4", "output-level: 4\n---\nx\n", "t.txt:1:15: expected a number 0..3"},
        Refusal{"BlockLimit0", "block-limit: 0\n---\nx\n", "t.txt:1:14: expected a number 1..65535"},
        Refusal{"LeftMargin81", "left-margin: 81\n---\nx\n", "t.txt:1:14: expected a number 0..80"},
        Refusal{"OwnColoursFour", "own-colours: 80 07 0C 0A\n---\nx\n", "t.txt:1:14: expected 5 hex bytes, found 4"},
        Refusal{"MenuColoursNotHex", "menu-colours: 1F 3G\n---\nx\n", "t.txt:1:18: expected two hex digits"},
        Refusal{"YesOrNo", "menu: maybe\n---\nx\n", "t.txt:1:7: expected yes or no"},
        HiddenCharRefusal("HiddenCharEmphasis", "05"),
        HiddenCharRefusal("HiddenCharPhrase", "80"),
        HiddenCharRefusal("HiddenCharTab", "09"),
        HiddenCharRefusal("HiddenCharCr", "0D"),
        HiddenCharRefusal("HiddenCharFirstEmphasis", "03"),
        HiddenCharRefusal("HiddenCharEmphasis1On", "06"),
        HiddenCharRefusal("HiddenCharEmphasis2On", "10"),
        HiddenCharRefusal("HiddenCharEmphasis2Off", "11"),
        HiddenCharRefusal("HiddenCharFirstPhrase", "7F"),
        HiddenCharRefusal("HiddenCharLastPhrase", "FE"),
        Refusal{"TabInTitle", "title: a\tb\n---\nx\n",
                "t.txt:1:9: the control character U+0009 cannot stand in a setting or a section name"},
        Refusal{"NulInHeading", std::string("heading: a\0b\n---\nx\n", 19),
                "t.txt:1:11: the control character U+0000 cannot stand in a setting or a section name"},
        Refusal{"TabInInfoLine", "info: x\ty\n---\nx\n",
                "t.txt:1:8: the control character U+0009 cannot stand in a setting or a section name"},
        Refusal{"TabInSectionName", "---\n@section One\tTwo\nx\n",
                "t.txt:2:13: the control character U+0009 cannot stand in a setting or a section name"},
        Refusal{"FormFeedMarkerThatIsThePageBreakMark", "hidden-char: 0C\n---\nsee {ff} here\n",
                "t.txt:3:5: {ff} is this document's page-break mark; write {break}"},
        Refusal{"NoCp437Form", "---\nab\xE2\x80\x9C\n", "t.txt:2:3: the character U+201C has no code page 437 form"},
        Refusal{"ControlCharacter", "---\nab\x07\n", "t.txt:2:3: the control character U+0007"},
        Refusal{"LoneCr", "---\nab\rcd\n", "t.txt:2:3: the control character U+000D"},
        Refusal{"SymbolOfAnEmphasisCode", "---\n\xE2\x99\xA5\n", "t.txt:2:1: the character U+2665 is the byte 03, an emphasis code"},
        Refusal{"PlainHiddenChar", "---\nsee ~ here\n", "t.txt:2:5: the character ~ is the byte 7E, this document's page-break mark"},
        Refusal{"HexHiddenChar", "---\nsee {x7E}\n", "t.txt:2:5: {x7E} is this document's page-break mark"},
        Refusal{"HexCr", "---\nsee {x0d}\n", "t.txt:2:5: {x0D} is the end of a line"},
        Refusal{"UnknownMarker", "---\nsome {bold} text\n", "t.txt:2:6: unknown marker {bold}"},
        Refusal{"UnclosedBrace", "---\nsome {1 text\n", "t.txt:2:6: a { without its closing }"},
        Refusal{"UnclosedProgramTag", "---\n[X-P:TOOL runs it\n", "t.txt:2:1: the program tag [X... is not closed"},
        Refusal{"ProgramTagWithoutColon", "---\n[X-P TOOL] runs it\n", "t.txt:2:10: the program tag has no : before its ]"},
        Refusal{"ProgramTagColonAfterItsBracket", "---\n[X TOOL] see: notes]\n",
                "t.txt:2:8: the program tag has no : before its ]"},
        Refusal{"ProgramTagWithoutProgram", "---\n[X-P:] runs nothing]\n", "t.txt:2:5: the program tag names no program"},
        Refusal{"ProgramTagBlankBeforeName", "---\n[X: tool] x\n", "t.txt:2:3: the program tag names no program"},
        Refusal{"ProgramTagParametersOver80", "---\n[X:T  " + std::string(81, 'p') + "] x\n",
                "t.txt:2:7: the program's parameters have 81 characters, over 80"},
        Refusal{"LineOver255", "---\n" + kLong + "\n", "t.txt:2:256: the line is longer than 255 characters"},
        Refusal{"TabsOver255", "---\n" + std::string(32, '\t') + "\n", "t.txt:2:32: the line is longer than 255"},
        Refusal{"ColumnsWithMargin", "left-margin: 10\n---\n" + std::string(250, 'c') + "\n",
                "t.txt:3:246: the line takes more than 255 columns"},
        Refusal{"InvalidUtf8", "---\nab\xC3(\n", "t.txt:2:3: the text is not valid UTF-8"},
        Refusal{"InvalidUtf8LeadByte", "---\nab\xF8\xA0\x80\n", "t.txt:2:3: the text is not valid UTF-8"},
        Refusal{"Utf8Surrogate", "---\nab\xED\xA0\x80\n", "t.txt:2:3: the text is not valid UTF-8"},
        Refusal{"Utf8Overlong", "---\nab\xE0\x81\x81\n", "t.txt:2:3: the text is not valid UTF-8"},
        Refusal{"LeadingNulWithoutPhrases", "phrase-coding: no\n---\n{x00}abc\n",
                "t.txt:3:1: without phrase coding a text line cannot begin with the byte 00"},
        Refusal{"LeadingEscWithoutPhrases", "phrase-coding: no\n---\n{x1B}abc\n",
                "t.txt:3:1: without phrase coding a text line cannot begin with the byte 00 or 1B"},
        Refusal{"LeadingBreakWithoutPhrasesWhenTheMarkIs00", "phrase-coding: no\nhidden-char: 00\n---\n{break}abc\n",
                "t.txt:4:1: without phrase coding a text line cannot begin with the byte 00 or 1B"},
        Refusal{"UnknownDirective", "---\n@bold text\n", "t.txt:2:1: unknown directive \"@bold\""},
        Refusal{"EmptySection", "---\n@section A\n@section B\nx\n", "t.txt:2:1: this section is empty"},
        Refusal{"EmptyLastSection", "---\nx\n@section A\n", "t.txt:3:1: this section is empty: no line after it"},
        Refusal{"SectionNameTooLong", "---\n@section " + std::string(41, 'n') + "\nx\n",
                "t.txt:2:50: a section name has at most 40 characters"},
        Refusal{"MenuEntryWithoutName", "menu: yes\n---\n@section\nx\n", "t.txt:3:1: with menu: yes every section needs a name"},
        Refusal{"MenuWithoutSections", "menu: yes\n---\nx\n", "t.txt:4:1: menu: yes, but the document has no @section"},
        Refusal{"MenuOver56", "menu: yes\n---\n" + Sections(57), "t.txt:115:1: a menu has at most 56 entries"},
        Refusal{"SectionsOver140", "---\n" + Sections(141), "t.txt:282:1: a document has at most 140 sections"},
        Refusal{"PictureWithoutSetting", "---\nx\n@picture\n@run plain '*'*3\n", "t.txt:3:1: @picture needs the setting"},
        Refusal{"SettingWithoutPicture", "menu-picture: yes\n---\nx\n", "t.txt:4:1: menu-picture: yes, but there is no @picture"},
        Refusal{"SectionAfterPicture", "menu-picture: yes\n---\nx\n@picture\n@section P\n@run plain '*'*3\n",
                "t.txt:5:1: @section after @picture"},
        Refusal{"EmptyPicture", "menu-picture: yes\n---\nx\n@picture\n", "t.txt:4:1: no picture lines follow"},
        Refusal{"RunWithoutKind", "---\n@run neon '*'*3\n", "t.txt:2:1: write @run plain <items>"},
        Refusal{"RunCountMissing", "---\n@run plain '*'3\n", "t.txt:2:15: a run's count is *"},
        Refusal{"RunCount256", "---\n@run plain '*'*256\n", "t.txt:2:15: a run's count is *"},
        Refusal{"RunCharacterBad", "---\n@run plain *3\n", "t.txt:2:12: a run's character is one character"},
        Refusal{"ColouredRunWithoutAttr", "---\n@run coloured '*'*3\n", "t.txt:2:15: a run item is written <attr>:"},
        Refusal{"RunsOver255", "---\n@run plain 'a'*200 'b'*56\n", "t.txt:2:20: the runs fill more than 255"},
        Refusal{"LineLongerThanAChunk", "---\n@run plain " + Repeat("'a'*0 ", 20000) + "\n",
                "t.txt:2:1: the line takes 80002 bytes stored, more than a chunk"},
        Refusal{"NoTextLines", "title: t\n---\n", "t.txt:3:1: the document has no text lines"},
        Refusal{"MoreThan16800Lines", "---\n" + Repeat("x\n", 16801), "t.txt:16802:1: the document has more than 16800 lines"},
        Refusal{"MoreThanTwoChunks", "phrase-coding: no\n---\n" + Repeat(std::string(250, 'q') + "\n", 600),
                "t.txt:517:1: the text does not fit into two chunks"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// A fault in the settings does not end the work: faults in the text after them are found in the
// same build. This is a plain TEST, so it runs once and apart from the table's suite, which is
// registered as Sources/Refusals.
TEST(Refusals, AllFaultsOfASourceAreListedInOrder) {
  BuildResult result = BuildDocument("bogus: 1\nmenu: maybe\n---\nfine\nbad {zz}\n~\n", "many.txt");
  // Compares the complete text, so an extra message, a changed order or a missing line end fails
  // here.
  EXPECT_EQ(result.Messages(),
            "many.txt:1:1: unknown setting \"bogus\"\n"
            "many.txt:2:7: expected yes or no, not \"maybe\"\n"
            "many.txt:5:5: unknown marker {zz}\n"
            "many.txt:6:1: the character ~ is the byte 7E, this document's page-break mark; write {break} for a "
            "page break\n");
}

// A fault that makes a line or a directive unusable is reported once, not
// again as the missing lines it leaves behind.
struct SingleCause {
  // Used as the test's name like the name in Refusal, under the same limits.
  const char* name;      // the fault
  std::string source;    // the source text
  // Matched in full and not as a prefix, including the newline that ends each message.
  std::string messages;  // everything the builder says
};

// Needed once more for this type, as the overload for Refusal does not take it.
void PrintTo(const SingleCause& c, std::ostream* os) { *os << c.name; }

// Holds nothing but the parameter; it keeps these rows in a suite of their own, with the stricter
// comparison.
class CausesReportedOnce : public ::testing::TestWithParam<SingleCause> {};

// Equality with the whole message list is the point: a follow-up complaint about the same cause
// would make the list longer and fail the row.
TEST_P(CausesReportedOnce, AndNothingElse) {
  EXPECT_EQ(BuildDocument(GetParam().source, "t.txt").Messages(), GetParam().messages);
}

// The first three rows have no usable text line, the fourth leaves section A without one, and the
// last three leave the picture without lines. Taken alone, these states have messages of their own
// in the table above (NoTextLines, EmptyLastSection, EmptyPicture), and here those must stay
// silent.
INSTANTIATE_TEST_SUITE_P(
    Sources, CausesReportedOnce,
    ::testing::Values(
        SingleCause{"UnknownDirectiveOnTheOnlyLine", "---\n@bogus\n",
                    "t.txt:2:1: unknown directive \"@bogus\"; write @@ for a line that begins with @\n"},
        SingleCause{"RunWithoutKindOnTheOnlyLine", "---\n@run neon '*'*3\n",
                    "t.txt:2:1: write @run plain <items> or @run coloured <items>\n"},
        SingleCause{"SectionDirectiveMisspelt", "---\n@sections\n",
                    "t.txt:2:1: unknown directive; write @section <name>\n"},
        SingleCause{"DirectiveInAnOtherwiseEmptySection", "---\nx\n@section A\n@bogus\n",
                    "t.txt:4:1: unknown directive \"@bogus\"; write @@ for a line that begins with @\n"},
        SingleCause{"RefusedPictureLine", "menu-picture: yes\n---\nx\n@picture\n@run neon\n",
                    "t.txt:5:1: write @run plain <items> or @run coloured <items>\n"},
        SingleCause{"UnknownDirectiveAsPictureLine", "menu-picture: yes\n---\nx\n@picture\n@pic\n",
                    "t.txt:5:1: unknown directive \"@pic\"; write @@ for a line that begins with @\n"},
        SingleCause{"SecondPictureAsPictureLine", "menu-picture: yes\n---\nx\n@picture\n@picture\n",
                    "t.txt:5:1: a second @picture\n"}),
    [](const ::testing::TestParamInfo<SingleCause>& info) { return std::string(info.param.name); });

// A source with a great many faults: the first are listed, the rest counted.
TEST(Refusals, ListAtMostAHundredFaultsAndCountTheRest) {
  BuildResult result = BuildDocument("---\n" + Repeat("~\n", 200000), "t.txt");
  // Must stop the test on a wrong size, because front() and back() below are undefined on an empty
  // list.
  ASSERT_EQ(result.diagnostics.size(), 100u);
  EXPECT_EQ(FormatDiagnostic(result.diagnostics.front()).substr(0, 13), "t.txt:2:1: th");
  EXPECT_EQ(FormatDiagnostic(result.diagnostics.back()).substr(0, 15), "t.txt:101:1: th");
  const std::string messages = result.Messages();
  // With the 100 that are listed this makes 200001 faults, one more than the number of ~ lines.
  const std::string last = "t.txt: 199901 more faults are not listed\n";
  // Guards the subtraction below: the sizes are unsigned, so a shorter text would wrap round to a
  // huge start and substr would throw.
  ASSERT_GE(messages.size(), last.size());
  EXPECT_EQ(messages.substr(messages.size() - last.size()), last);
  EXPECT_TRUE(result.image.empty());
}

// The faults listed are the first in the source, whatever order they are found in.
TEST(Refusals, TheFaultsListedAreTheFirstInTheSource) {
  // Each empty section is found only at the next @section; the stray ~ at once.
  std::string source = "---\n" + Repeat("@section\n", 150) + "x\n" + Repeat("~\n", 150);
  BuildResult result = BuildDocument(source, "t.txt");
  // Stops on a wrong size, since the loop reads 100 elements by index.
  ASSERT_EQ(result.diagnostics.size(), 100u);
  for (std::size_t i = 0; i < 100; ++i) EXPECT_EQ(result.diagnostics[i].where.line, i + 2);
  // 299 faults less the 100 listed leave 199. That agrees with 149 sections with no line after
  // them, the 150th being filled by x, and 150 stray marks.
  EXPECT_NE(result.Messages().find("t.txt: 199 more faults are not listed"), std::string::npos);
}

// The tool as a process: the build tree's docbuild (ctest names the tree).
class ToolRun : public ::testing::Test {
 protected:
  // Finds the built tool and makes a working directory for one test. When something is missing the
  // test is skipped, not failed, and SetUp returns before any member is set.
  void SetUp() override {
    const BuiltTree found = FindBuiltTree({"docbuild/docbuild"});
    if (!found.missing.empty()) GTEST_SKIP() << found.missing;
    tool_ = (found.dir / "docbuild" / "docbuild").string();
    // Handed to --attach-to only in runs that are expected to fail. The lookup above asks for the
    // builder alone.
    docview_ = (found.dir / "docview").string();
    // The process id keeps test processes that run at the same time out of each other's directory.
    dir_ = std::filesystem::path(::testing::TempDir()) / ("docbuild_tool_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  // Also runs after a skipped SetUp. Then dir_ is still empty and there is nothing to remove.
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  // Puts a source into the test's directory and returns its path, replacing a file of the same
  // name.
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = (dir_ / name).string();
    // Binary mode keeps the bytes as given. The temporary stream is closed at the end of this
    // statement, so the file is complete before the tool reads it.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Runs the tool through the shell, which splits args into its words, and returns the exit code.
  // The tool's output is thrown away; these tests judge only the code and the files.
  int Run(const std::string& args) {
    int status = std::system((tool_ + " " + args + " >/dev/null 2>&1").c_str());
    // The value from system is a wait status and holds an exit code only after a normal end.
    // Otherwise the result is -1, which no test here expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Counts the entries of the directory; the {} becomes the default iterator, which marks the end.
  // The cast makes the signed distance comparable with 1u.
  std::size_t FilesInDir() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir_), {}));
  }
  std::string tool_;
  std::string docview_;  // the generic viewer
  // Stays empty until SetUp has found the tool, and TearDown relies on that.
  std::filesystem::path dir_;
};

// Asks for all kinds of output at once on sources that must be refused, so a file written too
// early by any of them would be seen.
TEST_F(ToolRun, RefusalLeavesNoFileBehind) {
  // The first three are faults in the wording of a line. The last two show only in the stored
  // size, a line larger than a chunk and a text larger than two.
  const std::string bad[] = {"---\nsee ~ here\n", "---\n[X:unclosed\n", "---\n[X TOOL] see: notes]\n",
                             "---\n@run plain " + Repeat("'a'*0 ", 20000) + "\n",
                             "phrase-coding: no\n---\n" + Repeat(std::string(250, 'q') + "\n", 600)};
  for (const std::string& source : bad) {
    // The same name is used in each round, so the directory should hold one file however many
    // sources have run.
    std::string path = Write("bad.txt", source);
    std::string out = (dir_ / "out").string();
    // Exit code 1 is a refused source, as distinct from 2 for a wrong command line.
    EXPECT_EQ(Run(path + " --image " + out + ".img --cpp " + out + ".cpp --attach-to " + docview_ + " -o " + out), 1);
    EXPECT_EQ(FilesInDir(), 1u) << "only the source is left";
  }
}

// Separates the exit codes: 2 for a command line that cannot be used, 1 for a source that cannot
// be read, 0 for success.
TEST_F(ToolRun, UsageErrors) {
  // A good source, so a code of 2 below can come only from the command line.
  std::string path = Write("ok.txt", "---\nfine\n");
  EXPECT_EQ(Run(""), 2);
  EXPECT_EQ(Run(path + " --bogus"), 2);
  // --attach-to without -o, so there is no name for the result.
  EXPECT_EQ(Run(path + " --attach-to " + docview_), 2);
  // The option stands last, without the file name it needs.
  EXPECT_EQ(Run(path + " --image"), 2);
  // Two sources are one too many, even when they are the same file.
  EXPECT_EQ(Run(path + " " + path), 2);
  // The command line is well formed here and only the file is absent, hence 1 and not 2.
  EXPECT_EQ(Run((dir_ / "missing.txt").string()), 1);
  EXPECT_EQ(Run("--help"), 0);
  EXPECT_EQ(Run(path), 0);
  // Checked after all the runs, so it covers the usage errors as well as the plain check.
  EXPECT_EQ(FilesInDir(), 1u) << "checking alone writes nothing";
}

// Calls the writer directly, first with one impossible file and then without it.
TEST(WriteAllOrNothing, AFailedFileUndoesTheOthers) {
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / ("write_all_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string error;
  // The directory "missing" is never made, so the second file cannot be created. The good file
  // stands first, so the failure comes with an earlier file already in the list.
  std::vector<OutputFile> files = {{(dir / "a").string(), "first", false},
                                   {(dir / "missing" / "b").string(), "second", false}};
  EXPECT_FALSE(WriteAllOrNothing(files, error));
  // The message must name the file that failed, not the first in the list.
  EXPECT_NE(error.find("missing/b"), std::string::npos) << error;
  // Neither "a" nor a temporary file may remain.
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  // Without the impossible entry the same list must go through, which shows that the first failure
  // left nothing in the way.
  files.pop_back();
  EXPECT_TRUE(WriteAllOrNothing(files, error)) << error;
  std::ifstream in(dir / "a");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "first");
  // Not reached if an exception ends the test early; the EXPECT checks above let it run on after a
  // failure.
  std::filesystem::remove_all(dir);
}

}  // namespace
