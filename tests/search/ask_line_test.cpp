// The bottom-row prompt: what it shows, what it gives back, what it leaves.

#include "search/ask_line.h"

#include <gtest/gtest.h>

#include "tests/search/search_rig.h"

namespace {

class AskLineTest : public ::testing::Test {
 protected:
  void SetUp() override { rig.Start(); }
  String255 Ask(std::string_view prompt, std::string_view initial) {
    return AskLine(rig.viewer.context(), rig.viewer.display(), rig.search(), prompt, initial);
  }
  SearchRig rig{NumberedLines(40)};
};

TEST_F(AskLineTest, ShowsThePromptAfterOneBlankAndTheFieldBehindIt) {
  rig.Press().Type("ab");  // the script ends while the editor waits: the prompt is still up
  EXPECT_THROW(Ask("Text to find: ", ""), ScriptExhausted);
  const std::uint8_t row = rig.BottomRow();
  // The prompt covers columns 1 to 52; the status row stays beyond them.
  EXPECT_EQ(rig.pc.RowText(row).substr(0, 52), " Text to find: ab" + std::string(35, ' '));
  const CellAttr message = rig.colours().message;
  const CellAttr promptColour = static_cast<CellAttr>((message & 0x70) | 0x0F);
  for (int col = 1; col <= 15; ++col) EXPECT_EQ(rig.pc.AttrAt(col, row), promptColour) << "column " << col;
  // The 37-cell field, columns 16 to 52, white on blue; nothing beyond it.
  for (int col = 16; col <= 52; ++col) EXPECT_EQ(rig.pc.AttrAt(col, row), 0x1F) << "column " << col;
  EXPECT_NE(rig.pc.AttrAt(53, row), 0x1F);
  EXPECT_EQ(rig.pc.CursorColumn(), 18);
  EXPECT_TRUE(rig.pc.CursorVisible());
}

TEST_F(AskLineTest, EnterGivesTheEditedTextAndRedrawsTheStatusRows) {
  const std::string statusBefore = rig.Row(rig.BottomRow());
  rig.Press().Type("word").Enter();
  EXPECT_EQ(Ask("Text to find: ", "old"), "word");
  EXPECT_EQ(rig.search().promptExitKey, 13);
  EXPECT_EQ(rig.Row(rig.BottomRow()), statusBefore);
  EXPECT_FALSE(rig.pc.CursorVisible());
  EXPECT_EQ(rig.pc.machine().console.TextAttr(), rig.colours().text);
}

TEST_F(AskLineTest, EscGivesTheInitialTextBackAndMarksTheCancel) {
  rig.Press().Type("word").Esc();
  EXPECT_EQ(Ask("Filename to send to: ", "old.txt"), "old.txt");
  EXPECT_EQ(rig.search().promptExitKey, kPromptCancelled);
  EXPECT_FALSE(rig.pc.CursorVisible());
}

TEST_F(AskLineTest, TheFieldHoldsNoMoreThan37Characters) {
  rig.Press().Type(std::string(45, 'x')).Enter();
  EXPECT_EQ(Ask("Text to find: ", ""), std::string(37, 'x'));
}

TEST_F(AskLineTest, UpAndDownEndThePromptLikeEnter) {
  rig.Press().Type("up").Extended(scan::Up);
  EXPECT_EQ(Ask("Text to find: ", ""), "up");
  EXPECT_NE(rig.search().promptExitKey, kPromptCancelled);
}

}  // namespace
