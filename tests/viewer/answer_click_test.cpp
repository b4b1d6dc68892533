// Clicks on a one-letter question's answers: the quit prompt of the page, and
// which letters of a question's text answer it.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/viewer_rig.h"
#include "viewer/answer_click.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;

MouseEvent ClickAt(std::uint8_t column, std::uint8_t row) { return MouseEvent{MouseAction::kClick, column, row, 0}; }

TEST(AnswerLetters, OnlyLettersStandingOnTheirOwnAnswer) {
  // "  Quit? (Y/N) Y  " from column 1 of row 25: Y at 10, N at 12, the default Y at 15.
  const AnswerPlace quit{.row = 25, .column = 1, .text = "  Quit? (Y/N) Y  "};
  const std::string_view answers = "\r\x1B" "NY";
  EXPECT_EQ(AnswerClicked(quit, ClickAt(10, 25), answers), 'Y');
  EXPECT_EQ(AnswerClicked(quit, ClickAt(12, 25), answers), 'N');
  EXPECT_EQ(AnswerClicked(quit, ClickAt(15, 25), answers), 'Y');
  for (std::uint8_t col : {1, 3, 4, 9, 11, 13, 14, 16, 17, 18, 80}) {
    EXPECT_EQ(AnswerClicked(quit, ClickAt(col, 25), answers), 0) << int(col);
  }
  EXPECT_EQ(AnswerClicked(quit, ClickAt(10, 24), answers), 0) << "another row";
  EXPECT_EQ(AnswerClicked(quit, MouseEvent{MouseAction::kWheelDown, 10, 25, 3}, answers), 0) << "the wheel";

  // The menu's quit box: the Q of "Quit" is part of a word, though Q answers.
  const AnswerPlace box{.row = 13, .column = 35, .text = "Quit ? (Y/N)"};
  EXPECT_EQ(AnswerClicked(box, ClickAt(35, 13), "\x1B" "NQY"), 0);
  EXPECT_EQ(AnswerClicked(box, ClickAt(43, 13), "\x1B" "NQY"), 'Y');
  EXPECT_EQ(AnswerClicked(box, ClickAt(45, 13), "\x1B" "NQY"), 'N');

  // Letters between brackets, and a letter that is no answer of this question.
  const AnswerPlace file{.row = 25, .column = 1, .text = " File already exists, <A>ppend or <O>verwrite ? (or Esc) "};
  EXPECT_EQ(AnswerClicked(file, ClickAt(24, 25), "\r\x1B" "AO"), 'A');
  EXPECT_EQ(AnswerClicked(file, ClickAt(36, 25), "\r\x1B" "AO"), 'O');
  EXPECT_EQ(AnswerClicked(file, ClickAt(24, 25), "\r\x1B" "O"), 0);
  EXPECT_EQ(AnswerClicked(AnswerPlace{}, ClickAt(24, 25), "\r\x1B" "AO"), 0) << "no place: no clicks";
}

struct QuitClick {
  const char* name;
  std::uint8_t column;
  bool quits;
};

class QuitPromptClicks : public ::testing::TestWithParam<QuitClick> {};

TEST_P(QuitPromptClicks, TheAnswersLetterAnswers) {
  TestDocument doc(NumberedLines(100));
  ViewerRig rig(doc);
  rig.Start();
  rig.Press().Esc().Click(GetParam().column, 25);
  if (GetParam().quits) {
    EXPECT_EXIT_CODE(0, rig.HandleKeys());
    EXPECT_TRUE(rig.pc.CursorVisible());
    return;
  }
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_FALSE(rig.pc.CursorVisible());
  EXPECT_EQ(rig.Row(25).substr(0, 4), " L: ");
}

INSTANTIATE_TEST_SUITE_P(Answers, QuitPromptClicks,
                         ::testing::Values(QuitClick{"YOfYN", 10, true}, QuitClick{"N", 12, false},
                                           QuitClick{"TheDefaultY", 15, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuitPromptClicks, AClickBesideTheLettersLeavesTheQuestionAsked) {
  TestDocument doc(NumberedLines(100));
  ViewerRig rig(doc);
  rig.Start();
  rig.Press().Esc().Click(3, 25).Click(11, 25).Click(10, 24).Click(40, 12).WheelDown();
  EXPECT_THROW(rig.HandleKeys(), ScriptExhausted);
  EXPECT_EQ(rig.pc.RowText(25).substr(0, 17), "  Quit? (Y/N) Y  ");
  EXPECT_TRUE(rig.pc.CursorVisible());
  EXPECT_EQ(rig.view().topLine, 1) << "the wheel does not move the page under the question";
}

}  // namespace
