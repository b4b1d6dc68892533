// Markdown against CommonMark 0.31.2 and GitHub's tables: each case is an
// example of CommonMark 0.31.2's own list (its number), a rule of GFM's
// tables, or a rule of the Markdown route, with the document lines its
// rendering stands for (code page 437, emphasis codes kept).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/docbuild/markdown_built.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;

// Emphasis codes: strong is emphasis 1, emphasis is emphasis 2, code is emphasis 3.
const std::string S = "\x06", s = "\x05", E = "\x10", e = "\x11", C = "\x03", c = "\x04";
// The bullets of three levels: ■ ∙ · (bytes FE F9 FA, all printable).
const std::string kBullet = "\xFE", kSub = "\xF9", kSubSub = "\xFA";
const std::string kBar = "\xB3";

std::string Rule(char left, char middle, char right, std::vector<std::size_t> widths) {
  std::string line(1, left);
  for (std::size_t k = 0; k < widths.size(); ++k) {
    line += std::string(widths[k] + 2, '\xC4');
    line += k + 1 < widths.size() ? middle : right;
  }
  return line;
}
std::string Top(std::vector<std::size_t> w) { return Rule('\xDA', '\xC2', '\xBF', w); }
std::string Middle(std::vector<std::size_t> w) { return Rule('\xC3', '\xC5', '\xB4', w); }
std::string Bottom(std::vector<std::size_t> w) { return Rule('\xC0', '\xC1', '\xD9', w); }

struct ExampleCase {
  const char* name;                // where the expectation comes from
  std::string markdown;            // the input
  std::vector<std::string> lines;  // the document lines it gives
};

const std::vector<ExampleCase> kExamples = {
    // A TAB between words is white space, not nothing.
    {"Example13TabIsKept", "\\\t\\A\\a\\ \\3\\\xCF\x86\\\xC2\xAB\n", {"\\ \\A\\a\\ \\3\\\xED\\\xAE"}},
    // Every HTML5 name, then each character as if typed (stand-ins included).
    {"Example25FirstLineNamedEntities", "&nbsp; &amp; &copy; &AElig; &Dcaron;\n", {"& (c) \x92 D"}},
    {"Example28NotEntitiesStayAsTyped", "&nbsp &x; &#; &#x;\n&#87654321;\n&#abcdef0;\n&ThisIsNotDefined; &hi?;\n",
     {"&nbsp &x; &#; &#x; &#87654321; &#abcdef0; &ThisIsNotDefined; &hi?;"}},
    {"Example30MadeUpEntity", "&MadeUpEntity;\n", {"&MadeUpEntity;"}},
    {"Example32EntitiesInALinkAddress", "[foo](/f&ouml;&ouml; \"f&ouml;&ouml;\")\n", {"foo (/f\x94\x94)"}},
    {"Example33EntitiesInAReferenceAddress", "[foo]\n\n[foo]: /f&ouml;&ouml; \"f&ouml;&ouml;\"\n", {"foo (/f\x94\x94)"}},
    {"Example37EntityIsNoEmphasisMark", "&#42;foo&#42;\n*foo*\n", {"*foo* " + E + "foo" + e}},
    {"Example503EntityInALinkAddress", "[link](foo%20b&auml;)\n", {"link (foo%20b\x84)"}},
    // Emphasis inside a heading: the innermost shows.
    {"Example66EmphasisInsideAnAtxHeading", "# foo *bar* \\*baz\\*\n",
     {S + "foo" + s + " " + E + "bar" + e + " " + S + "*baz*" + s}},
    {"Example80EmphasisInsideSetextHeadings", "Foo *bar*\n=========\n\nFoo *bar*\n---------\n",
     {S + "Foo" + s + " " + E + "bar" + e, "", S + "Foo" + s + " " + E + "bar" + e}},
    {"Example81EmphasisOverTwoLinesOfAHeading", "Foo *bar\nbaz*\n====\n", {S + "Foo" + s + " " + E + "bar baz" + e}},
    // A first line --- that opens no "key: value" lines is a rule, not a front matter.
    {"Example96RuleAndSetextHeadingsAtTheTop", "---\nFoo\n---\nBar\n---\nBaz\n",
     {std::string(78, '\xC4'), "", S + "Foo" + s, "", S + "Bar" + s, "", "Baz"}},
    // An empty list item is an item.
    {"Example283EmptyItem", "1. foo\n2.\n3. bar\n", {"1. foo", "2.", "3. bar"}},
    // Blocks are separated as CommonMark renders them; tight items stay together.
    {"Example301TwoListsByTheirMarkers", "- foo\n- bar\n+ baz\n", {kBullet + " foo", kBullet + " bar", "", kBullet + " baz"}},
    {"Example303ListRightAfterAParagraph", "Foo\n- bar\n- baz\n", {"Foo", "", kBullet + " bar", kBullet + " baz"}},
    {"Example307NestedListsTheInnermostLoose", "- foo\n  - bar\n    - baz\n\n\n      bim\n",
     {kBullet + " foo", "  " + kSub + " bar", "    " + kSubSub + " baz", "", "      bim"}},
    // An HTML comment is not shown.
    {"Example308CommentBetweenTwoLists", "- foo\n- bar\n\n<!-- -->\n\n- baz\n- bim\n",
     {kBullet + " foo", kBullet + " bar", "", kBullet + " baz", kBullet + " bim"}},
    {"ExampleCommentInsideAParagraph", "a <!-- hidden\nstill --> b\n", {"a b"}},
    // Images show their alternative text as plain text.
    {"Example520NestedLinksInAnImage", "![[[foo](uri1)](uri2)](uri3)\n", {"[foo](uri2)"}},
    {"Example576AlternativeTextHasNoEmphasis", "![foo *bar*][]\n\n[foo *bar*]: train.jpg \"train & tracks\"\n",
     {"foo bar"}},
    // A code span keeps its blanks; a line end in it is a blank.
    {"Example640CodeSpanKeepsItsBlanks", "`code  \nspan`\n", {C + "code   span" + c}},
    // GFM: cells fill the columns in order, empty ones included; \| is a pipe of the text.
    {"GfmTableEmptyCellsKeepTheirColumns", "| a | b | c |\n|---|---|---|\n|||z|\n",
     {Top({1, 1, 1}), kBar + " " + S + "a" + s + " " + kBar + " " + S + "b" + s + " " + kBar + " " + S + "c" + s + " " + kBar,
      Middle({1, 1, 1}), kBar + "   " + kBar + "   " + kBar + " z " + kBar, Bottom({1, 1, 1})}},
    {"GfmTableEscapedPipe", "| a |\n|---|\n| b \\| `\\|` c |\n",
     {Top({7}), kBar + " " + S + "a" + s + "       " + kBar, Middle({7}), kBar + " b | " + C + "|" + c + " c " + kBar, Bottom({7})}},
    // GFM: strikethrough keeps its tildes, so that it keeps its meaning.
    {"GfmStrikethroughKeepsItsTildes", "~~$10~~ $8\n", {"~~$10~~ $8"}},
    // Ordinary text never becomes a program or screen-only line.
    {"ParagraphBeginningWithXInBrackets", "[X] Done.\n", {s + "[X] Done."}},
    {"ParagraphBeginningWithXml", "[XML] is not defined here.\n", {s + "[XML] is not defined here."}},
    {"ParagraphBeginningWithScreenOnlyMarker", "-C- is a marker.\n", {s + "-C- is a marker."}},
    {"ProgramTagInItsDocumentedForm", "[X-P:MANUALVIEW] The manual\n", {"[X-P:MANUALVIEW] The manual"}},
    // A link to a place in the document shows no address.
    {"AnchorLinkShowsNoAddress", "see [platforms](#supported-platforms)\n", {"see platforms"}},
};

class MarkdownExamples : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(MarkdownExamples, GiveTheLinesOfTheirRendering) {
  const ExampleCase& ex = GetParam();
  BuiltMarkdown doc(ex.markdown);
  ASSERT_TRUE(doc.result.ok()) << doc.result.Messages();
  EXPECT_EQ(doc.Lines(), ex.lines);
}

INSTANTIATE_TEST_SUITE_P(CommonMark, MarkdownExamples, ::testing::ValuesIn(kExamples),
                         [](const ::testing::TestParamInfo<ExampleCase>& info) { return info.param.name; });

// A body row of several lines is set off from the next by a rule.
TEST(MarkdownTables, BodyRowsOfSeveralLinesHaveARuleBetweenThem) {
  const std::string words = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho";
  BuiltMarkdown doc("| a | b |\n|---|---|\n| " + words + " | " + words + " |\n| x | y |\n");
  ASSERT_TRUE(doc.result.ok()) << doc.result.Messages();
  const std::vector<std::string> lines = doc.Lines();
  std::size_t rules = 0;
  for (const std::string& line : lines) rules += line.starts_with("\xC3");
  EXPECT_EQ(rules, 2u) << "one under the head, one between the two body rows";
  ASSERT_GE(lines.size(), 4u);
  EXPECT_TRUE(lines[lines.size() - 3].starts_with("\xC3")) << "the rule stands right before the last row";
}

// Names take a link's text only: the menu entry and the title.
TEST(MarkdownHeadings, ALinkInAHeadingNamesTheSectionByItsText) {
  BuiltMarkdown doc("# [libcbor](https://example.org/libcbor)\n\ntext\n\n# Two\n\nx\n");
  ASSERT_TRUE(doc.result.ok()) << doc.result.Messages();
  EXPECT_EQ(doc.header.menuEntry[1].str(), "libcbor");
  EXPECT_EQ(doc.header.title.str(), "libcbor");
}

}  // namespace
