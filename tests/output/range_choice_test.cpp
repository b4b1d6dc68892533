// The range prompt and the marked block through the main loop: the default
// letter, the four ranges, the document without sections, the no-block
// message, the block-only documents with their limit, the block on the page.

#include <gtest/gtest.h>

#include <string>

#include "output/range_choice.h"
#include "tests/output/output_rig.h"

namespace {

const std::string kTwoEmptyLines = "\r\n\r\n";
const std::string kNoBlock = "  No text has been marked.  Press \"B\" to mark a block.  Press any key.  ";

TEST(RangePrompt, ShowsTheQuestionWithTheDefaultUnderTheCursor) {
  OutputRig rig(Numbered(100));
  rig.Start();
  rig.Press().Type("t");
  EXPECT_FALSE(rig.HandleKeys());
  const std::string expected = std::string(kRangePrompt) + "S ";
  EXPECT_EQ(rig.pc.RowText(rig.BottomRow()), expected + std::string(80 - expected.size(), ' '));
  EXPECT_EQ(rig.pc.CursorColumn(), expected.size() - 1);
  EXPECT_TRUE(rig.pc.CursorVisible());
  EXPECT_EQ(rig.pc.AttrAt(80, rig.BottomRow()), rig.viewer.run().colours.message);
}

TEST(RangePrompt, WithMarkingTheDefaultIsM) {
  OutputRig rig(Numbered(100));
  rig.Start();
  rig.Press().Type("bt");
  EXPECT_FALSE(rig.HandleKeys());
  EXPECT_EQ(rig.pc.RowText(rig.BottomRow()).substr(kRangePrompt.size(), 2), "M ");
}

TEST(RangePrompt, EnterWithoutSectionsIsTheWholeDocument) {
  OutputRig rig(Numbered(30));
  rig.Start();
  rig.Press().Type("t").Enter().Type("ALL.TXT").Enter();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.File("C:\\ALL.TXT"), kTwoEmptyLines + NumberedFileText(1, 30));
}

TEST(RangePrompt, SBeforeTheFirstSectionIsTheFirstSection) {
  OutputRig rig(Numbered(100), {.sections = {30, 60}});
  rig.Start();
  rig.Press().Type("ts").Type("S.TXT").Enter();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.File("C:\\S.TXT"), kTwoEmptyLines + NumberedFileText(30, 59));
}

TEST(RangePrompt, TheLastSectionRunsToTheEnd) {
  OutputRig rig(Numbered(100), {.sections = {30, 60}});
  rig.Start();
  rig.MoveTo(80);
  rig.Press().Type("ts").Type("S.TXT").Enter();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.File("C:\\S.TXT"), kTwoEmptyLines + NumberedFileText(60, 100));
}

TEST(RangePrompt, OtherKeysAreIgnored) {
  OutputRig rig(Numbered(30));
  rig.Start();
  rig.Press().Type("t").Type("x1").Extended(0x11).Type("c").Type("C.TXT").Enter();  // Alt-W is extended
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.File("C:\\C.TXT"), kTwoEmptyLines + NumberedFileText(1, 23));
}

TEST(RangePrompt, MWithoutABlockShowsTheMessageAndCancels) {
  OutputRig rig(Numbered(30));
  rig.Start();
  const std::vector<std::string> before = rig.pc.dos.Names();
  rig.Press().Type("tm");
  EXPECT_FALSE(rig.HandleKeys());
  EXPECT_EQ(rig.pc.RowText(rig.BottomRow()).substr(0, kNoBlock.size()), kNoBlock);
  rig.Press().Key(' ', 0x39);
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.pc.dos.Names(), before);  // no file touched
  EXPECT_EQ(rig.pc.keys.KeysLeft(), 0u);
}

TEST(RangePrompt, EnterWithMarkingIsTheBlock) {
  OutputRig rig(Numbered(100));
  rig.Start();
  rig.Press().Type("b").Extended(0x51).Type("t").Enter().Type("B.TXT").Enter();  // B at 23, PgDn: 23..45
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.File("C:\\B.TXT"), kTwoEmptyLines + NumberedFileText(23, 45));
}

TEST(BlockOnly, NoPromptAndWithoutBlockTheMessage) {
  OutputRig rig(Numbered(100), {.outputLevel = 3});
  rig.Start();
  rig.Press().Type("t");
  EXPECT_FALSE(rig.HandleKeys());
  EXPECT_EQ(rig.pc.RowText(rig.BottomRow()).substr(0, kNoBlock.size()), kNoBlock);
}

struct LimitCase {
  const char* name;
  std::uint8_t key;  // the move after B, a scan code
  std::uint16_t top;  // topLine before B (the page's last line is top + 22)
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class BlockLimitTen : public testing::TestWithParam<LimitCase> {};

// B on the page whose last line is 40, then one page down or up: the block
// is 40..49 either way, counted down from its first line.
TEST_P(BlockLimitTen, BlockOfTenLinesFromLine40) {
  OutputRig rig(Numbered(200), {.outputLevel = 3, .blockLimit = 10});
  rig.Start();
  rig.MoveTo(GetParam().top);
  rig.Press().Type("b").Extended(GetParam().key).Type("t").Type("B.TXT").Enter();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.view().blockFirst, 40);
  EXPECT_EQ(rig.view().blockLast, 49);
  EXPECT_EQ(rig.File("C:\\B.TXT"), kTwoEmptyLines + NumberedFileText(40, 49));
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockLimitTen,
                         testing::Values(LimitCase{"PageDown", 0x51, 18}, LimitCase{"PageUp", 0x49, 18}),
                         [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

TEST(BlockOnly, ALimitOfZeroLetsNoTextOut) {
  OutputRig rig(Numbered(100), {.outputLevel = 3, .blockLimit = 0});
  rig.Start();
  rig.Press().Type("b").Extended(0x51).Type("t");
  EXPECT_FALSE(rig.HandleKeys());
  EXPECT_EQ(rig.pc.RowText(rig.BottomRow()).substr(0, kNoBlock.size()), kNoBlock);
}

TEST(BlockOnly, ALimitOfZeroPrintsNothing) {
  OutputRig rig(Numbered(100), {.outputLevel = 3, .blockLimit = 0});
  rig.Start();
  rig.Press().Type("b").Type("pe");
  EXPECT_FALSE(rig.HandleKeys());
  EXPECT_EQ(rig.pc.RowText(rig.BottomRow()).substr(0, kNoBlock.size()), kNoBlock);
  EXPECT_EQ(rig.pc.printer.Text(), "");
}

TEST(Block, AfterAnOutputCommandTheBlockStaysPut) {
  OutputRig rig(Numbered(200));
  rig.Start();
  rig.Press().Type("b").Extended(0x51).Type("t").Esc();  // the range prompt alone stops the following
  rig.Press().Extended(0x51).Extended(0x51);
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.view().blockFirst, 23);
  EXPECT_EQ(rig.view().blockLast, 45);
  // B ends marking; B again starts a new block at the bottom line.
  rig.Press().Type("b").Type("b");
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_TRUE(rig.view().marking);
  EXPECT_EQ(rig.view().blockFirst, 89);
  EXPECT_EQ(rig.view().blockLast, 89);
}

TEST(Block, ThePageShowsTheBlockInItsColour) {
  OutputRig rig(Numbered(200));
  rig.Start();
  rig.Press().Type("b").Extended(0x50).Extended(0x50);  // B at 23, two lines down: 23..25
  EXPECT_TRUE(rig.HandleKeys());
  const CellAttr block = rig.viewer.run().colours.block;
  const CellAttr text = rig.viewer.run().colours.text;
  // topLine 3: line 23 on row 22, line 25 on row 24; line 22 on row 21 is outside.
  EXPECT_EQ(rig.pc.AttrAt(1, 22), block);
  EXPECT_EQ(rig.pc.AttrAt(1, 24), block);
  EXPECT_EQ(rig.pc.AttrAt(1, 21), text);
  rig.Press().Type("b");
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.pc.AttrAt(1, 22), text);
}

TEST(Block, TheBookmarkJumpDoesNotMoveTheBlock) {
  OutputRig rig(Numbered(200));
  rig.Start();
  rig.Press().Type("s").Type("b").Extended(0x51).Key(0x13, 0x1F);  // bookmark at the top, B, PgDn, Ctrl-S
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.view().topLine, 1);
  EXPECT_EQ(rig.view().blockFirst, 23);
  EXPECT_EQ(rig.view().blockLast, 45);
  rig.Press().Extended(0x50);  // Down: the block follows the bottom line again
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.view().blockFirst, 23);
  EXPECT_EQ(rig.view().blockLast, 24);
}

TEST(Block, BWorksAtEveryOutputLevel) {
  OutputRig rig(Numbered(100), {.outputLevel = 0});
  rig.Start();
  rig.Press().Type("B");
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_TRUE(rig.view().marking);
  EXPECT_EQ(rig.view().blockAnchor, 23);
}

}  // namespace
