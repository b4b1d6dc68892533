// The pure parts of find, on byte strings: the first match with a-z folding
// only, and the columns of a hit.

#include "search/line_match.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "docstore/line_decoder.h"
#include "docstore/phrase_table.h"
#include "platform/ascii_case.h"
#include "tests/support/case_names.h"
#include "tests/support/hand_image.h"

namespace {

using case_names::PrintTo;

// One row for FirstMatch. The expected value counts from 1, which leaves 0 free to mean no match:
// the key in "find the needle" starts at byte index 9 and gives 10.
struct MatchCase {
  // Becomes the last part of the test's name, so it has to be unique within its table and free of
  // blanks and punctuation.
  const char* name;
  std::string line;
  std::string key;  // upper-cased as find gives it
  std::size_t expected;
};

class FirstMatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(FirstMatchTest, FindsTheFirstOccurrence) {
  EXPECT_EQ(FirstMatch(GetParam().line, GetParam().key), GetParam().expected);
}

// The partial-match rows catch a search that skips ahead after a failed start. In "nenneedle" the
// try at 1 fails on its third character and the try at 3 on its second, and the hit begins at 4.
// In "aaab" the hit at 2 overlaps the failed try at 1.
INSTANTIATE_TEST_SUITE_P(
    Lines, FirstMatchTest,
    ::testing::Values(MatchCase{"LowerLine", "find the needle", "NEEDLE", 10},
                      MatchCase{"UpperLine", "FIND THE NEEDLE", "NEEDLE", 10},
                      MatchCase{"MixedLine", "NeEdLe", "NEEDLE", 1},
                      MatchCase{"FirstOfTwo", "needle and needle", "NEEDLE", 1},
                      MatchCase{"AfterAPartialMatch", "nenneedle", "NEEDLE", 4},
                      MatchCase{"OverlappingStart", "aaab", "AAB", 2},
                      MatchCase{"AtTheEnd", "xyz", "Z", 3},
                      MatchCase{"KeyLongerThanLine", "ab", "ABC", 0},
                      MatchCase{"EmptyKey", "anything", "", 0},
                      MatchCase{"EmptyLine", "", "A", 0},
                      // Only a..z fold: the bytes 20h apart outside the letters stay apart.
                      MatchCase{"BracketIsNotBrace", "[x]", "{X}", 0},
                      MatchCase{"AtIsNotBacktick", "@", "`", 0},
                      MatchCase{"AccentedLowerIsNotUpper", "caf\x82", "CAF\x90", 0},
                      MatchCase{"AccentedMatchesItself", "CAF\x90", "CAF\x90", 1},
                      MatchCase{"DigitsAndBlanks", "Line 1 000", "1 000", 6}),
    [](const auto& info) { return info.param.name; });

// The code of the phrase text, from the frozen table.
char CodeOf(std::string_view phrase) {
  // A phrase's code is its index in the table counted up from kFirstPhraseCode, so the cases can
  // name a phrase by its text and need no code numbers.
  const PhraseTable& table = ThePhraseTable();
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].view() == phrase) return static_cast<char>(kFirstPhraseCode + i);
  ADD_FAILURE() << "no phrase " << phrase;
  return 0;
}

// One row for the check on a line's encoded bytes. A false mayHold means that the key cannot be in
// the line; true means only that the bytes do not rule it out.
struct KeyBytesCase {
  const char* name;
  std::string bytes;  // a text line's encoded bytes
  bool phrasesCoded;  // its phrase codes stand for phrases
  std::string key;    // upper-cased as find gives it
  bool mayHold;
};

class KeyBytesTest : public ::testing::TestWithParam<KeyBytesCase> {};

TEST_P(KeyBytesTest, PassesEveryLineWhoseBytesGiveAllTheKeysCharactersAndPairs) {
  const KeyBytesCase& c = GetParam();
  EXPECT_EQ(KeyBytes(c.key, c.phrasesCoded).MayHold(c.bytes), c.mayHold);
}

// The braces make a string of one character, the phrase's code byte.
const std::string kTion{CodeOf("tion")};

// Characters and neighbouring pairs both count: "tnirp e" has each letter of PRINTER but no pair
// PR, and "a print" lacks the E. In kTion + "al" the phrase's last n meets the a of the next byte,
// which gives NA; an emphasis code between them does not part the pair, but an x does. The literal
// "\x06" "a" is written in two pieces because the hex escape would otherwise take the a as another
// digit.
INSTANTIATE_TEST_SUITE_P(
    Lines, KeyBytesTest,
    ::testing::Values(KeyBytesCase{"PlainTextWithTheKey", "the printer", true, "PRINTER", true},
                      KeyBytesCase{"EitherCase", "PrInTeR", true, "PRINTER", true},
                      KeyBytesCase{"TheCharactersWithoutTheirPairs", "tnirp e", true, "PRINTER", false},
                      KeyBytesCase{"ACharacterNowhere", "a print", true, "PRINTER", false},
                      KeyBytesCase{"EmptyLine", "", true, "A", false},
                      KeyBytesCase{"EmptyKey", "", true, "", true},
                      KeyBytesCase{"APhraseGivesItsCharactersAndPairs", kTion, true, "TIO", true},
                      KeyBytesCase{"APhraseGivesNoOthers", kTion, true, "NOTE", false},
                      KeyBytesCase{"APairAcrossTwoBytes", kTion + "al", true, "NA", true},
                      KeyBytesCase{"APairAcrossAnEmphasisCode", kTion + "\x06" "a", true, "NA", true},
                      KeyBytesCase{"NoPairAcrossACharacter", kTion + "xa", true, "NA", false},
                      KeyBytesCase{"APhraseCodeIsACharacterWhereNotCoded", kTion, false, kTion, true},
                      KeyBytesCase{"AndGivesNoPhrase", kTion, false, "TION", false},
                      KeyBytesCase{"ATabGivesBlanks", "a\tb", true, "A  B", true},
                      KeyBytesCase{"NoBlankWithoutATab", "ab", true, "A B", false},
                      KeyBytesCase{"OnlyLettersFold", "[x]", true, "{X}", false},
                      KeyBytesCase{"AccentedLowerIsNotUpper", "caf\x82", true, "CAF\x90", false}),
    [](const auto& info) { return info.param.name; });

// Every line whose text holds the key passes: random lines of characters,
// phrase codes, emphasis and tabs, phrase-coded or literal, against keys
// taken from their own text and keys with a character changed.
TEST(KeyBytesTest, NoLineWhoseTextHoldsTheKeyIsPassedOver) {
  // The fixed seed gives the same lines and keys on every run, so a failure can be repeated.
  std::mt19937 random(11);
  const char pool[] = {'a', 'B', 'e', 'n', 'T', ' ', '-', '\t', 6, 5, 16, 0x7E, 1};
  std::vector<std::string> lines;
  for (int n = 0; n < 400; ++n) {
    std::string line = n % 7 == 0 ? "\x01" : "";  // some literal lines
    // The length, 1 to 60 pieces, is drawn once before the loop starts; drawn in the condition it
    // would change at each step.
    for (std::size_t k = 0, length = 1 + random() % 60; k < length; ++k) {
      const unsigned r = random() % 4;
      // About one piece in four is a phrase code, and the rest come from the pool.
      line += r == 0 ? static_cast<char>(kFirstPhraseCode + random() % 128) : pool[random() % sizeof pool];
    }
    lines.push_back(line);
  }
  int hits = 0;
  // The same bytes are tried under both readings, with the codes standing for phrases and then for
  // plain characters.
  for (const bool phraseCoded : {true, false}) {
    HandImage image = MakeHandImage(lines, phraseCoded);
    const DocumentImage view = image.view();
    const DocumentHeader header = *view.header;
    DecoderState state;
    const std::uint8_t textColour = 0x07;
    LineDecoder decoder(header, view, state, textColour);
    for (std::uint16_t n = 1; n <= lines.size(); ++n) {
      const std::string text(decoder.LineText(n, EmphasisCodes::kDropped).view());
      const std::string bytes(decoder.EncodedText(n));
      // KeyBytes has to read the bytes as the decoder read this line, so the answer is taken line
      // by line and not once for the document.
      const bool phrases = decoder.PhrasesCoded();
      for (int k = 0; k < 6 && !text.empty(); ++k) {
        // The start lies inside the text and the length is at least 1, so the key is never empty
        // and the remainder by key.size() below is defined. substr shortens a length that runs
        // past the end.
        const std::size_t from = random() % text.size();
        std::string key = UpperCasedText(text.substr(from, 1 + random() % 8));
        // Odd tries change one character. The pool holds lower-case letters, which is why the key
        // is upper-cased again before each use.
        if (k % 2 == 1) key[random() % key.size()] = pool[random() % sizeof pool];
        // A key that is not in the text proves nothing here, since MayHold may answer either way
        // for it.
        if (FirstMatch(text, UpperCasedText(key)) == 0) continue;
        ++hits;
        EXPECT_TRUE(KeyBytes(UpperCasedText(key), phrases).MayHold(bytes)) << "line " << n << " key " << key;
      }
    }
  }
  // Keeps the test from passing merely because hardly any key was found; the loops make at most 2
  // x 400 x 6 = 4800 tries.
  EXPECT_GT(hits, 1000);
}

TEST(HitColumnsTest, PlainTextStartsAfterTheMargin) {
  const HitColumns columns("abc needle", 2, 0, 0x7E);
  EXPECT_EQ(columns.hidden(), 0u);
  EXPECT_EQ(columns.ColumnOf(5), 7);  // margin + position
}

TEST(HitColumnsTest, TheScreenOnlyPrefixAndATagTakeNoColumns) {
  // The n of needle is at position 8, and leaving out the three characters of "-C-" gives column
  // 5. The tag in the next check has 12 characters, so position 17 gives 5 as well.
  EXPECT_EQ(HitColumns("-C-abc needle", 0, 0, 0x7E).ColumnOf(8), 5);
  EXPECT_EQ(HitColumns("[X:TOOL.EXE]Run needle", 0, 0, 0x7E).ColumnOf(17), 5);
  EXPECT_EQ(HitColumns("-C-abc", 0, 0, 0x7E).ColumnOf(2), 0);  // inside the prefix
}

// A run line is drawn from column 1 with every character in a column: no
// margin, no "-C-" or tag left out, the page-break mark a character too.
struct RunLineCase {
  const char* name;
  const char* text;
  std::uint8_t margin, hOffset;
  std::size_t pos;
  int column;
};
class RunLineColumns : public testing::TestWithParam<RunLineCase> {};
TEST_P(RunLineColumns, AsTheRunLineIsDrawn) {
  const RunLineCase& c = GetParam();
  EXPECT_EQ(HitColumns(c.text, c.margin, c.hOffset, 0x7E, true).ColumnOf(c.pos), c.column);
}
// The margins of 4, 2 and 3 must have no effect on the columns. In the last row position 6 less
// the offset of 4 gives 2.
INSTANTIATE_TEST_SUITE_P(Cases, RunLineColumns,
                         testing::Values(RunLineCase{"NoMargin", "abc needle", 4, 0, 5, 5},
                                         RunLineCase{"ScreenOnlyPrefixShown", "-C-abc needle", 0, 0, 8, 8},
                                         RunLineCase{"TagShown", "[X:T]needle", 2, 0, 6, 6},
                                         RunLineCase{"MarkTakesAColumn", "~~needle", 0, 0, 3, 3},
                                         RunLineCase{"OffsetStillCounts", "abcdefghij", 3, 4, 6, 2}),
                         [](const auto& info) { return info.param.name; });

TEST(HitColumnsTest, TheOffsetMovesColumnsLeftAndCutsThemOff) {
  const std::string line = std::string(30, 'x') + "needle";  // HitColumns keeps a view of it
  const HitColumns columns(line, 0, 8, 0x7E);
  EXPECT_EQ(columns.ColumnOf(31), 23);
  const HitColumns far(line, 0, 32, 0x7E);
  EXPECT_EQ(far.ColumnOf(31), 0);   // column -1
  EXPECT_EQ(far.ColumnOf(33), 1);
  // The right edge cuts off too: column 80 is the last, so position 81 gives 0.
  const std::string wide(90, 'x');
  EXPECT_EQ(HitColumns(wide, 0, 0, 0x7E).ColumnOf(81), 0);
}

TEST(HitColumnsTest, PageBreakMarksTakeNoColumn) {
  // The marks at positions 3 and 4 are not counted, so the c at 5 moves to column 3 and the n at 8
  // to column 6. Asking for a mark itself gives 0.
  const HitColumns columns("ab~~cd needle", 0, 0, '~');
  EXPECT_EQ(columns.ColumnOf(3), 0);
  EXPECT_EQ(columns.ColumnOf(5), 3);
  EXPECT_EQ(columns.ColumnOf(8), 6);
}

}  // namespace
