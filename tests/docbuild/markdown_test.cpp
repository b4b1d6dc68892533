// Markdown sources: each small input gives exactly the document lines (in
// code page 437, emphasis codes kept) that a well-set 80-column document
// shows, and faults are refused at their Markdown positions.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/docbuild/markdown_built.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;

std::string Repeat(const std::string& s, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

// Box drawing and symbols of code page 437, by byte.
// Bullets ■ ∙ (FE F9): printable bytes, where • would be 07, a printer's bell.
const std::string kBullet = "\xFE", kSubBullet = "\xF9", kBar = "\xB3", kRule = "\xC4";
const std::string kTopLeft = "\xDA", kTopMid = "\xC2", kTopRight = "\xBF", kMidLeft = "\xC3", kCross = "\xC5",
                  kMidRight = "\xB4", kBottomLeft = "\xC0", kBottomMid = "\xC1", kBottomRight = "\xD9";
// Emphasis codes: strong is emphasis 1, emphasis is emphasis 2, code is emphasis 3.
const std::string kStrongOn = "\x06", kStrongOff = "\x05", kEmOn = "\x10", kEmOff = "\x11", kCodeOn = "\x03",
                  kCodeOff = "\x04";

struct LinesCase {
  const char* name;                 // the test's name
  std::string markdown;             // the input
  std::vector<std::string> lines;   // every document line it must give
};

std::string Words(std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) out += ' ';
    out += "abcd";
  }
  return out;
}

const std::vector<LinesCase> kLines = {
    // 20 words of 5 columns: 15 fill 74 columns, a 16th would make 79 > 78.
    {"ParagraphWrapsAtWordsToSeventyEight", Words(20) + "\n", {Words(15), Words(5)}},
    {"SoftBreaksJoinLines", "one\ntwo\n", {"one two"}},
    {"HardBreakKeepsTheBreak", "one  \ntwo\n", {"one", "two"}},
    {"ParagraphsAreSeparatedByOneEmptyLine", "one\n\n\n\ntwo\n", {"one", "", "two"}},
    {"LeftMarginNarrowsTheWrap", "---\nleft-margin: 10\n---\n" + Words(14) + "\n", {Words(13), Words(1)}},
    {"WrapWidthSetting", "---\nwrap-width: 40\n---\n" + Words(9) + "\n", {Words(8), Words(1)}},
    {"AWordLongerThanTheWidthStaysWhole", "a " + std::string(100, 'w') + " b\n", {"a", std::string(100, 'w'), "b"}},
    // Lines of single blanks with, after a full line, one that is not: two
    // blanks count as one, a code span keeps its own, a hard break breaks.
    {"HardBreakAfterAFullLine", Words(20) + "  \ntwo\n", {Words(15), Words(5), "two"}},
    {"HardBreakJustPastTheWidth", Words(15) + " ab  \ncd\n", {Words(15) + " ab", "cd"}},
    {"TwoBlanksWhereTheLineEndsCountAsOne", Words(15) + "  " + Words(5) + "\n", {Words(15), Words(5)}},
    {"TwoBlanksAfterALineOfExactlyTheWidth", Words(15) + " abc  x\n", {Words(15) + " abc", "x"}},
    {"TwoBlanksInTheLastLine", Words(16) + "  abcd\n", {Words(15), "abcd abcd"}},
    {"CodeSpanBlanksInTheLastLine", Words(16) + " `a  b`\n", {Words(15), "abcd " + kCodeOn + "a  b" + kCodeOff}},
    {"AWordLongerThanTheWidthAfterAFullLine", Words(15) + " " + std::string(100, 'w') + " " + Words(2) + "\n",
     {Words(15), std::string(100, 'w'), Words(2)}},
    {"StrongEmphasisAndCode", "a **b** *c* `d`\n",
     {"a " + kStrongOn + "b" + kStrongOff + " " + kEmOn + "c" + kEmOff + " " + kCodeOn + "d" + kCodeOff}},
    {"NestedEmphasisShowsTheInnermost", "*a **b** c*\n",
     {kEmOn + "a" + kEmOff + " " + kStrongOn + "b" + kStrongOff + " " + kEmOn + "c" + kEmOff}},
    {"EmphasisOverWordsKeepsTheBlanks", "**two words**\n", {kStrongOn + "two words" + kStrongOff}},
    {"ABlankBetweenTwoStrongWordsStaysInTheEmphasis", "a **b** **c** d\n",
     {"a " + kStrongOn + "b c" + kStrongOff + " d"}},
    {"EmphasisIsClosedAndReopenedAtAWrap", "**" + Words(20) + "**\n",
     {kStrongOn + Words(15) + kStrongOff, kStrongOn + Words(5) + kStrongOff}},
    {"HeadingIsShownInEmphasisOne", "# Title\n\ntext\n", {kStrongOn + "Title" + kStrongOff, "", "text"}},
    {"AParagraphAfterAHeadingHasOnlyItsOwnWords", "### A longer title\nab\n",
     {kStrongOn + "A longer title" + kStrongOff, "", "ab"}},
    {"SetextHeading", "Title\n=====\ntext\n", {kStrongOn + "Title" + kStrongOff, "", "text"}},
    {"BulletListWithHangingIndent", "- one\n- " + Words(20) + "\n",
     {kBullet + " one", kBullet + " " + Words(15), "  " + Words(5)}},
    {"NestedListIndentsAndChangesTheBullet", "- one\n  - two\n- three\n",
     {kBullet + " one", "  " + kSubBullet + " two", kBullet + " three"}},
    {"NumberedListKeepsItsNumbers", "3. a\n4. b\n\ntext\n", {"3. a", "4. b", "", "text"}},
    {"LooseListHasEmptyLinesBetweenItems", "- a\n\n- b\n", {kBullet + " a", "", kBullet + " b"}},
    {"BlockQuoteGetsABar", "> quoted\n> text\n", {kBar + " quoted text"}},
    {"QuoteAfterAParagraphHasAPlainEmptyLine", "a\n\n> b\n>\n> c\n", {"a", "", kBar + " b", kBar, kBar + " c"}},
    {"FencedCodeIsVerbatimWithTabsToEight", "```\nint  x;\n\ty;\n```\n", {"    int  x;", "            y;"}},
    {"IndentedCodeWithATabKeepsTheRestAtEight", "\t\tz;\n", {"            z;"}},
    {"EachCodeBlockHasItsOwnLines", "```\nint longer;\n```\n\n```\nab\n```\n", {"    int longer;", "", "    ab"}},
    {"IndentedCodeIsNeverWrapped", "    " + std::string(100, 'c') + "\n", {"    " + std::string(100, 'c')}},
    {"CodeKeepsBracesAndAt", "```\n@x {1}\n```\n", {"    @x {1}"}},
    {"ThematicBreakIsARule", "a\n\n***\n\nb\n", {"a", "", Repeat(kRule, 78), "", "b"}},
    {"LinkShowsItsAddress", "see [the site](http://example.org) now\n", {"see the site (http://example.org) now"}},
    {"AutolinkIsNotRepeated", "<http://example.org>\n", {"http://example.org"}},
    {"ImageShowsItsAlternativeText", "![a picture](p.png)\n", {"a picture"}},
    {"EntitiesBecomeTheirCharacters", "a &amp; b &lt; &#233;\n", {"a & b < \x82"}},
    {"BracesAndAtAreText", "@home {1} stays\n", {"@home {1} stays"}},
    {"ProgramTagParagraphIsOneProgramLine", "[X-P:MANUALVIEW] The manual of the viewer\n",
     {"[X-P:MANUALVIEW] The manual of the viewer"}},
    {"HtmlBlockIsKeptAsText", "<div>\nhi\n</div>\n", {"<div>", "hi", "</div>"}},
    {"TableWithAlignment", "| a | b |\n|:--|--:|\n| 1 | 22 |\n",
     {kTopLeft + Repeat(kRule, 3) + kTopMid + Repeat(kRule, 4) + kTopRight,
      kBar + " " + kStrongOn + "a" + kStrongOff + " " + kBar + "  " + kStrongOn + "b" + kStrongOff + " " + kBar,
      kMidLeft + Repeat(kRule, 3) + kCross + Repeat(kRule, 4) + kMidRight,
      kBar + " 1 " + kBar + " 22 " + kBar,
      kBottomLeft + Repeat(kRule, 3) + kBottomMid + Repeat(kRule, 4) + kBottomRight}},
    {"TableCentredColumn", "| h |\n|:-:|\n| abc |\n",
     {kTopLeft + Repeat(kRule, 5) + kTopRight, kBar + "  " + kStrongOn + "h" + kStrongOff + "  " + kBar,
      kMidLeft + Repeat(kRule, 5) + kMidRight, kBar + " abc " + kBar, kBottomLeft + Repeat(kRule, 5) + kBottomRight}},
};

class MarkdownLines : public ::testing::TestWithParam<LinesCase> {};

// The whole vectors are compared, so a missing or an extra line, such as an empty one at the end,
// fails as well as a wrong one.
TEST_P(MarkdownLines, GiveTheseDocumentLines) {
  const LinesCase& c = GetParam();
  BuiltMarkdown doc(c.markdown);
  ASSERT_TRUE(doc.result.ok()) << doc.result.Messages();
  EXPECT_EQ(doc.Lines(), c.lines);
}

// The name field becomes part of the test's name, so it must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Markdown, MarkdownLines, ::testing::ValuesIn(kLines),
                         [](const ::testing::TestParamInfo<LinesCase>& info) { return info.param.name; });

TEST(MarkdownSections, LevelOneAndTwoHeadingsStartSectionsAndMenuEntries) {
  // Gives 11 lines: "intro" is 1, "First" 3, "text" 5, "Second part" 7, "more" 9 and "Not a
  // section" 11, with empty lines between. That is where the section starts 3 and 7 below come
  // from. The level three heading is shown like the others but opens no section.
  BuiltMarkdown doc("intro\n\n# First\n\ntext\n\n## Second part\n\nmore\n\n### Not a section\n");
  ASSERT_TRUE(doc.result.ok()) << doc.result.Messages();
  ASSERT_EQ(doc.header.sectionCount, 2);
  EXPECT_EQ(doc.header.sectionStart[1], 3) << "the heading line itself starts the section";
  EXPECT_EQ(doc.header.sectionStart[2], 7);
  ASSERT_EQ(doc.header.menuCount, 2) << "two or more sections give a menu";
  // Sections and menu entries are counted from 1, so index 1 is the first of them.
  EXPECT_EQ(doc.header.menuEntry[1].str(), "First");
  EXPECT_EQ(doc.header.menuEntry[2].str(), "Second part");
  EXPECT_EQ(doc.header.title.str(), "First") << "the first heading names the document";
  EXPECT_EQ(doc.Lines()[10], kStrongOn + "Not a section" + kStrongOff);
}

TEST(MarkdownSections, FrontMatterSettingsWin) {
  // Two headings would give a menu and the title "A" by themselves, so each setting here has
  // something to override.
  BuiltMarkdown doc("---\ntitle: My notes\nmenu: no\noutput-level: 2\n---\n# A\n\nx\n\n# B\n\ny\n");
  ASSERT_TRUE(doc.result.ok()) << doc.result.Messages();
  EXPECT_EQ(doc.header.title.str(), "My notes");
  EXPECT_LE(doc.header.menuCount, 1);
  EXPECT_EQ(doc.header.outputLevel, 2);
  // Turning the menu off does not take the sections away.
  EXPECT_EQ(doc.header.sectionCount, 2);
}

// A cut name ends in ".." (code page 437 has no ellipsis) so that the
// reader sees the cut; the title taken from a heading is cut to 30 with a
// warning as the menu entry is to 40.
TEST(MarkdownSections, LongHeadingIsCutToFortyWithAWarning) {
  const std::string heading(50, 'h');
  BuiltMarkdown doc("# " + heading + "\n\ntext\n\n# Two\n\nx\n");
  ASSERT_TRUE(doc.result.ok()) << doc.result.Messages();
  EXPECT_EQ(doc.header.menuEntry[1].str(), std::string(38, 'h') + "..");
  EXPECT_EQ(doc.header.title.str(), std::string(28, 'h') + "..");
  ASSERT_EQ(doc.warnings.size(), 2u);
  for (const Diagnostic& w : doc.warnings) EXPECT_EQ(w.where.line, 1u) << w.message;
  const std::string both = doc.warnings[0].message + "\n" + doc.warnings[1].message;
  EXPECT_NE(both.find("section name is cut to 40"), std::string::npos) << both;
  EXPECT_NE(both.find("title"), std::string::npos) << both;
  EXPECT_EQ(doc.Lines()[0], kStrongOn + heading + kStrongOff) << "the page shows the whole heading";
}

TEST(MarkdownSections, ACutNameEndsInTwoDotsAfterItsLastWholeCharacters) {
  BuiltMarkdown doc("# The garden notes of the allotment society, 2024\n\nx\n\n# Two\n\ny\n");
  ASSERT_TRUE(doc.result.ok()) << doc.result.Messages();
  EXPECT_EQ(doc.header.menuEntry[1].str(), "The garden notes of the allotment soci..");
  EXPECT_EQ(doc.header.title.str(), "The garden notes of the allo..");
}

// Past 140 headings of levels 1 and 2, only level 1 makes sections (with a
// warning) and ## headings stay emphasised lines; past 140 of level 1 even,
// the file is refused at the 141st.
TEST(MarkdownSections, TooManyHeadingsForSectionsKeepOnlyLevelOne) {
  std::string md;
  for (int i = 1; i <= 10; ++i) {
    md += "# Part " + std::to_string(i) + "\n\n";
    for (int j = 1; j <= 14; ++j) md += "## Item " + std::to_string(i) + "." + std::to_string(j) + "\n\ntext\n\n";
  }
  BuiltMarkdown doc(md);
  ASSERT_TRUE(doc.result.ok()) << doc.result.Messages();
  EXPECT_EQ(doc.header.sectionCount, 10);
  EXPECT_EQ(doc.header.menuCount, 10);
  EXPECT_EQ(doc.header.menuEntry[2].str(), "Part 2");
  ASSERT_EQ(doc.warnings.size(), 1u);
  EXPECT_EQ(doc.warnings[0].where.line, 3u) << "at the first ## heading";
  EXPECT_EQ(doc.Lines()[2], kStrongOn + "Item 1.1" + kStrongOff);
}

TEST(MarkdownSections, MoreThan140LevelOneHeadingsAreRefusedAtTheFirstThatDoesNotFit) {
  std::string md;
  for (int i = 1; i <= 141; ++i) md += "# H" + std::to_string(i) + "\n\nx\n\n";
  BuiltMarkdown doc(md);
  ASSERT_FALSE(doc.result.ok());
  ASSERT_EQ(doc.result.diagnostics.size(), 1u) << doc.result.Messages();
  EXPECT_EQ(doc.result.diagnostics[0].where.line, 141u * 4 - 3);
  EXPECT_NE(doc.result.diagnostics[0].message.find("140"), std::string::npos);
}

// An empty heading cannot name a menu entry: with menu: yes it is refused
// in Markdown's terms at the heading's own line; with no menu setting it
// starts no section, with a warning.
TEST(MarkdownSections, AnEmptyHeadingInADocumentWithAMenuIsRefusedAtItsLine) {
  BuiltMarkdown doc("---\nmenu: yes\n---\n# One\n\ntext\n\nmore\n\n##\n\nx\n\n# Three\n\ny\n");
  ASSERT_FALSE(doc.result.ok());
  ASSERT_EQ(doc.result.diagnostics.size(), 1u) << doc.result.Messages();
  EXPECT_EQ(doc.result.diagnostics[0].where.line, 10u);
  EXPECT_NE(doc.result.diagnostics[0].message.find("a heading has no text"), std::string::npos);
}

TEST(MarkdownSections, AnEmptyHeadingWithoutAMenuSettingStartsNoSection) {
  BuiltMarkdown doc("# One\n\ntext\n\n##\n\nx\n\n# Three\n\ny\n");
  ASSERT_TRUE(doc.result.ok()) << doc.result.Messages();
  EXPECT_EQ(doc.header.sectionCount, 2);
  EXPECT_EQ(doc.header.menuEntry[2].str(), "Three");
  ASSERT_EQ(doc.warnings.size(), 1u);
  EXPECT_EQ(doc.warnings[0].where.line, 5u);
}

// Keys of other Markdown tools are warned of and ignored, with the YAML
// lines under them; a known key with a wrong value is still refused.
TEST(MarkdownFrontMatter, UnknownKeysAreWarnedAndIgnored) {
  BuiltMarkdown doc("---\nlayout: post\ntags:\n  - a\n  - b\ntitle: Notes\nauthor: Me\n---\ntext\n");
  ASSERT_TRUE(doc.result.ok()) << doc.result.Messages();
  EXPECT_EQ(doc.header.title.str(), "Notes");
  ASSERT_EQ(doc.warnings.size(), 3u);
  EXPECT_EQ(doc.warnings[0].where.line, 2u);
  EXPECT_NE(doc.warnings[0].message.find("layout"), std::string::npos);
  EXPECT_EQ(doc.warnings[1].where.line, 3u);
  EXPECT_EQ(doc.warnings[2].where.line, 7u);
  EXPECT_EQ(doc.Lines(), std::vector<std::string>{"text"});
}

// A verbatim line or a word wider than the viewer's 255 columns is cut to
// end in the cut mark », with a warning naming its line.
TEST(MarkdownLongLines, AreCutToEndInTheCutMarkWithAWarning) {
  const std::string url = "http://example.org/" + std::string(300, 'u');
  BuiltMarkdown doc("text\n\n```\n" + std::string(300, 'x') + "\n```\n\nsee " + url + "\n");
  ASSERT_TRUE(doc.result.ok()) << doc.result.Messages();
  const std::vector<std::string> lines = doc.Lines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2], "    " + std::string(250, 'x') + "\xAF");
  EXPECT_EQ(lines[5].size(), 255u);
  EXPECT_TRUE(lines[5].ends_with("uuu\xAF")) << lines[5];
  ASSERT_EQ(doc.warnings.size(), 2u);
  EXPECT_EQ(doc.warnings[0].where.line, 4u);
  EXPECT_EQ(doc.warnings[1].where.line, 7u);
}

TEST(MarkdownHiddenChar, ATildeInTheTextMovesThePageBreakMark) {
  BuiltMarkdown doc("see ~/notes\n");
  ASSERT_TRUE(doc.result.ok()) << doc.result.Messages();
  EXPECT_EQ(doc.Lines(), std::vector<std::string>{"see ~/notes"});
  // The hidden character has to be one that the text does not use, or the tilde in the path could
  // not be told from the mark.
  EXPECT_NE(doc.header.hiddenChar, '~');
}

// md4c can end a span it never started (a permissive autolink that takes
// in an emphasis mark): the converter must neither crash nor let the stray
// end close another span. Strong and emphasis after it are as CommonMark
// reads them.
TEST(MarkdownUnpairedSpans, AStrayEndOfEmphasisNeitherCrashesNorEndsTheNextSpans) {
  for (const std::string& text : {std::string("http://.o*e* **bold** *it* text\n"),
                                  Repeat("http://.o*e* **bold** *it* text\n\n", 40),
                                  std::string("**a http://.o*e* b** *it*\n")}) {
    BuiltMarkdown doc(text);
    ASSERT_TRUE(doc.result.ok()) << doc.result.Messages();
    const std::string first = doc.Lines().at(0);
    EXPECT_NE(first.find(kEmOn + "it" + kEmOff), std::string::npos) << first;
    if (text.starts_with("http")) {
      EXPECT_NE(first.find(kStrongOn + "bold" + kStrongOff), std::string::npos) << first;
    }
  }
}

// Characters code page 437 lacks but that have a conventional stand-in are
// written as it, with one warning per kind of character and its count;
// --strict refuses them, and a character with no stand-in is refused once
// per kind, at its first place.
TEST(MarkdownStandIns, TypographicPunctuationIsWrittenAsItsConventionalStandIn) {
  BuiltMarkdown doc("It\u2019s \u201Cso\u201D \u2013 a\u2014b\u2026 \u00A9 \u00AE \u2122 \u20AC 5\n");
  ASSERT_TRUE(doc.result.ok()) << doc.result.Messages();
  EXPECT_EQ(doc.Lines(), std::vector<std::string>{"It's \"so\" - a--b... (c) (R) (TM) EUR 5"});
}

TEST(MarkdownStandIns, OneWarningPerKindWithItsCountAtItsFirstPlace) {
  BuiltMarkdown doc("one\n\nab \u2019 \u2019\n\n\u2019 \u2014\n");
  ASSERT_TRUE(doc.result.ok()) << doc.result.Messages();
  ASSERT_EQ(doc.warnings.size(), 2u);
  EXPECT_EQ(doc.warnings[0].where.line, 3u);
  EXPECT_EQ(doc.warnings[0].where.column, 4u);
  EXPECT_NE(doc.warnings[0].message.find("written as ' (3 times)"), std::string::npos) << doc.warnings[0].message;
  EXPECT_EQ(doc.warnings[1].where.line, 5u);
  EXPECT_EQ(doc.warnings[1].where.column, 3u);
  EXPECT_NE(doc.warnings[1].message.find("written as -- (once)"), std::string::npos) << doc.warnings[1].message;
}

TEST(MarkdownStandIns, StrictRefusesThemOncePerKind) {
  std::vector<Diagnostic> warnings;
  const BuildResult r = BuildMarkdownDocument("a \u2019 b \u2019\n\n\u2026\n", "notes.md", warnings,
                                              PhraseParse::kOptimal, StandIns::kRefuse);
  ASSERT_FALSE(r.ok());
  ASSERT_EQ(r.diagnostics.size(), 2u) << r.Messages();
  EXPECT_EQ(r.diagnostics[0].where.line, 1u);
  EXPECT_EQ(r.diagnostics[0].where.column, 3u);
  EXPECT_NE(r.diagnostics[0].message.find("U+2019"), std::string::npos) << r.diagnostics[0].message;
  EXPECT_EQ(r.diagnostics[1].where.line, 3u);
  EXPECT_TRUE(warnings.empty());
}

TEST(MarkdownStandIns, ACharacterWithoutOneIsRefusedOncePerKindAtItsFirstPlace) {
  BuiltMarkdown doc("x \u4F60 a \u4F60\n\n\u597D \u4F60\n");
  ASSERT_FALSE(doc.result.ok());
  ASSERT_EQ(doc.result.diagnostics.size(), 2u) << doc.result.Messages();
  EXPECT_EQ(doc.result.diagnostics[0].where.line, 1u);
  EXPECT_EQ(doc.result.diagnostics[0].where.column, 3u);
  EXPECT_NE(doc.result.diagnostics[0].message.find("U+4F60"), std::string::npos);
  EXPECT_NE(doc.result.diagnostics[0].message.find("3 times"), std::string::npos) << doc.result.diagnostics[0].message;
  EXPECT_EQ(doc.result.diagnostics[1].where.line, 3u);
  EXPECT_EQ(doc.result.diagnostics[1].where.column, 1u);
}

// A glyph whose byte acts as a code in a line is refused in Markdown's
// terms: the builder's own markers are no advice to a Markdown writer.
TEST(MarkdownStandIns, AGlyphWhoseByteIsACodeIsRefusedWithoutTheBuildersMarkers) {
  BuiltMarkdown doc("I \u2665 it\n\n```\nx \u266A\n```\n");
  ASSERT_FALSE(doc.result.ok());
  ASSERT_EQ(doc.result.diagnostics.size(), 2u) << doc.result.Messages();
  EXPECT_EQ(doc.result.diagnostics[0].where.column, 3u);
  EXPECT_NE(doc.result.diagnostics[0].message.find("emphasis"), std::string::npos) << doc.result.diagnostics[0].message;
  EXPECT_EQ(doc.result.diagnostics[1].where.line, 4u);
  EXPECT_EQ(doc.result.diagnostics[1].where.column, 3u);
  for (const Diagnostic& d : doc.result.diagnostics) EXPECT_EQ(d.message.find('{'), std::string::npos) << d.message;
}

// A file that makes more lines than a document holds is refused once, at
// the Markdown line that went past, and read no further.
TEST(MarkdownLimits, MoreLinesThanADocumentHoldsAreRefusedOnceWhereTheyGoPast) {
  BuiltMarkdown doc(Repeat("x\n\n", 9000));
  ASSERT_FALSE(doc.result.ok());
  ASSERT_EQ(doc.result.diagnostics.size(), 1u) << doc.result.Messages().substr(0, 500);
  EXPECT_EQ(doc.result.unlistedFaults, 0u);
  EXPECT_EQ(doc.result.diagnostics[0].where.line, 16801u) << "paragraph 8401 gives the 16801st line";
  EXPECT_NE(doc.result.diagnostics[0].message.find("16800"), std::string::npos);
}

TEST(MarkdownLimits, ABlockTooLongForAnyDocumentIsRefusedOnce) {
  BuiltMarkdown doc("intro\n\n" + Repeat("word ", 16800 * 60) + "\n\n" + Repeat("\u2019", 3));
  ASSERT_FALSE(doc.result.ok());
  ASSERT_EQ(doc.result.diagnostics.size(), 1u) << doc.result.Messages().substr(0, 500);
  EXPECT_EQ(doc.result.diagnostics[0].where.line, 3u);
}

// Refusals name the Markdown file's own line and column.
struct RefusalCase {
  const char* name;       // the test's name
  std::string markdown;   // the input
  std::uint32_t line;     // where the refusal must be
  std::uint32_t column;   // 0: any column
  std::string words;      // part of its message
};

const std::vector<RefusalCase> kRefusals = {
    {"UnclosedFrontMatter", "---\ntitle: x\n", 1, 1, "closing line ---"},
    // The exact place of a character, wherever it stands.
    {"CharacterOnAParagraphsSecondLine", "first line\nsecond line with a char \u4F60 here\n", 2, 25, "U+4F60"},
    {"CharacterInATablesSecondCell", "| a | b |\n|---|---|\n| x | yy \u4F60 |\n", 3, 10, "U+4F60"},
    {"CharacterOfAnEntity", "abc def &#x4F60; x\n", 1, 9, "U+4F60"},
    {"CharacterInAHeading", "# One \u4F60 two\n", 1, 7, "U+4F60"},
    {"NothingToShow", "[a]: http://example.org\n\n<!-- only a comment -->\n", 4, 1, "shows nothing"},
    {"KnownSettingWithAWrongValue", "---\ntitle: x\nmenu-style: 99\n---\ntext\n", 3, 0, "1..50"},
    {"WrapWidthOutOfRange", "---\nwrap-width: 5\n---\ntext\n", 2, 1, "wrap-width"},
    {"CharacterWithoutCodePage437Form", "one\n\ntwo \xE4\xBD\xA0\n", 3, 0, "U+4F60"},
    {"TableTooWideEvenWrapped",
     "| " + std::string(90, 'a') + " | " + std::string(90, 'b') + " | " + std::string(90, 'c') + " |\n|---|---|---|\n", 1, 0,
     "at most 255"},
};

class MarkdownRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(MarkdownRefusals, AreReportedAtTheirMarkdownPosition) {
  const RefusalCase& c = GetParam();
  BuiltMarkdown doc(c.markdown);
  ASSERT_FALSE(doc.result.ok());
  ASSERT_FALSE(doc.result.diagnostics.empty());
  // Only the first diagnostic is checked; the assertion above makes sure that there is one.
  const Diagnostic& d = doc.result.diagnostics.front();
  EXPECT_EQ(d.file, "notes.md");
  EXPECT_EQ(d.where.line, c.line) << doc.result.Messages();
  if (c.column != 0) {
    EXPECT_EQ(d.where.column, c.column) << doc.result.Messages();
  }
  EXPECT_NE(d.message.find(c.words), std::string::npos) << d.message;
  // A refused source must not leave a partly built image behind.
  EXPECT_TRUE(doc.result.image.empty());
}

INSTANTIATE_TEST_SUITE_P(Markdown, MarkdownRefusals, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// What counts is the ending of the last path component, in either letter case. A dot in a
// directory name does not matter, nor does a bare "md" without a dot.
TEST(MarkdownNames, AreRecognisedByTheirExtension) {
  EXPECT_TRUE(IsMarkdownName("notes.md"));
  EXPECT_TRUE(IsMarkdownName("dir.x/READ.ME.MD"));
  EXPECT_TRUE(IsMarkdownName("a.markdown"));
  EXPECT_FALSE(IsMarkdownName("notes.txt"));
  EXPECT_FALSE(IsMarkdownName("md"));
  EXPECT_FALSE(IsMarkdownName("x.md/notes"));
}

// The project's own README reads as a document: it builds, each ## heading
// is a section with its menu entry, and its tables are drawn to fit.
TEST(MarkdownReadme, TheProjectReadmeBuildsIntoSections) {
  const std::filesystem::path readme = std::filesystem::path(PROJECT_SOURCE_DIR) / "README.md";
  std::ifstream in(readme);
  ASSERT_TRUE(in) << readme;
  std::stringstream text;
  text << in.rdbuf();
  BuiltMarkdown doc(text.str());
  ASSERT_TRUE(doc.result.ok()) << doc.result.Messages();
  std::vector<std::string> headings;
  std::istringstream lines(text.str());
  bool inCode = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("```")) inCode = !inCode;
    if (!inCode && (line.starts_with("# ") || line.starts_with("## "))) headings.push_back(line.substr(line.find(' ') + 1));
  }
  ASSERT_EQ(doc.header.sectionCount, headings.size());
  ASSERT_EQ(doc.header.menuCount, headings.size());
  for (std::size_t i = 0; i < headings.size(); ++i)
    EXPECT_EQ(doc.header.menuEntry[i + 1].str(), headings[i].size() <= 40 ? headings[i] : headings[i].substr(0, 38) + "..")
        << i;
  for (const std::string& line : doc.Lines()) {
    if (line.starts_with(kTopLeft)) {
      EXPECT_LE(line.size(), 78u) << "a table drawn wider than the screen";
    }
  }
}

}  // namespace

// md4c builds some texts in memory of its own (an address with an entity in
// it): such a text is kept wherever that memory lies, also just after the
// file's bytes. The file is given in an allocation of its exact size, for
// many sizes, so that md4c's own memory comes to lie right after it.
TEST(MarkdownLinks, AnAddressMd4cBuildsItselfIsKeptWhereverItsMemoryLies) {
  for (std::size_t extra = 0; extra < 200; ++extra) {
    const std::string text = "[foo](/f&ouml;)\n" + std::string(extra, '\n');
    auto file = std::make_unique<char[]>(text.size());
    std::memcpy(file.get(), text.data(), text.size());
    const MarkdownSource converted = ConvertMarkdown(std::string_view(file.get(), text.size()), "link.md");
    ASSERT_TRUE(converted.refusals.empty()) << extra;
    EXPECT_NE(converted.source.find("foo (/f\xC3\xB6)"), std::string::npos) << extra << ": " << converted.source;
    if (HasFailure()) return;
  }
}
