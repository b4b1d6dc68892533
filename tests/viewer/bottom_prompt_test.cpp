// The bottom-row questions: what they show, what they give back, what they
// leave behind.

#include "viewer/bottom_prompt.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/case_names.h"
#include "tests/support/viewer_rig.h"

namespace {

using case_names::PrintTo;

// Gives each test a started viewer on 40 lines and puts questions to it directly, without the
// viewer's own key loop. Keys must be queued with rig.Press() before the question is asked. When
// they run out while it still waits, ScriptExhausted is thrown and the prompt stays on the screen,
// which is how the tests look at it.
class BottomPromptTest : public ::testing::Test {
 protected:
  void SetUp() override { rig.Start(); }
  LineAnswer Ask(std::string_view prompt, std::string_view initial) {
    return AskLine(rig.viewer.context(), rig.viewer.display(), prompt, initial);
  }
  LetterAnswer AskLetterOf(const LetterQuestion& question) {
    return AskLetter(rig.viewer.context(), rig.viewer.display(), question);
  }
  std::uint8_t BottomRow() { return rig.run().screenRows; }
  // Must stand before rig: members are built in this order, and rig is built from the document.
  TestDocument document{NumberedLines(40)};
  ViewerRig rig{document};
};

TEST_F(BottomPromptTest, AskLineShowsThePromptAfterOneBlankAndTheFieldBehindIt) {
  rig.Press().Type("ab");  // the script ends while the editor waits: the prompt is still up
  EXPECT_THROW(Ask("Text to find: ", ""), ScriptExhausted);
  const std::uint8_t row = BottomRow();
  // The prompt covers columns 1 to 52; the status row stays beyond them.
  EXPECT_EQ(rig.pc.RowText(row).substr(0, 52), " Text to find: ab" + std::string(35, ' '));
  const CellAttr message = rig.run().colours.message;
  // Keeps the message colour's background bits and sets the foreground to bright white: 0x4E would
  // become 0x4F.
  const CellAttr promptColour = static_cast<CellAttr>((message & 0x70) | 0x0F);
  // One blank and the 14 characters of the prompt fill columns 1 to 15.
  for (int col = 1; col <= 15; ++col) EXPECT_EQ(rig.pc.AttrAt(col, row), promptColour) << "column " << col;
  // The 37-cell field, columns 16 to 52, white on blue; nothing beyond it.
  for (int col = 16; col <= 52; ++col) EXPECT_EQ(rig.pc.AttrAt(col, row), 0x1F) << "column " << col;
  EXPECT_NE(rig.pc.AttrAt(53, row), 0x1F);
  // The field begins at column 16, and two typed characters put the cursor at 16 + 2.
  EXPECT_EQ(rig.pc.CursorColumn(), 18);
  EXPECT_TRUE(rig.pc.CursorVisible());
}

TEST_F(BottomPromptTest, AskLineEnterGivesTheEditedTextAndRedrawsTheStatusRows) {
  const std::string statusBefore = rig.Row(BottomRow());
  rig.Press().Type("word").Enter();
  // Typing replaces the initial text, so the answer is "word" and not "oldword".
  const LineAnswer answer = Ask("Text to find: ", "old");
  EXPECT_EQ(answer.text, "word");
  EXPECT_FALSE(answer.cancelled);
  EXPECT_EQ(answer.exitKey, 13);
  EXPECT_EQ(rig.Row(BottomRow()), statusBefore);
  EXPECT_FALSE(rig.pc.CursorVisible());
  // The console's writing colour must be the text colour again, or later output would take on the
  // prompt's.
  EXPECT_EQ(rig.pc.machine().console.TextAttr(), rig.run().colours.text);
}

TEST_F(BottomPromptTest, AskLineEscGivesTheInitialTextBackAndMarksTheCancel) {
  rig.Press().Type("word").Esc();
  const LineAnswer answer = Ask("Filename to send to: ", "old.txt");
  // The typed "word" is dropped; a caller that ignores cancelled still gets its old value.
  EXPECT_EQ(answer.text, "old.txt");
  EXPECT_TRUE(answer.cancelled);
  EXPECT_EQ(answer.exitKey, 27);
  EXPECT_FALSE(rig.pc.CursorVisible());
}

TEST_F(BottomPromptTest, AskLineFieldHoldsNoMoreThan37Characters) {
  // The last 8 of the 45 characters find no room, and Enter still ends the prompt after them.
  rig.Press().Type(std::string(45, 'x')).Enter();
  EXPECT_EQ(Ask("Text to find: ", "").text, std::string(37, 'x'));
}

TEST_F(BottomPromptTest, AskLineUpAndDownEndThePromptLikeEnter) {
  rig.Press().Type("up").Extended(scan::Up);
  const LineAnswer up = Ask("Text to find: ", "");
  EXPECT_EQ(up.text, "up");
  EXPECT_FALSE(up.cancelled);
  // For an extended key exitKey is the scan code, which lets a caller tell Up and Down from
  // Enter's 13 although the text is accepted alike.
  EXPECT_EQ(up.exitKey, scan::Up);
  rig.Press().Type("down").Extended(scan::Down);
  const LineAnswer down = Ask("Text to find: ", "");
  EXPECT_EQ(down.text, "down");
  EXPECT_FALSE(down.cancelled);
  EXPECT_EQ(down.exitKey, scan::Down);
}

// The answers string lists the keys that end the question, Enter and Esc among them. It is written
// in two pieces because the A would otherwise be read as another hex digit of \x1B.
constexpr LetterQuestion kFileQuestion{
    .text = " File exists. <A>ppend or <O>verwrite? ", .defaultLetter = 'O', .answers = "\r\x1B" "AO", .attr = 0x4E};

TEST_F(BottomPromptTest, AskLetterShowsTheQuestionWithTheCursorOnTheDefaultLetter) {
  // No key is queued, so the question is still up when the exception arrives.
  EXPECT_THROW(AskLetterOf(kFileQuestion), ScriptExhausted);
  const std::uint8_t row = BottomRow();
  // The question does not set after, and one blank is expected behind the default letter.
  const std::string shown = std::string(kFileQuestion.text) + "O ";
  EXPECT_EQ(rig.pc.RowText(row).substr(0, shown.size()), shown);
  for (std::size_t col = 1; col <= shown.size(); ++col) EXPECT_EQ(rig.pc.AttrAt(col, row), 0x4E) << "column " << col;
  EXPECT_EQ(rig.pc.CursorColumn(), kFileQuestion.text.size() + 1);
  EXPECT_EQ(rig.pc.CursorRow(), row);
  EXPECT_TRUE(rig.pc.CursorVisible());
}

TEST_F(BottomPromptTest, AskLetterWritesWhatComesAfterTheLetter) {
  const LetterQuestion quit{.text = "  Quit? (Y/N) ", .defaultLetter = 'Y', .answers = "\r\x1B" "NY",
                            .attr = 0x07, .after = "  "};
  EXPECT_THROW(AskLetterOf(quit), ScriptExhausted);
  // 14 characters of text, the letter at column 15 and two blanks make 17 columns.
  EXPECT_EQ(rig.pc.RowText(BottomRow()).substr(0, 17), "  Quit? (Y/N) Y  ");
  EXPECT_EQ(rig.pc.AttrAt(17, BottomRow()), 0x07);
  // The question's colour must end with its last blank and not run on over the status row.
  EXPECT_NE(rig.pc.AttrAt(18, BottomRow()), 0x07);
  EXPECT_EQ(rig.pc.CursorColumn(), 15);
}

TEST_F(BottomPromptTest, AskLetterHidesTheCursorAndRedrawsTheStatusRows) {
  const std::string statusBefore = rig.Row(BottomRow());
  rig.Press().Type("a");
  EXPECT_EQ(AskLetterOf(kFileQuestion).letter, 'A');
  EXPECT_EQ(rig.Row(BottomRow()), statusBefore);
  EXPECT_FALSE(rig.pc.CursorVisible());
  EXPECT_EQ(rig.pc.machine().console.TextAttr(), rig.run().colours.text);
}

// Keys typed at a question and what it answers.
struct LetterCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::string_view answers;                     // the question's answers
  ExtendedKeys extended;                        // how it takes extended keys
  std::function<void(ScriptedKeyboard&)> keys;  // what is typed
  // 0 when the question was cancelled.
  char letter;                                  // the letter answered
  bool cancelled;
  // The key in capital form where a letter ended the question: "a" gives 'A', while Enter gives 13
  // even though letter is the default.
  std::uint8_t exitKey;
};

// The default letter is 'O' in every case, as the test changes only answers and extended; that is
// why Enter gives 'O' even where the answers are Q and Y. PgDn serves for the extended keys
// because its scan code, 0x51, is also the character 'Q': by scan code it answers, and ignored it
// must not.
const LetterCase kLetterCases[] = {
    {"EnterAnswersTheDefault", "\r\x1B" "AO", ExtendedKeys::kIgnored, [](ScriptedKeyboard& k) { k.Enter(); }, 'O',
     false, 13},
    {"ALowerCaseLetterIsItsCapital", "\r\x1B" "AO", ExtendedKeys::kIgnored, [](ScriptedKeyboard& k) { k.Type("a"); },
     'A', false, 'A'},
    {"EscCancels", "\r\x1B" "AO", ExtendedKeys::kIgnored, [](ScriptedKeyboard& k) { k.Esc(); }, 0, true, 27},
    {"OtherKeysAreReadAndPassedOver", "\r\x1B" "AO", ExtendedKeys::kIgnored,
     [](ScriptedKeyboard& k) { k.Type("xq1").Type("o"); }, 'O', false, 'O'},
    {"EscIsPassedOverWhereItIsNoAnswer", "\rNY", ExtendedKeys::kIgnored,
     [](ScriptedKeyboard& k) { k.Esc().Type("y"); }, 'Y', false, 'Y'},
    {"AnIgnoredExtendedKeyIsNoLetter", "\r\x1B" "QY", ExtendedKeys::kIgnored,
     [](ScriptedKeyboard& k) { k.Extended(scan::PgDn).Enter(); }, 'O', false, 13},
    {"AScanCodeReadsAsItsLetter", "\r\x1B" "QY", ExtendedKeys::kByScanCode,
     [](ScriptedKeyboard& k) { k.Extended(scan::PgDn); }, 'Q', false, 'Q'},
};

// The fixture is already a Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class LetterAnswers : public BottomPromptTest, public ::testing::WithParamInterface<LetterCase> {};

TEST_P(LetterAnswers, GiveTheLetterTheCancelAndTheEndingKey) {
  const LetterCase& c = GetParam();
  LetterQuestion question = kFileQuestion;
  question.answers = c.answers;
  question.extended = c.extended;
  c.keys(rig.Press());
  const LetterAnswer answer = AskLetterOf(question);
  EXPECT_EQ(answer.letter, c.letter);
  EXPECT_EQ(answer.cancelled, c.cancelled);
  EXPECT_EQ(answer.exitKey, c.exitKey);
  // Keys that were passed over must have been read too, not left for whatever asks next.
  EXPECT_EQ(rig.pc.keys.KeysLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Keys, LetterAnswers, ::testing::ValuesIn(kLetterCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
