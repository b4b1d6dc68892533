/*
 * Checks how text lines are coded into phrase codes, and how run lines are laid out byte by byte.
 * Random strings built from pieces of phrases go through the optimal and the greedy parse; the
 * results are expanded back to text, and the optimal size is held against an exhaustive search.
 * Table-driven text lines then show which bytes must stay uncoded, and run lines are compared with
 * byte strings written out in full.
 */
#include "docbuild/line_encoder.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "docstore/line_decoder.h"
#include "docstore/phrase_table.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;  // cases print as their names

// What a phrase-coded line's bytes decode to (the decoder's rules for a
// line without the literal marker).
std::string Expand(const std::string& bytes) {
  std::string out;
  for (char c : bytes) {
    // Plain char may be signed, so a phrase code such as 0x82 would turn negative without this
    // cast.
    std::uint8_t b = static_cast<std::uint8_t>(c);
    out += IsPhraseCode(b) ? std::string(PhraseOf(b).view()) : std::string(1, c);
  }
  return out;
}

// The fewest bytes for text, by trying every parse.
std::size_t BruteForce(const std::string& text, std::size_t from, const PhraseChoice& usable) {
  if (from == text.size()) return 0;
  // Storing the next character as itself costs one byte and is open at every position, so there is
  // a parse for any text, even one that no phrase matches.
  std::size_t best = 1 + BruteForce(text, from + 1, usable);
  for (std::size_t i = 0; i < kPhraseCount; ++i) {
    std::string_view p = ThePhraseTable()[i].view();
    // An empty phrase would match without moving forward and recurse for ever, hence the size
    // test. Near the end of the text compare sees just the characters left, so a longer phrase
    // does not match.
    if (usable.usable[i] && p.size() >= 1 && text.compare(from, p.size(), p) == 0)
      best = std::min(best, 1 + BruteForce(text, from + p.size(), usable));
  }
  return best;
}

// Short strings made of pieces of phrases, where parses compete.
std::vector<std::string> PhraseSoup(std::size_t count, unsigned seed) {
  // The fixed seed gives the same strings on each run, so a failure can be repeated.
  std::mt19937 random(seed);
  std::vector<std::string> out;
  for (std::size_t n = 0; n < count; ++n) {
    std::string s;
    while (s.size() < 14) {
      std::string_view p = ThePhraseTable()[random() % kPhraseCount].view();
      std::size_t from = random() % p.size();
      // The piece has at least one character and ends within the phrase: with five characters and
      // from at 3, the length is 1 or 2. The last piece may carry the string past 14.
      s += p.substr(from, 1 + random() % (p.size() - from));
    }
    out.push_back(s);
  }
  return out;
}

TEST(OptimalParse, IsOptimalAndDecodesBack) {
  const PhraseChoice all = UsablePhrases(0x7E);
  for (const std::string& text : PhraseSoup(300, 1)) {
    std::string coded = EncodePhrases(text, all, PhraseParse::kOptimal);
    EXPECT_EQ(Expand(coded), text);
    // Sizes are compared, not bytes, because different parses of one text can be equally short.
    EXPECT_EQ(coded.size(), BruteForce(text, 0, all)) << text;
  }
}

TEST(OptimalParse, NeverWorseThanGreedyAndSometimesBetter) {
  const PhraseChoice all = UsablePhrases(0x7E);
  std::size_t optimal = 0, greedy = 0;
  for (const std::string& text : PhraseSoup(2000, 2)) {
    std::string o = EncodePhrases(text, all, PhraseParse::kOptimal);
    std::string g = EncodePhrases(text, all, PhraseParse::kGreedy);
    EXPECT_EQ(Expand(g), text);
    EXPECT_LE(o.size(), g.size()) << text;
    optimal += o.size();
    greedy += g.size();
  }
  // Equal sizes on every string would pass the check in the loop; the strict total demands that
  // the optimal parse wins at least once.
  EXPECT_LT(optimal, greedy);
}

TEST(UsablePhrases, LeaveOutTheHiddenCharacter) {
  const PhraseChoice noBlank = UsablePhrases(' ');
  std::string coded = EncodePhrases("the cat and the dog in the house of the mouse", noBlank, PhraseParse::kOptimal);
  for (char c : coded) {
    std::uint8_t b = static_cast<std::uint8_t>(c);
    if (IsPhraseCode(b)) {
      EXPECT_EQ(PhraseOf(b).view().find(' '), std::string_view::npos);
    }
  }
  EXPECT_EQ(Expand(coded), "the cat and the dog in the house of the mouse");
}

struct TextLineCase {
  const char* name;
  std::string text;          // LineText with codes kept
  bool literal;              // stored with the literal marker
  std::size_t plainPrefix;   // leading bytes stored as they are
};

class TextLines : public ::testing::TestWithParam<TextLineCase> {};

TEST_P(TextLines, KeepPrefixesPlainAndMarkLiteralLines) {
  const TextLineCase& c = GetParam();
  const PhraseChoice all = UsablePhrases(0x7E);
  std::string stored = EncodeTextLine(c.text, true, all);
  if (c.literal) {
    EXPECT_EQ(stored, "\x01" + c.text);
    return;
  }
  // Stops here if the line is too short, since substr throws when it starts past the end.
  ASSERT_GE(stored.size(), c.plainPrefix);
  EXPECT_EQ(stored.substr(0, c.plainPrefix), c.text.substr(0, c.plainPrefix));
  EXPECT_EQ(c.plainPrefix + Expand(stored.substr(c.plainPrefix)).size(), c.text.size());
  EXPECT_EQ(stored.substr(0, c.plainPrefix) + Expand(stored.substr(c.plainPrefix)), c.text);
  // Without phrase coding the text is stored as it is.
  EXPECT_EQ(EncodeTextLine(c.text, false, all), c.text);
}

// The prefix of ProgramTag is 5 + 9 + 1 = 15 bytes, up to and including the bracket. Text bytes
// 0x82 and 0xFE would read back as phrase codes, so their lines must be literal, while 0xFF is no
// code.
INSTANTIATE_TEST_SUITE_P(
    Lines, TextLines,
    ::testing::Values(TextLineCase{"Plain", "the cat and the dog", false, 0},
                      TextLineCase{"ScreenOnly", "-C-the screen only line of the text", false, 3},
                      TextLineCase{"ProgramTag", "[X-P:the other] and the rest", false, 15},
                      TextLineCase{"HighByte", "caf\x82 and the rest", true, 0},
                      TextLineCase{"LastPhraseCodeByte", "the \xFE", true, 0},
                      TextLineCase{"FFIsNotAPhraseCode", "the \xFF", false, 0},
                      TextLineCase{"LeadingNul", std::string("\0the", 4), true, 0},
                      TextLineCase{"LeadingEsc", "\x1Bthe", true, 0},
                      TextLineCase{"LeadingLiteralMarkerByte", "\x01the", true, 0},
                      TextLineCase{"CodesStayInPlace", "\x06the\x05 and {the}", false, 0}),
    [](const ::testing::TestParamInfo<TextLineCase>& info) { return std::string(info.param.name); });

TEST(RunLines, FieldsAndEscapes) {
  // Lengths are given because a NUL would end a C string, and the digit stands in a literal of its
  // own because "\00" would be read as one octal escape.
  const std::pair<int, std::string> fields[] = {
      {0, std::string("\0\0" "0", 3)}, {9, std::string("\0\0" "1", 3)},  {10, std::string("\0\0" "2", 3)},
      {13, std::string("\0\0" "3", 3)}, {26, std::string("\0\0" "4", 3)}, {27, std::string("\0\0" "5", 3)},
      {1, "\x01"},  {12, "\x0C"}, {'*', "*"}, {255, "\xFF"}};
  for (const auto& [value, bytes] : fields) EXPECT_EQ(EncodeRunField(static_cast<std::uint8_t>(value)), bytes) << value;
  // Without the flag the first number of a run is not stored: after a NUL come '*' and 5, then '-'
  // and the count 0 as its three-byte escape, 7 bytes in all. With the flag the line starts with
  // ESC and a run has all three fields.
  EXPECT_EQ(EncodeRunLine({{0, '*', 5}, {0, '-', 0}}, false), std::string("\0*\x05-\0\0" "0", 7));
  EXPECT_EQ(EncodeRunLine({{0x1E, 9, 3}}, true), std::string("\x1B\x1E\0\0" "1\x03", 6));
  EXPECT_EQ(EncodeRunLine({}, true), "\x1B");
}

}  // namespace
