// Markdown sources: each small input gives exactly the document lines (in
// code page 437, emphasis codes kept) that a well-set 80-column document
// shows, and faults are refused at their Markdown positions.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "docbuild/markdown_builder.h"
#include "docstore/document_image.h"
#include "docstore/line_decoder.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;

// A Markdown document built, with a decoder over it.
struct BuiltMarkdown {
  std::vector<Diagnostic> warnings;  // what the build changed
  BuildResult result;                // the build
  DocumentImage view;                // its header and chunks
  DocumentHeader header;             // the viewer's copy
  DecoderState state;                // decoder globals
  std::uint8_t textColour = 7;
  LineDecoder decoder{header, view, state, textColour};

  explicit BuiltMarkdown(const std::string& markdown) : result(BuildMarkdownDocument(markdown, "notes.md", warnings)) {
    if (!result.ok()) return;
    view = *ViewImageBytes(result.image.data(), result.image.size());
    header = *view.header;
  }

  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (std::uint16_t n = 1; n <= header.lineCount; ++n)
      lines.push_back(decoder.LineText(n, EmphasisCodes::kKept).str());
    return lines;
  }
};

std::string Repeat(const std::string& s, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

// Box drawing and symbols of code page 437, by byte.
const std::string kBullet = "\x07", kSubBullet = "\xF9", kBar = "\xB3", kRule = "\xC4";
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
  for (std::size_t i = 0; i < n; ++i) out += (i ? " " : "") + std::string("abcd");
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
    {"StrongEmphasisAndCode", "a **b** *c* `d`\n",
     {"a " + kStrongOn + "b" + kStrongOff + " " + kEmOn + "c" + kEmOff + " " + kCodeOn + "d" + kCodeOff}},
    {"NestedEmphasisShowsTheInnermost", "*a **b** c*\n",
     {kEmOn + "a" + kEmOff + " " + kStrongOn + "b" + kStrongOff + " " + kEmOn + "c" + kEmOff}},
    {"EmphasisOverWordsKeepsTheBlanks", "**two words**\n", {kStrongOn + "two words" + kStrongOff}},
    {"EmphasisIsClosedAndReopenedAtAWrap", "**" + Words(20) + "**\n",
     {kStrongOn + Words(15) + kStrongOff, kStrongOn + Words(5) + kStrongOff}},
    {"HeadingIsShownInEmphasisOne", "# Title\n\ntext\n", {kStrongOn + "Title" + kStrongOff, "", "text"}},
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

TEST_P(MarkdownLines, GiveTheseDocumentLines) {
  const LinesCase& c = GetParam();
  BuiltMarkdown doc(c.markdown);
  ASSERT_TRUE(doc.result.ok()) << doc.result.Messages();
  EXPECT_EQ(doc.Lines(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Markdown, MarkdownLines, ::testing::ValuesIn(kLines),
                         [](const ::testing::TestParamInfo<LinesCase>& info) { return info.param.name; });

TEST(MarkdownSections, LevelOneAndTwoHeadingsStartSectionsAndMenuEntries) {
  BuiltMarkdown doc("intro\n\n# First\n\ntext\n\n## Second part\n\nmore\n\n### Not a section\n");
  ASSERT_TRUE(doc.result.ok()) << doc.result.Messages();
  ASSERT_EQ(doc.header.sectionCount, 2);
  EXPECT_EQ(doc.header.sectionStart[1], 3) << "the heading line itself starts the section";
  EXPECT_EQ(doc.header.sectionStart[2], 7);
  ASSERT_EQ(doc.header.menuCount, 2) << "two or more sections give a menu";
  EXPECT_EQ(doc.header.menuEntry[1].str(), "First");
  EXPECT_EQ(doc.header.menuEntry[2].str(), "Second part");
  EXPECT_EQ(doc.header.title.str(), "First") << "the first heading names the document";
  EXPECT_EQ(doc.Lines()[10], kStrongOn + "Not a section" + kStrongOff);
}

TEST(MarkdownSections, FrontMatterSettingsWin) {
  BuiltMarkdown doc("---\ntitle: My notes\nmenu: no\noutput-level: 2\n---\n# A\n\nx\n\n# B\n\ny\n");
  ASSERT_TRUE(doc.result.ok()) << doc.result.Messages();
  EXPECT_EQ(doc.header.title.str(), "My notes");
  EXPECT_LE(doc.header.menuCount, 1);
  EXPECT_EQ(doc.header.outputLevel, 2);
  EXPECT_EQ(doc.header.sectionCount, 2);
}

TEST(MarkdownSections, LongHeadingIsCutToFortyWithAWarning) {
  const std::string heading(50, 'h');
  BuiltMarkdown doc("# " + heading + "\n\ntext\n\n# Two\n\nx\n");
  ASSERT_TRUE(doc.result.ok()) << doc.result.Messages();
  EXPECT_EQ(doc.header.menuEntry[1].str(), std::string(40, 'h'));
  ASSERT_EQ(doc.warnings.size(), 1u);
  EXPECT_EQ(doc.warnings[0].where.line, 1u);
  EXPECT_EQ(doc.Lines()[0], kStrongOn + heading + kStrongOff) << "the page shows the whole heading";
}

TEST(MarkdownHiddenChar, ATildeInTheTextMovesThePageBreakMark) {
  BuiltMarkdown doc("see ~/notes\n");
  ASSERT_TRUE(doc.result.ok()) << doc.result.Messages();
  EXPECT_EQ(doc.Lines(), std::vector<std::string>{"see ~/notes"});
  EXPECT_NE(doc.header.hiddenChar, '~');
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
    {"UnknownSetting", "---\ntitle: x\ncolour: 3\n---\ntext\n", 3, 0, "colour"},
    {"WrapWidthOutOfRange", "---\nwrap-width: 5\n---\ntext\n", 2, 1, "wrap-width"},
    {"CharacterWithoutCodePage437Form", "one\n\ntwo \xE4\xBD\xA0\n", 3, 0, "U+4F60"},
    {"CodeLineLongerThanTheViewerShows", "text\n\n```\n" + std::string(300, 'x') + "\n```\n", 4, 0, "255"},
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
  const Diagnostic& d = doc.result.diagnostics.front();
  EXPECT_EQ(d.file, "notes.md");
  EXPECT_EQ(d.where.line, c.line) << doc.result.Messages();
  if (c.column != 0) {
    EXPECT_EQ(d.where.column, c.column) << doc.result.Messages();
  }
  EXPECT_NE(d.message.find(c.words), std::string::npos) << d.message;
  EXPECT_TRUE(doc.result.image.empty());
}

INSTANTIATE_TEST_SUITE_P(Markdown, MarkdownRefusals, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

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
    EXPECT_EQ(doc.header.menuEntry[i + 1].str(), headings[i].substr(0, 40)) << i;
  for (const std::string& line : doc.Lines()) {
    if (line.starts_with(kTopLeft)) {
      EXPECT_LE(line.size(), 78u) << "a table drawn wider than the screen";
    }
  }
}

}  // namespace
