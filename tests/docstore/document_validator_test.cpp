#include "docstore/document_validator.h"
#include "docstore/line_measure.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <cstring>
#include <vector>

#include "tests/docstore/image_fixture.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;  // cases print as their names

std::string Joined(const std::vector<std::string>& problems) {
  std::string s;
  for (const std::string& p : problems) s += p + "\n";
  return s;
}

HandImage ValidImage() {
  HandImage image = MakeHandImage({"Title", "[X-P:TOOL] run it", "-C-screen", Bytes({0x00, '*', 5}), "end"});
  DocumentHeader& h = image.header();
  h.sectionCount = 2;
  h.sectionStart[1] = 2;
  h.sectionStart[2] = 4;
  h.menuCount = 2;
  h.menuEntry[1].length = 3;
  h.menuEntry[2].length = 40;
  h.title.length = 30;
  h.outputLevel = 3;
  h.blockLimit = 1;
  return image;
}

TEST(DocumentValidator, AcceptsValidImages) {
  HandImage one = ValidImage();
  EXPECT_EQ(Joined(ValidateImageBytes(one.bytes.data(), one.bytes.size())), "");
  HandImage two = MakeHandImage({"a", "b", "c"}, true, 1);
  EXPECT_EQ(Joined(ValidateImageBytes(two.bytes.data(), two.bytes.size())), "");
  // Exactly at the limits: 255 characters, 255 columns with the margin.
  HandImage wide = MakeHandImage({std::string(200, 'x'), std::string(255, 'y'),
                                  Bytes({0x00, 'z', 200, 'z', 55})});
  EXPECT_EQ(Joined(ValidateImageBytes(wide.bytes.data(), wide.bytes.size())), "");
}

// With one menu entry a document has no menu: the entry names the title
// row's section, and the sections need not match it in number.
TEST(DocumentValidator, AcceptsOneMenuEntryBesideSeveralSections) {
  HandImage image = ValidImage();
  image.header().menuCount = 1;
  EXPECT_EQ(Joined(ValidateImageBytes(image.bytes.data(), image.bytes.size())), "");
}

struct Damage {
  const char* name;                           // what is broken
  std::function<void(HandImage&)> apply;      // breaks it
  const char* expected;                       // words the problem list holds
};

class DamagedImages : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedImages, AreReported) {
  HandImage image = ValidImage();
  GetParam().apply(image);
  std::string problems = Joined(ValidateImageBytes(image.bytes.data(), image.bytes.size()));
  EXPECT_NE(problems.find(GetParam().expected), std::string::npos) << problems;
}

DocumentHeader& H(HandImage& i) { return i.header(); }

INSTANTIATE_TEST_SUITE_P(
    Invariants, DamagedImages,
    ::testing::Values(
        Damage{"Truncated", [](HandImage& i) { i.bytes.resize(i.bytes.size() - 1); }, "bytes, but a header and 1 chunk"},
        Damage{"OnlyPartOfHeader", [](HandImage& i) { i.bytes.resize(100); }, "fewer than its header"},
        Damage{"ThreeChunks", [](HandImage& i) { H(i).chunkCount = 3; }, "not 1 or 2"},
        Damage{"NoLines", [](HandImage& i) { H(i).lineCount = 0; }, "no lines"},
        Damage{"TooManyLines", [](HandImage& i) { H(i).lineCount = 16801; }, "over 16800"},
        Damage{"PicturesPastTheLimit",
               [](HandImage& i) {
                 H(i).menuPicture = 1;
                 H(i).pictureLines = 255;
                 H(i).lineCount = 16600;
               },
               "over 16800"},
        Damage{"LineStartPastChunk", [](HandImage& i) { H(i).lineStart[2] = 64600; }, "past the end of its chunk"},
        Damage{"LineWithoutCr",
               [](HandImage& i) {
                 H(i).lineStart[5] = 64000;
                 std::memset(i.chunk(0) + 64000, 'a', kChunkBytes - 64000);
               },
               "line 5 has no CR"},
        Damage{"LinesOutOfOrder", [](HandImage& i) { H(i).lineStart[3] = 0; }, "line 3 does not follow line 2"},
        Damage{"ChunkTableWrong", [](HandImage& i) { H(i).chunkLastLine[1] = 4; }, "first chunk's last line is 4"},
        Damage{"ChunkTableExtra", [](HandImage& i) { H(i).chunkLastLine[5] = 1; }, "chunk table entry 5"},
        Damage{"SectionsNotAscending", [](HandImage& i) { H(i).sectionStart[2] = 2; }, "section 2 does not start after"},
        Damage{"SectionPastText", [](HandImage& i) { H(i).sectionStart[2] = 6; }, "section 2 starts at line 6"},
        Damage{"SectionZero", [](HandImage& i) { H(i).sectionStart[1] = 0; }, "section 1 starts at line 0"},
        Damage{"TooManySections", [](HandImage& i) { H(i).sectionCount = 141; }, "over 140"},
        Damage{"MenuDiffersFromSections", [](HandImage& i) { H(i).menuCount = 3; }, "menu has 3 entries"},
        Damage{"OneMenuEntryWithoutSections", [](HandImage& i) { H(i).menuCount = 1; H(i).sectionCount = 0; },
               "menu has 1 entries but the document has 0 sections"},
        Damage{"MenuEntryTooLong", [](HandImage& i) { H(i).menuEntry[2].length = 41; }, "menu entry 2 has length 41"},
        Damage{"TitleTooLong", [](HandImage& i) { H(i).title.length = 31; }, "the title has length 31"},
        Damage{"TooManyHeadings", [](HandImage& i) { H(i).headingCount = 4; }, "over 3"},
        Damage{"InfoLineTooLong",
               [](HandImage& i) {
                 H(i).infoCount = 1;
                 H(i).infoLine[1].length = 59;
               },
               "info line 1 has length 59"},
        Damage{"OutputLevel4", [](HandImage& i) { H(i).outputLevel = 4; }, "output level is 4"},
        Damage{"BlockLimitZero", [](HandImage& i) { H(i).blockLimit = 0; }, "block limit"},
        Damage{"ColourScheme19", [](HandImage& i) { H(i).colourScheme = 19; }, "colour scheme is 19"},
        Damage{"MenuStyle0", [](HandImage& i) { H(i).menuStyle = 0; }, "menu style is 0"},
        Damage{"MenuStyle51", [](HandImage& i) { H(i).menuStyle = 51; }, "menu style is 51"},
        Damage{"HiddenCharEmphasis", [](HandImage& i) { H(i).hiddenChar = 5; }, "hidden character 05"},
        Damage{"HiddenCharPhrase", [](HandImage& i) { H(i).hiddenChar = 0x80; }, "hidden character 80"},
        Damage{"HiddenCharTab", [](HandImage& i) { H(i).hiddenChar = 9; }, "hidden character 09"},
        Damage{"HiddenCharCr", [](HandImage& i) { H(i).hiddenChar = 13; }, "hidden character 0D"},
        Damage{"UnclosedProgramTag", [](HandImage& i) { i.chunk(0)[H(i).lineStart[2] + 9] = '>'; }, "no closing ]"},
        Damage{"RunEscapeEndsInCr",
               [](HandImage& i) {
                 std::uint8_t* line = i.chunk(0) + H(i).lineStart[4];
                 line[1] = 0;  // 00 00 0D: an escape whose digit is the CR
                 line[2] = 0;
                 line[3] = 13;
               },
               "run escape ends in a CR"},
        Damage{"RunItemCutByCr",
               [](HandImage& i) { i.chunk(0)[H(i).lineStart[4] + 2] = 13; }, "cut short by the line's CR"}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(DocumentValidator, LineLimits) {
  HandImage chars = MakeHandImage({Bytes({0x00, 'a', 200, 'b', 56})});
  EXPECT_NE(Joined(ValidateImageBytes(chars.bytes.data(), chars.bytes.size())).find("256 characters"),
            std::string::npos);
  // 250 columns fit, but not with a margin of 6; emphasis codes and the
  // hidden character take characters but no columns.
  HandImage margin = MakeHandImage({std::string(250, 'm') + Bytes({6, 5, 0x7E})});
  EXPECT_EQ(Joined(ValidateImageBytes(margin.bytes.data(), margin.bytes.size())), "");
  margin.header().leftMargin = 6;
  EXPECT_NE(Joined(ValidateImageBytes(margin.bytes.data(), margin.bytes.size())).find("256 columns"),
            std::string::npos);
  // A program tag takes no columns, but its characters count.
  HandImage tag = MakeHandImage({"[X:T]" + std::string(251, 't')});
  EXPECT_NE(Joined(ValidateImageBytes(tag.bytes.data(), tag.bytes.size())).find("characters, over 255"),
            std::string::npos);
  // Phrases count with their length.
  HandImage phrased = MakeHandImage({std::string(128, static_cast<char>(0x7F))});
  EXPECT_NE(Joined(ValidateImageBytes(phrased.bytes.data(), phrased.bytes.size())).find("over 255"),
            std::string::npos);
  phrased.header().phraseCoded = 0;
  EXPECT_EQ(Joined(ValidateImageBytes(phrased.bytes.data(), phrased.bytes.size())), "");
}

// Lines of TABs (8 characters each) and phrase codes (81 stands for "an")
// close to the limits, with and without a margin: a line within them is
// taken however many bytes it has, and one past them is refused with its
// count.
struct NearLimit {
  const char* name;       // the case, for the test's name
  std::size_t tabs;       // TABs in the line
  std::string after;      // bytes after them
  std::uint8_t margin;    // the document's left margin
  const char* expected;   // the problem; empty when the line is within the limits
};

class LinesNearTheLimits : public ::testing::TestWithParam<NearLimit> {};

TEST_P(LinesNearTheLimits, AreTakenOrRefusedByTheirCount) {
  const NearLimit& c = GetParam();
  HandImage image = MakeHandImage({"", std::string(c.tabs, '\t') + c.after, ""});  // empty beside it, for any margin
  image.header().leftMargin = c.margin;
  const std::string problems = Joined(ValidateImageBytes(image.bytes.data(), image.bytes.size()));
  if (*c.expected == '\0')
    EXPECT_EQ(problems, "");
  else
    EXPECT_NE(problems.find(c.expected), std::string::npos) << problems;
}

INSTANTIATE_TEST_SUITE_P(
    TabsAndPhrases, LinesNearTheLimits,
    ::testing::Values(NearLimit{"ThirtyOneWithMarginSeven", 31, "", 7, ""},
                      NearLimit{"ThirtyOneAndOneWithMarginSeven", 31, "x", 7, "line 2 takes 256 columns with the margin"},
                      NearLimit{"ThirtyOneAndSevenWithoutMargin", 31, "1234567", 0, ""},
                      NearLimit{"ThirtyTwoWithoutMargin", 32, "", 0, "line 2 has 256 characters"},
                      NearLimit{"ThirtyOneAndSevenEmphasisCodes", 31, Bytes({6, 5, 6, 5, 6, 5, 6}), 0, ""},
                      NearLimit{"OneWithTheWidestMargin", 1, "", 255, "line 2 takes 263 columns with the margin"},
                      NearLimit{"NoneWithTheWidestMargin", 0, "", 255, ""},
                      NearLimit{"FiftyShortPhrases", 0, std::string(50, '\x81'), 0, ""},
                      NearLimit{"TwentyAndFiftyShortPhrases", 20, std::string(50, '\x81'), 0, "line 2 has 260 characters"},
                      NearLimit{"NineteenAndFiftyShortPhrasesWithMarginThree", 19, std::string(50, '\x81'), 3, ""},
                      NearLimit{"NineteenAndFiftyShortPhrasesWithMarginFour", 19, std::string(50, '\x81'), 4,
                                "line 2 takes 256 columns with the margin"}),
    [](const ::testing::TestParamInfo<NearLimit>& info) { return std::string(info.param.name); });

TEST(DocumentValidator, TwoChunkRules) {
  HandImage image = MakeHandImage({"a", "b", "c"}, true, 2);
  image.header().lineStart[3] = 2;
  EXPECT_NE(Joined(ValidateImageBytes(image.bytes.data(), image.bytes.size())).find("not at offset 0"),
            std::string::npos);
  HandImage empty = MakeHandImage({"a", "b", "c"}, true, 2);
  empty.header().chunkLastLine[1] = 3;
  EXPECT_NE(Joined(ValidateImageBytes(empty.bytes.data(), empty.bytes.size())).find("no lines for the second"),
            std::string::npos);
}

TEST(DocumentValidator, ListsAtMostTheLimit) {
  HandImage image = MakeHandImage(std::vector<std::string>(300, "x"));
  for (std::size_t n = 1; n <= 300; ++n) image.header().lineStart[n] = 64600;
  std::vector<std::string> problems = ValidateImageBytes(image.bytes.data(), image.bytes.size());
  ASSERT_EQ(problems.size(), kMaxProblemsListed + 1);
  EXPECT_EQ(problems.back(), "and 200 more problems");
}

// A hostile line table that points every line at one long stretch without
// a CR: the stretch is read once, the other lines are only named.
TEST(DocumentValidator, OverlappingLinesAreReadOnce) {
  HandImage image = MakeHandImage({"x"});
  DocumentHeader& h = image.header();
  h.lineCount = static_cast<std::uint16_t>(kMaxLines);
  h.chunkLastLine[1] = static_cast<std::uint16_t>(kMaxLines);
  for (std::size_t n = 1; n <= kMaxLines; ++n) h.lineStart[n] = 0;
  std::memset(image.chunk(0), 'a', kChunkBytes);
  std::vector<std::string> problems = ValidateImageBytes(image.bytes.data(), image.bytes.size());
  ASSERT_EQ(problems.size(), kMaxProblemsListed + 1);
  EXPECT_EQ(problems[0], "line 1 has no CR before the end of its chunk");
  EXPECT_EQ(problems[1], "line 2 does not follow line 1 in its chunk");
  EXPECT_EQ(problems[2], "line 3 does not follow line 2 in its chunk");
  EXPECT_EQ(problems.back(), "and " + std::to_string(kMaxLines - kMaxProblemsListed) + " more problems");
}

// Damaged images from outside must never lead to a read outside the bytes
// (the sanitizer build checks every access).
TEST(DocumentValidator, SurvivesArbitraryDamage) {
  const HandImage valid = MakeHandImage({"Title", Bytes({0x1B, 1, 2, 3}), Bytes({0x00, 0, 0, '1', 4}), "x", "y"},
                                        true, 3);
  std::mt19937 random(12345);
  for (int round = 0; round < 150; ++round) {
    HandImage image = valid;
    int edits = 1 + static_cast<int>(random() % 40);
    for (int e = 0; e < edits; ++e) {
      // Mostly the header's counts and the line table, sometimes the text.
      std::size_t at = random() % 4 == 0 ? random() % image.bytes.size() : random() % 2600;
      image.bytes[at] = static_cast<std::uint8_t>(random());
    }
    if (round % 10 == 0) image.bytes.resize(random() % image.bytes.size());
    (void)ValidateImageBytes(image.bytes.data(), image.bytes.size());
  }
  EXPECT_FALSE(ValidateImageBytes(nullptr, 0).empty());
}

}  // namespace

// What a text line measures: characters with emphasis codes kept, and the
// columns it takes on the screen, where emphasis codes and the hidden
// character take none, a TAB takes 8, a phrase code its phrase (" you" for
// 7F, " of " for 80) except in a literal line, and the screen-only marker
// and a program tag are not shown.
using case_names::PrintTo;

struct Measured {
  const char* name;   // the case, for the test's name
  std::string line;   // the stored line, without its CR
  bool phraseCoded;   // the document's phrase coding
  std::size_t characters;
  std::size_t columns;
};

class MeasuredLines : public ::testing::TestWithParam<Measured> {};

TEST_P(MeasuredLines, CountCharactersAndColumns) {
  const Measured& c = GetParam();
  HandImage image = MakeHandImage({c.line}, c.phraseCoded);
  LineMeasure m = MeasureLine(image.chunk(0), kChunkBytes, image.header().lineStart[1], image.header());
  EXPECT_TRUE(m.ended);
  EXPECT_EQ(m.crPos, image.header().lineStart[1] + c.line.size());
  EXPECT_EQ(m.fault, "");
  EXPECT_EQ(m.characters, c.characters);
  EXPECT_EQ(m.columns, c.columns);
}

INSTANTIATE_TEST_SUITE_P(
    TextLines, MeasuredLines,
    ::testing::Values(Measured{"Plain", "plain", true, 5, 5}, Measured{"Tab", "a\tb", true, 10, 10},
                      Measured{"Emphasis", Bytes({6, 'x', 5}), true, 3, 1},
                      Measured{"HiddenCharacter", "a\x7E" "b", true, 3, 2},
                      Measured{"Phrases", Bytes({0x7F, 'x', 0x80}), true, 9, 9},
                      Measured{"PhraseCodesOfAPlainDocument", Bytes({0x7F, 'x', 0x80}), false, 3, 3},
                      Measured{"LiteralLine", Bytes({1, 0x7F, 0x80}), true, 2, 2},
                      Measured{"ScreenOnlyMarker", "-C-screen", true, 9, 6},
                      Measured{"NoMarker", "-Cx", true, 3, 3},
                      Measured{"ProgramTag", "[X:T] run", true, 9, 4},
                      Measured{"PhraseInProgramTag", "[X" + Bytes({0x80}) + "] go", true, 10, 3},
                      Measured{"EmphasisInProgramTag", "[X" + Bytes({6}) + ":T]" + Bytes({5}) + "ok", true, 9, 2},
                      Measured{"TabAfterProgramTag", "[X:T]\t", true, 13, 8},
                      Measured{"NoProgramTag", "[x:T] run", true, 9, 9}),
    [](const ::testing::TestParamInfo<Measured>& info) { return std::string(info.param.name); });

TEST(DocumentValidator, MeasuresALineWithoutCrAsUnended) {
  HandImage image = MakeHandImage({"x"});
  std::memset(image.chunk(0) + 64000, 'a', kChunkBytes - 64000);
  EXPECT_FALSE(MeasureLine(image.chunk(0), kChunkBytes, 64000, image.header()).ended);
  EXPECT_FALSE(MeasureLine(image.chunk(0), kChunkBytes, kChunkBytes, image.header()).ended);
}
