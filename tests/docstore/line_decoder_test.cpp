/*
 * Checks how the encoded lines of a document image turn back into text. Hand-made images go into a
 * Decoding, whose decoder records the current chunk, the line's kind and the last run item in a
 * state that the tests read afterwards. That state outlives each call, so the order of calls
 * within a test matters. Whole lines go through LineText and EncodedText, single run items through
 * RunLine, and the small byte and string helpers are called directly.
 */
#include "docstore/line_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docstore/phrase_table.h"
#include "tests/docstore/image_fixture.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;  // cases print as their names

// A decoder over a hand-made image, with the viewer's in-memory header copy.
struct Decoding {
  // Members are initialised in this order, and each needs those above it: the view is taken from
  // the image, the header is copied through the view, and the decoder is given header, view, state
  // and colour. Reordering them would hand the constructor members that are not yet built.
  HandImage image;
  DocumentImage view;
  DocumentHeader header;
  DecoderState state;
  // The decoder sees later changes to this member, so a test may set it after construction.
  std::uint8_t textColour = 0x07;
  LineDecoder decoder;

  explicit Decoding(HandImage made)
      : image(std::move(made)), view(image.view()), header(*view.header), decoder(header, view, state, textColour) {}
};

std::string Phrase(std::uint8_t code) { return std::string(PhraseOf(code).view()); }

struct TextCase {
  const char* name;      // what the case shows
  std::string bytes;     // the encoded line without its CR
  bool phraseCoded;      // the document's phraseCoded
  bool keepCodes;        // LineText's flag
  std::string expected;  // its text
};

class LineTextCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(LineTextCases, GivesTheLineText) {
  const TextCase& c = GetParam();
  Decoding d(MakeHandImage({"first", c.bytes, "last"}, c.phraseCoded));
  EXPECT_EQ(d.decoder.LineText(2, c.keepCodes ? EmphasisCodes::kKept : EmphasisCodes::kDropped).str(), c.expected);
}

// Eight blanks, the text of one TAB whatever column it starts in.
const std::string kFourTab = std::string(8, ' ');

// Runs are pairs of character and count, and 00 00 plus a digit stands for one value. In
// PlainRunWithZeroCountEscape, 2A 05 gives five asterisks and 2D with the escape '0' gives no dash
// at all. In ColouredRunControlCharIsBlank, 1E is the attribute, the escape '1' gives character 9,
// which shows as a blank, and the count is 3. The cut cases all decode to more than 255
// characters: 40 TABs would be 320.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineTextCases,
    ::testing::Values(
        TextCase{"EmptyLine", "", true, true, ""},
        TextCase{"LiteralMarkerStopsPhrases", Bytes({0x01, 0x82, 0x41}), true, true, Bytes({0x82, 0x41})},
        TextCase{"PhraseThenCharacter", Bytes({0x82, 0x41}), true, true, Phrase(0x82) + "A"},
        TextCase{"LastPhraseCode", Bytes({0xFE}), true, true, Phrase(0xFE)},
        TextCase{"FFIsACharacter", Bytes({0xFF, 0x7E}), true, true, Bytes({0xFF, 0x7E})},
        TextCase{"NoPhraseCodingKeepsHighBytes", Bytes({0x82, 0x41}), false, true, Bytes({0x82, 0x41})},
        TextCase{"NoPhraseCodingKeepsLeading01", Bytes({0x01, 0x41}), false, true, Bytes({0x01, 0x41})},
        TextCase{"ScreenOnlyMarkerStays", "-C-seen", true, true, "-C-seen"},
        TextCase{"EmphasisDropped", Bytes({6, 'a', 'b', 'c', 'd', 5, 'e', 'f', 'g', 'h', 'i'}), true, false,
                 "abcdefghi"},
        TextCase{"EmphasisKept", Bytes({6, 'a', 'b', 'c', 'd', 5, 'e', 'f', 'g', 'h', 'i'}), true, true,
                 Bytes({6, 'a', 'b', 'c', 'd', 5, 'e', 'f', 'g', 'h', 'i'})},
        TextCase{"AllEmphasisCodesDropped", Bytes({3, 4, 5, 6, 16, 17, 'x'}), true, false, "x"},
        TextCase{"TabIsEightBlanksAnywhere", Bytes({'a', 'b', 'c', 9, 'd'}), true, false, "abc" + kFourTab + "d"},
        TextCase{"FormFeedAndHiddenCharStay", Bytes({'a', 12, 0x7E, 'b'}), true, false, Bytes({'a', 12, 0x7E, 'b'})},
        TextCase{"PlainRunWithZeroCountEscape", Bytes({0x00, 0x2A, 0x05, 0x2D, 0x00, 0x00, 0x30}), true, true,
                 "*****"},
        TextCase{"ColouredRunControlCharIsBlank", Bytes({0x1B, 0x1E, 0x00, 0x00, 0x31, 0x03}), true, true, "   "},
        TextCase{"RunCountEscapes", Bytes({0x00, 'x', 0x00, 0x00, '2', 'y', 0x00, 0x00, '5'}), true, true,
                 std::string(10, 'x') + std::string(27, 'y')},
        TextCase{"RunOf255Blanks", Bytes({0x00, ' ', 255}), true, true, std::string(255, ' ')},
        TextCase{"RunsCutAt255", Bytes({0x00, 'a', 200, 'b', 200}), true, true,
                 std::string(200, 'a') + std::string(55, 'b')},
        TextCase{"TabsCutAt255", std::string(40, '\t'), true, true, std::string(255, ' ')},
        TextCase{"PhrasesCutAt255", std::string(200, 'x') + std::string(30, static_cast<char>(0x7F)), true, true,
                 (std::string(200, 'x') + [] {
                   // All thirty phrases are joined before the cut, so the expected text may end
                   // inside a phrase, as the decoded one must.
                   std::string s;
                   for (int i = 0; i < 30; ++i) s += Phrase(0x7F);
                   return s;
                 }()).substr(0, 255)}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(LineText, LinesPastTheTextAreEmptyAndKeepTheKindFlags) {
  Decoding d(MakeHandImage({"text", Bytes({0x1B, 0x1E, '*', 3})}));
  EXPECT_EQ(d.decoder.LineText(2, EmphasisCodes::kKept).str(), "***");
  EXPECT_TRUE(d.state.lineIsRun);
  EXPECT_TRUE(d.state.runsColoured);
  EXPECT_EQ(d.decoder.LineText(3, EmphasisCodes::kKept).str(), "");
  EXPECT_EQ(d.decoder.LineText(0, EmphasisCodes::kKept).str(), "");
  EXPECT_EQ(d.decoder.LineText(65535, EmphasisCodes::kKept).str(), "");
  EXPECT_TRUE(d.state.lineIsRun);
  EXPECT_TRUE(d.state.runsColoured);
  d.decoder.ResetLineKind();
  EXPECT_FALSE(d.state.lineIsRun || d.state.runsColoured || d.state.runsPlain);
}

TEST(LineText, ClassifiesEachLine) {
  Decoding d(MakeHandImage({Bytes({0x00, 'a', 1}), "plain text", Bytes({0x01, 'x'})}));
  d.decoder.LineText(1, EmphasisCodes::kKept);
  EXPECT_TRUE(d.state.lineIsRun && d.state.runsPlain && !d.state.runsColoured);
  // Follows a run line on the same decoder, so the run flags have to be cleared here, not merely
  // left unset.
  d.decoder.LineText(2, EmphasisCodes::kKept);
  EXPECT_FALSE(d.state.lineIsRun || d.state.runsPlain || d.state.runsColoured);
  EXPECT_FALSE(d.state.literalLine);
  d.decoder.LineText(3, EmphasisCodes::kKept);
  EXPECT_TRUE(d.state.literalLine);
}

// EncodedText gives what LineText decodes and leaves the line's kind as LineText leaves it.
TEST(EncodedText, ATextLinesBytesAfterTheLiteralMarkerAndNoneForOtherLines) {
  const struct {
    bool phraseCoded;
    std::uint16_t line;
    std::string bytes;  // what EncodedText gives
    bool run, literal;  // the flags after it
  } cases[] = {
      {true, 1, "", true, false},             // a run line: its runs are its text
      {true, 2, "plain \t\x06text", false, false},
      {true, 3, Bytes({0x82, 'x'}), false, true},  // the marker left out
      {false, 3, Bytes({0x01, 0x82, 'x'}), false, false},  // without phrase coding 01 is a character
      {true, 4, "", false, false},            // past the text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "line " << c.line << (c.phraseCoded ? " phrase-coded" : ""));
    Decoding d(MakeHandImage({Bytes({0x00, 'a', 1}), "plain \t\x06text", Bytes({0x01, 0x82, 'x'})}, c.phraseCoded));
    EXPECT_EQ(std::string(d.decoder.EncodedText(c.line)), c.bytes);
    // A copy, because the LineText call below writes to the same state.
    const DecoderState afterBytes = d.state;
    EXPECT_EQ(afterBytes.lineIsRun, c.run);
    EXPECT_EQ(afterBytes.literalLine, c.literal);
    d.decoder.LineText(c.line, EmphasisCodes::kDropped);
    EXPECT_EQ(d.state.currentChunk, afterBytes.currentChunk);
    EXPECT_EQ(d.state.lineIsRun, afterBytes.lineIsRun);
    EXPECT_EQ(d.state.runsPlain, afterBytes.runsPlain);
    EXPECT_EQ(d.state.runsColoured, afterBytes.runsColoured);
    EXPECT_EQ(d.state.literalLine, afterBytes.literalLine);
  }
}

TEST(LineText, TwoChunkBoundary) {
  std::vector<std::string> lines = {"one", "two", "three", "four"};
  Decoding d(MakeHandImage(lines, true, 2));
  ASSERT_EQ(d.header.chunkLastLine[1], 2);
  EXPECT_EQ(d.header.lineStart[3], 0);
  for (std::uint16_t n = 1; n <= 4; ++n)
    EXPECT_EQ(d.decoder.LineText(n, EmphasisCodes::kKept).str(), lines[n - 1]) << n;
  d.decoder.SelectChunk(2);
  EXPECT_EQ(d.state.currentChunk, 0);
  d.decoder.SelectChunk(3);
  EXPECT_EQ(d.state.currentChunk, 1);
}

TEST(LineText, OneChunkDocumentNeverLeavesTheFirstChunk) {
  Decoding d(MakeHandImage({"a", "b"}));
  EXPECT_EQ(d.header.chunkLastLine[1], 2);
  EXPECT_EQ(d.header.chunkLastLine[2], 0);
  d.decoder.SelectChunk(2000);
  EXPECT_EQ(d.state.currentChunk, 0);
}

TEST(LineText, ALineWithoutCrStopsAtTheChunkEnd) {
  HandImage image = MakeHandImage({"ok"});
  DocumentHeader& h = image.header();
  h.lineStart[1] = static_cast<std::uint16_t>(kChunkBytes - 3);
  std::memset(image.chunk(0) + kChunkBytes - 3, 'z', 3);
  Decoding d(std::move(image));
  EXPECT_EQ(d.decoder.LineText(1, EmphasisCodes::kKept).str(), "zzz");
  // The position just past the chunk reads as a CR, which is what ends a line that has none of its
  // own.
  EXPECT_EQ(d.decoder.Byte(kChunkBytes), kCR);
}

// The run mark and attribute fill the chunk's last two bytes. The CR read as the character is a
// control code and so becomes a blank; read as the count it is 13, hence thirteen blanks.
TEST(LineText, ARunLineCutByTheChunkEndEnds) {
  HandImage image = MakeHandImage({"ok"});
  image.header().lineStart[1] = static_cast<std::uint16_t>(kChunkBytes - 2);
  image.chunk(0)[kChunkBytes - 2] = 0x1B;
  image.chunk(0)[kChunkBytes - 1] = 0x1E;
  Decoding d(std::move(image));
  // The attribute 1E, then CR bytes past the end as character and count.
  EXPECT_EQ(d.decoder.LineText(1, EmphasisCodes::kKept).str(), std::string(13, ' '));
}

// What one ReadRunItem left in the decoder state, and where it left pos.
struct RunItem {
  int attr, ch, count, bytes;  // runAttr, runChar, runCount, runBytes
  int pos;                     // the position after it
  // Compares all five fields, so one EXPECT_EQ checks a whole item.
  bool operator==(const RunItem&) const = default;
};

// Found by GoogleTest through the argument's namespace, so a failed comparison shows the fields by
// name.
void PrintTo(const RunItem& i, std::ostream* os) {
  *os << "{attr " << i.attr << ", char " << i.ch << ", count " << i.count << ", bytes " << i.bytes << ", pos " << i.pos
      << "}";
}

// A decoder on an image whose one line is a run line, reading its items in turn.
struct RunLine : Decoding {
  // Prepares by hand what reading items relies on: the chunk is selected and the line at offset 0
  // is classified as plain or coloured runs.
  explicit RunLine(const std::string& bytes) : Decoding(MakeHandImage({bytes})) {
    decoder.SelectChunk(1);
    decoder.ClassifyLine(0);
  }
  RunItem Next() {
    // Moves pos past the item, so the next call continues there.
    decoder.ReadRunItem(pos);
    return {state.runAttr, state.runChar, state.runCount, state.runBytes, pos};
  }
  std::uint16_t pos = 1;  // after the run mark
};

// The first item is 3 bytes of attribute escape (27), the character x and 3 bytes of count escape
// (13): 7 bytes, from position 1 to 8. The second has a plain attribute, an escaped character (26)
// and a plain count: 5 bytes, to 13. At the CR, runBytes is 0 and the other fields keep their last
// values.
TEST(ReadRunItem, ReadsFieldsAndCountsBytes) {
  RunLine line(Bytes({0x1B, 0x00, 0x00, 0x35, 'x', 0x00, 0x00, 0x33, 0x4F, 0x00, 0x00, 0x34, 0x05}));
  EXPECT_EQ(line.Next(), (RunItem{27, 'x', 13, 7, 8}));
  EXPECT_EQ(line.Next(), (RunItem{0x4F, 26, 5, 1 + 3 + 1, 13}));
  EXPECT_EQ(line.Next(), (RunItem{0x4F, 26, 5, 0, 13})) << "at the CR: nothing read";
}

// A plain item has no attribute byte, so it takes 2 bytes and ends at position 3.
TEST(ReadRunItem, PlainRunsTakeTheCurrentTextColour) {
  RunLine line(Bytes({0x00, '#', 4}));
  line.textColour = 0x1E;
  EXPECT_EQ(line.Next(), (RunItem{0x1E, '#', 4, 2, 3}));
}

// Only '1' to '5' stand for a value; any other byte tried here, the CR included, gives 0.
TEST(RunEscape, DigitsGiveTheirValues) {
  const std::pair<int, int> table[] = {{'1', 9}, {'2', 10}, {'3', 13}, {'4', 26}, {'5', 27},
                                       {'0', 0}, {'6', 0},  {0, 0},    {0xFF, 0}, {13, 0}};
  for (auto [digit, value] : table) EXPECT_EQ(RunEscapeValue(static_cast<std::uint8_t>(digit)), value) << digit;
}

TEST(CodeSets, AreExactlyTheDocumentedBytes) {
  // An int, since a std::uint8_t counter would wrap to 0 and never reach 256.
  for (int b = 0; b < 256; ++b) {
    bool emphasis = b == 3 || b == 4 || b == 5 || b == 6 || b == 16 || b == 17;
    EXPECT_EQ(IsEmphasisCode(static_cast<std::uint8_t>(b)), emphasis) << b;
    EXPECT_EQ(IsPhraseCode(static_cast<std::uint8_t>(b)), b >= 0x7F && b <= 0xFE) << b;
  }
}

TEST(TextHelpers, BlankIfControlAndTrimRight) {
  EXPECT_EQ(BlankIfControl(0), ' ');
  EXPECT_EQ(BlankIfControl(31), ' ');
  EXPECT_EQ(BlankIfControl(32), ' ');
  EXPECT_EQ(BlankIfControl('A'), 'A');
  // Bytes above 7F must come back unchanged, which a signed comparison would get wrong.
  EXPECT_EQ(BlankIfControl(0xB1), 0xB1);
  String255 s("abc  ");
  TrimRight(s);
  EXPECT_EQ(s.str(), "abc");
  // Nothing but blanks: trimming has to stop at length 0.
  String255 blank("     ");
  TrimRight(blank);
  EXPECT_TRUE(blank.empty());
  String255 inner(" a b");
  TrimRight(inner);
  EXPECT_EQ(inner.str(), " a b");
}

}  // namespace
