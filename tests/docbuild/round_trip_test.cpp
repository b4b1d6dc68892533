// Source -> image -> text: every line the builder stores decodes to the
// text the source gave, and the header carries the settings.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "docbuild/line_encoder.h"
#include "tests/docbuild/built_document.h"

namespace {

// The words are plain ASCII and each starts with a small letter, which the capitalising step in
// WordLines needs.
const char* const kWords[] = {"the", "index", "of", "articles", "and", "a", "printer", "memory", "with", "disk",
                              "that", "is", "for", "program", "screen", "to", "in", "their", "which", "reading",
                              "information", "national", "operation", "mentioned", "there", "would", "could"};

// Lines of English-like words, some indented, of 0 to ~90 characters.
std::vector<std::string> WordLines(std::size_t count, unsigned seed) {
  // The standard fixes the sequence mt19937 gives for a seed, and the code takes remainders
  // instead of using a library distribution, so a seed stands for the same document on each run.
  std::mt19937 random(seed);
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < count; ++i) {
    std::string line(random() % 4 == 0 ? 4 : 0, ' ');
    // From 0 to 15 words. With 0 the line is empty or, when the indent was drawn, four blanks with
    // no full stop, so lines of blanks alone are tried too.
    std::size_t words = random() % 16;
    for (std::size_t w = 0; w < words; ++w) {
      if (w > 0) line += random() % 9 == 0 ? ", " : " ";
      std::string word = kWords[random() % std::size(kWords)];
      // In ASCII a capital is 32 below its small letter: 't' (116) becomes 'T' (84).
      if (w == 0) word[0] = static_cast<char>(word[0] - 32);
      line += word;
    }
    if (words > 0) line += ".";
    lines.push_back(line);
  }
  return lines;
}

// A source line and the text LineText must give for it (codes kept).
struct Expect {
  std::string source;
  // Bytes as the decoder gives them, not UTF-8: emphasis codes are still in place and an accented
  // letter is a single byte.
  std::string text;
};

// Order and count matter to the test below. It puts entry i at index 200 * i + 1 and addresses the
// {x1B} entry, number 10, by its place. The last of the 16 lands at index 3001 of some 3000 lines;
// a 17th would need index 3201, past the end, unless more word lines are made. Some literals are
// split because a hex escape takes in the hex digits after it: "\x10" directly before "Author"
// would swallow the A.
const std::vector<Expect> kMarked = {
    {"{1}Title{/1} by {2}Author{/2} in {3}Issue{/3}", "\x06Title\x05 by \x10" "Author\x11 in \x03Issue\x04"},
    {"a{tab}b\tc", "a        b        c"},
    {"page{break}break and {ff}feed", "page\x7E" "break and \x0C" "feed"},
    {"{{braces}} and } alone", "{braces}} and } alone"},
    {"caf\xC3\xA9 \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 {xB1}", "caf\x82 \xC9\xCD\xBB \xB1"},
    {"-C-Screen only: the the the", "-C-Screen only: the the the"},
    {"[X-P:MANUALVIEW] the manual of the viewer", "[X-P:MANUALVIEW] the manual of the viewer"},
    {"@@section is not a directive here", "@section is not a directive here"},
    {"", ""},
    {"{x01}starts with the literal marker byte", "\x01starts with the literal marker byte"},
    {"{x1B}starts with ESC", "\x1BStarts with ESC"},
    {"\xE2\x98\xBA smile \xE2\x97\x99", "\x01 smile \x0A"},
    {"{x00}", std::string(1, '\0')},
    {"ends in blanks   ", "ends in blanks   "},
    {"[X -S -P:tool /a b] with both options", "[X -S -P:tool /a b] with both options"},
    {"[X:T " + std::string(80, 'p') + "] parameters that just fit", "[X:T " + std::string(80, 'p') + "] parameters that just fit"},
};

TEST(RoundTrip, EveryLineOfATwoChunkDocument) {
  std::vector<Expect> expected;
  // Word lines hold no markup, so source and expected text are the same.
  for (const std::string& line : WordLines(3000, 7)) expected.push_back({line, line});
  for (std::size_t i = 0; i < kMarked.size(); ++i)
    expected.insert(expected.begin() + 200 * static_cast<long>(i) + 1, kMarked[i]);
  expected[1 + 200 * 10].text[1] = 'S';  // the {x1B} line's text as written
  expected[1 + 200 * 10].source = "{x1B}Starts with ESC";
  std::string source = "title: Round trip\nmenu: yes\n---\n";
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Directives go in ahead of indexes 1, 501, 1001 and so on to 3001, which makes the seven
    // sections checked below. They are not lines of the text, so expected gets no entry for them.
    if (i % 500 == 1) source += "@section Part " + std::to_string(i / 500 + 1) + "\n";
    source += expected[i].source + "\n";
  }
  source += "@run plain '*'*10 x00*2 x0D*1\n";
  source += "@run coloured 1E:'#'*3 07:x1B*2\n";
  expected.push_back({"", "**********  \r"});
  // Ten stars, then a blank for each of the two x00 and the x0D: control bytes in a run come back
  // as blanks. This replaces the text pushed above.
  expected.back().text = std::string(10, '*') + "   ";
  expected.push_back({"", "###  "});  // ESC is a control code: blanks

  BuiltDocument doc(source);
  ASSERT_TRUE(doc.result.ok());
  // Must hold before the loop below, which asks the decoder for as many lines as expected has.
  ASSERT_EQ(doc.header.lineCount, expected.size());
  // Rests on the amount of text: with far fewer word lines everything would fit in one chunk, and
  // the checks on the second would mean nothing.
  EXPECT_EQ(doc.header.chunkCount, 2);
  // The header counts chunks from 1, the builder's statistics from 0.
  EXPECT_EQ(doc.header.chunkLastLine[1], doc.result.stats.chunkLastLine[0]);
  EXPECT_EQ(doc.header.chunkLastLine[2], expected.size());
  // Line starts are offsets within the line's own chunk, so the first line of the second chunk is
  // back at 0.
  EXPECT_EQ(doc.header.lineStart[doc.header.chunkLastLine[1] + 1], 0);
  EXPECT_EQ(doc.header.sectionCount, 7);
  EXPECT_EQ(doc.header.menuCount, 7);
  // The first directive stands before index 1, and lines count from 1.
  EXPECT_EQ(doc.header.sectionStart[1], 2);
  EXPECT_EQ(doc.header.menuEntry[7].str(), "Part 7");
  for (std::uint16_t n = 1; n <= expected.size(); ++n) {
    ASSERT_EQ(doc.decoder.LineText(n, EmphasisCodes::kKept).str(), expected[n - 1].text) << "line " << n;
    std::string plain;  // what the search sees: the same text without emphasis codes
    // lineIsRun describes the line decoded last, so this relies on the LineText call just above
    // for the same n. In a run, bytes with the value of an emphasis code are content and stay in.
    for (char c : expected[n - 1].text)
      if (doc.state.lineIsRun || !IsEmphasisCode(static_cast<std::uint8_t>(c))) plain.push_back(c);
    ASSERT_EQ(doc.decoder.LineText(n, EmphasisCodes::kDropped).str(), plain) << "line " << n;
  }
  // The loop ended on the coloured run, so the state still describes that line.
  EXPECT_TRUE(doc.state.lineIsRun);
  // Multiplying before dividing keeps the integer arithmetic useful: for 1000 decoded bytes the
  // encoded ones must number under 800.
  EXPECT_LT(doc.result.stats.encodedBytes, doc.result.stats.decodedBytes * 8 / 10);
}

TEST(RoundTrip, WithoutPhraseCodingBytesAreStoredAsTheyAre) {
  BuiltDocument doc("phrase-coding: no\n---\nthe {x01}and caf\xC3\xA9 the\n");
  ASSERT_TRUE(doc.result.ok());
  EXPECT_EQ(doc.header.phraseCoded, 0);
  const std::uint8_t* chunk = doc.view.chunks[0]->data();
  // 18 bytes: each "the" in full, one byte for {x01}, one for the two-byte UTF-8 letter, and the
  // closing CR. The length is passed because the chunk goes on after the line.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(chunk), 18), "the \x01" "and caf\x82 the\r");
  EXPECT_EQ(doc.decoder.LineText(1, EmphasisCodes::kKept).str(), "the \x01" "and caf\x82 the");
}

// The format's documented example builds and shows what it promises.
TEST(RoundTrip, TheDocumentedExample) {
  std::ifstream readme(std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "docbuild" /
                       "README.md");
  ASSERT_TRUE(readme) << "docbuild/README.md";
  std::string line, source;
  bool inExample = false;
  while (std::getline(readme, line)) {
    if (line.starts_with("#")) inExample = line == "### An example";  // any heading ends it
    // The four blanks are the Markdown indent and are taken off. A line in the example without
    // them, even an empty one, does not reach the source.
    if (inExample && line.starts_with("    ")) source += line.substr(4) + "\n";
  }
  // Catches a heading in the README that no longer matches word for word, which would leave
  // nothing to build.
  ASSERT_FALSE(source.empty());
  BuiltDocument doc(source);
  ASSERT_TRUE(doc.result.ok());
  const DocumentHeader& h = doc.header;
  EXPECT_EQ(h.menuCount, 3);
  EXPECT_EQ(h.sectionStart[1], 2);
  EXPECT_EQ(h.menuEntry[3].str(), "Tools");
  EXPECT_EQ(h.outputLevel, 3);
  EXPECT_EQ(h.blockLimit, 20);
  EXPECT_EQ(h.leftMargin, 2);
  EXPECT_EQ(h.menuPicture, 1);
  EXPECT_EQ(h.pictureLines, 3);
  EXPECT_EQ(doc.decoder.LineText(4, EmphasisCodes::kKept).str(), "Rows:        30 cm apart\x0C");
  EXPECT_EQ(doc.decoder.LineText(6, EmphasisCodes::kKept).str(), "Water in the evening; mulch with compost.\x7E");
  EXPECT_EQ(doc.decoder.LineText(10, EmphasisCodes::kKept).str(),
            "[X -S -P:NOTEPAD notes.txt] Open the society's notes");
}

// The five own colours: bar, text, emphasis 1, 2 and 3.
std::vector<std::uint8_t> OwnColours(const DocumentHeader& h) {
  return {h.ownBarColour, h.ownTextColour, h.ownEmphasis1Colour, h.ownEmphasis2Colour, h.ownEmphasis3Colour};
}

// A source without phrase coding of count lines of length letters, a, b, c, ... in turn.
std::string LetterLines(int count, std::size_t length) {
  // Without phrase coding a line takes exactly its length plus one CR, which the chunk arithmetic
  // in the tests below depends on.
  std::string source = "phrase-coding: no\n---\n";
  // Neighbouring lines differ in their letter, so a decoder that is off by one line is noticed.
  for (int i = 0; i < count; ++i) source += std::string(length, static_cast<char>('a' + i % 26)) + "\n";
  return source;
}

TEST(Layout, SettingsAndFillBytes) {
  BuiltDocument doc(
      "title: T\ncolour-scheme: 17\nown-colours: 80 07 0C 0A 0E\nmenu-colours: 2F 40\nmenu-style: 15\n"
      "heading: H1\nheading:   H2  \ninfo: I1\ninfo:\ninfo: I3\nphrase-coding: yes\noutput-level: 3\n"
      "hidden-char: 7C\nblock-limit: 12\nleft-margin: 4\nmenu-picture: yes\n---\ntext {break} ~\n@picture\n"
      "@run plain 'x'*3\n@run plain 'y'*3\n");
  ASSERT_TRUE(doc.result.ok());
  const DocumentHeader& h = doc.header;
  const std::uint8_t* bytes = doc.result.image.data();
  EXPECT_EQ(h.chunkCount, 1);
  EXPECT_EQ(h.title.str(), "T");
  // The length byte and the one letter fill offsets 0 and 1, so offset 2 is the first unused byte.
  EXPECT_EQ(bytes[offsetof(DocumentHeader, title) + 2], 0x49) << "string tails keep the fill";
  EXPECT_EQ(h.colourScheme, 17);
  EXPECT_EQ(OwnColours(h), (std::vector<std::uint8_t>{0x80, 0x07, 0x0C, 0x0A, 0x0E}));
  EXPECT_EQ(h.menuBoxColour, 0x2F);
  EXPECT_EQ(h.menuBarColour, 0x40);
  EXPECT_EQ(h.menuStyle, 15);
  EXPECT_EQ(h.headingCount, 2);
  EXPECT_EQ(h.heading[2].str(), "  H2") << "one blank after the colon goes, blanks at the end too";
  EXPECT_EQ(h.infoCount, 3);
  // An empty info line keeps its place, so I3 is still the third.
  EXPECT_EQ(h.infoLine[2].str(), "");
  EXPECT_EQ(h.infoLine[3].str(), "I3");
  EXPECT_EQ(h.menuCount, 0);
  EXPECT_EQ(h.sectionCount, 0);
  EXPECT_EQ(h.outputLevel, 3);
  EXPECT_EQ(h.hiddenChar, 0x7C);
  EXPECT_EQ(h.blockLimit, 12);
  EXPECT_EQ(h.leftMargin, 4);
  EXPECT_EQ(h.menuPicture, 1);
  EXPECT_EQ(h.pictureLines, 2);
  // Only the text line counts here; the two picture lines are held apart in pictureLines.
  EXPECT_EQ(h.lineCount, 1);
  EXPECT_EQ(h.chunkLastLine[1], 3) << "picture lines are stored too";
  EXPECT_EQ(h.chunkLastLine[2], 0);
  EXPECT_EQ(h.reserved, 0);
  // Three stored lines take three slots of two bytes, so byte 6 is the first of the unused ones.
  EXPECT_EQ(bytes[offsetof(DocumentHeader, lineStart) + 2 * 3], 0x49) << "unused line table slots keep the fill";
  // {break} gives the hidden character set above, 7C, while a ~ typed in the text stays, although
  // 7E is the default hidden character.
  EXPECT_EQ(doc.decoder.LineText(1, EmphasisCodes::kKept).str(), "text \x7C ~");
  const std::uint8_t* chunk = doc.view.chunks[0]->data();
  std::size_t used = doc.result.stats.chunkUsed[0];
  // The used count includes the CR of the last line; from there to the end the chunk is filled
  // with blanks.
  EXPECT_EQ(chunk[used - 1], 13);
  EXPECT_EQ(chunk[used], 0x20);
  EXPECT_EQ(chunk[kChunkBytes - 1], 0x20);
}

TEST(Layout, Defaults) {
  // No setting stands before the separator, so the values below are the builder's own.
  BuiltDocument doc("---\nonly line\n");
  ASSERT_TRUE(doc.result.ok());
  const DocumentHeader& h = doc.header;
  EXPECT_EQ(h.colourScheme, 0);
  EXPECT_EQ(OwnColours(h), (std::vector<std::uint8_t>{0x07, 0x07, 0x0F, 0x0E, 0x0A}));
  EXPECT_EQ(h.menuBoxColour, 0x1F);
  EXPECT_EQ(h.menuBarColour, 0x30);
  EXPECT_EQ(h.menuStyle, 1);
  EXPECT_EQ(h.menuCount, 0);
  EXPECT_EQ(h.phraseCoded, 1);
  EXPECT_EQ(h.outputLevel, 0);
  EXPECT_EQ(h.hiddenChar, 0x7E);
  EXPECT_EQ(h.blockLimit, 10);
  EXPECT_EQ(h.leftMargin, 0);
  EXPECT_EQ(h.menuPicture, 0);
  EXPECT_EQ(h.pictureLines, 0);
  EXPECT_EQ(h.chunkLastLine[1], 1);
}

TEST(Layout, EmptyLinesAreOneCr) {
  BuiltDocument doc("---\nfirst\n\n\nlast\n");
  ASSERT_TRUE(doc.result.ok());
  const DocumentHeader& h = doc.header;
  ASSERT_EQ(h.lineCount, 4);
  // The distance to the next start is the stored size, CR included. This works only while both
  // lines are in the same chunk.
  EXPECT_EQ(h.lineStart[3] - h.lineStart[2], 1);
  EXPECT_EQ(h.lineStart[4] - h.lineStart[3], 1);
  EXPECT_EQ(doc.view.chunks[0]->at(h.lineStart[2]), 13);
  EXPECT_EQ(doc.view.chunks[0]->at(h.lineStart[3]), 13);
  EXPECT_EQ(doc.decoder.LineText(3, EmphasisCodes::kKept).str(), "");
  EXPECT_EQ(doc.decoder.LineText(4, EmphasisCodes::kKept).str(), "last");
}

TEST(Layout, ChunksArePackedGreedily) {
  // Lines of 99 bytes and their CR: 645 fill 64500 bytes, the 646th does
  // not fit in the 12 left and starts the second chunk at offset 0.
  BuiltDocument doc(LetterLines(700, 99));
  ASSERT_TRUE(doc.result.ok());
  EXPECT_EQ(doc.header.chunkLastLine[1], 645);
  EXPECT_EQ(doc.result.stats.chunkUsed[0], 64500u);
  EXPECT_EQ(doc.header.lineStart[646], 0);
  // 644 lines of 100 bytes come before it.
  EXPECT_EQ(doc.header.lineStart[645], 64400);
  // Line n has letter (n - 1) % 26: 644 % 26 is 20, a 'u', and the next line has 'v'.
  EXPECT_EQ(doc.decoder.LineText(645, EmphasisCodes::kKept).str(), std::string(99, 'a' + 644 % 26));
  EXPECT_EQ(doc.decoder.LineText(646, EmphasisCodes::kKept).str(), std::string(99, 'a' + 645 % 26));
}

TEST(Layout, ALineThatFillsTheChunkExactlyStaysInIt) {
  // 504 lines of 127 bytes and their CR fill the 64512 bytes exactly.
  BuiltDocument doc(LetterLines(506, 127));
  ASSERT_TRUE(doc.result.ok());
  // The limit case of the test above: a line that ends on the chunk's last byte still fits, so a
  // check that wanted one byte to spare would give 503 here.
  EXPECT_EQ(doc.header.chunkLastLine[1], 504);
  EXPECT_EQ(doc.header.chunkLastLine[2], 506);
  EXPECT_EQ(doc.result.stats.chunkUsed[0], kChunkBytes);
  EXPECT_EQ(doc.view.chunks[0]->back(), 13);
  EXPECT_EQ(doc.header.lineStart[505], 0);
  EXPECT_EQ(doc.decoder.LineText(504, EmphasisCodes::kKept).str(), std::string(127, 'a' + 503 % 26));
  EXPECT_EQ(doc.decoder.LineText(505, EmphasisCodes::kKept).str(), std::string(127, 'a' + 504 % 26));
}

}  // namespace
