// The page's pointer as the PC's mouse: the cell under a point of the screen
// element, wheel notches as steps, and the event's way through the key queue.

#include "platform/web/page_pointer.h"

#include <gtest/gtest.h>

#include "platform/web/page_settings.h"

namespace {

TEST(PagePointer, TheCellUnderAPointSplitsTheBoxIn80ColumnsAndTheRowsShown) {
  // A box of 800 by 400 pixels: columns of 10, 25 rows of 16 or 50 of 8.
  struct Case {
    ScreenPoint point;
    int rows;
    std::optional<ScreenCell> cell;
  };
  const Case cases[] = {
      {{0, 0}, 25, ScreenCell{1, 1}},          // the top left corner
      {{9.99, 15.99}, 25, ScreenCell{1, 1}},   // still the first cell
      {{10, 16}, 25, ScreenCell{2, 2}},        // the next one
      {{795, 395}, 25, ScreenCell{80, 25}},    // the last cell
      {{415, 8}, 25, ScreenCell{42, 1}},       // the title row
      {{415, 392}, 25, ScreenCell{42, 25}},    // the status row
      {{415, 392}, 50, ScreenCell{42, 50}},    // the same box with 50 rows: half as high each
      {{415, 200}, 50, ScreenCell{42, 26}},
      {{-0.5, 8}, 25, std::nullopt},           // left of the screen
      {{800, 8}, 25, std::nullopt},            // right of it
      {{415, 400}, 25, std::nullopt},          // below it
      {{415, -1}, 25, std::nullopt},           // above it
  };
  for (const Case& c : cases) {
    const ScreenBox box{800, 400, c.rows};
    EXPECT_EQ(CellUnderPoint(c.point, box), c.cell) << c.point.x << "," << c.point.y << " rows " << c.rows;
  }
  EXPECT_EQ(CellUnderPoint({1, 1}, {0, 0, 25}), std::nullopt) << "a screen not laid out yet";
}

TEST(PagePointer, OneStepPerNotchHoweverTheBrowserCountsIt) {
  struct Case {
    double delta;
    WheelUnit unit;
    int steps;
  };
  const Case cases[] = {
      {100, WheelUnit::kPixel, 1},  {-100, WheelUnit::kPixel, -1}, {53, WheelUnit::kPixel, 1},
      {120, WheelUnit::kPixel, 1},  {200, WheelUnit::kPixel, 2},   {-300, WheelUnit::kPixel, -3},
      {3, WheelUnit::kLine, 1},     {-3, WheelUnit::kLine, -1},    {1, WheelUnit::kLine, 1},
      {9, WheelUnit::kLine, 3},     {1, WheelUnit::kPage, 1},      {-2, WheelUnit::kPage, -2},
      {0, WheelUnit::kPixel, 0},    {0, WheelUnit::kLine, 0},
  };
  for (const Case& c : cases) {
    WheelNotches notches;
    EXPECT_EQ(notches.Steps(c.delta, c.unit), c.steps) << c.delta << " unit " << static_cast<int>(c.unit);
  }
}

TEST(PagePointer, ATouchpadsSmallDeltasAddUpToAStepAndATurnBackStartsAgain) {
  WheelNotches notches;
  int steps = 0;
  for (int i = 0; i < 9; ++i) steps += notches.Steps(10, WheelUnit::kPixel);
  EXPECT_EQ(steps, 0) << "90 pixels are not yet a notch";
  EXPECT_EQ(notches.Steps(10, WheelUnit::kPixel), 1);
  EXPECT_EQ(notches.Steps(30, WheelUnit::kPixel), 0);
  // The 30 pixels down count for nothing once the reader turns back up.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(notches.Steps(-30, WheelUnit::kPixel), 0);
  EXPECT_EQ(notches.Steps(-10, WheelUnit::kPixel), -1);
}

TEST(PagePointer, AnEventComesBackFromTheQueueAsItWentWithTheReadersLines) {
  const ScreenCell cells[] = {{1, 1}, {80, 50}, {42, 25}};
  for (const ScreenCell& cell : cells) {
    const MouseEvent click = UnpackMouse(PackMouse(MouseAction::kClick, cell), 5);
    EXPECT_EQ(click.action, MouseAction::kClick);
    EXPECT_EQ(click.column, cell.column);
    EXPECT_EQ(click.row, cell.row);
    EXPECT_EQ(click.lines, 0) << "a click moves no lines";
    for (MouseAction wheel : {MouseAction::kWheelUp, MouseAction::kWheelDown}) {
      const MouseEvent step = UnpackMouse(PackMouse(wheel, cell), 5);
      EXPECT_EQ(step.action, wheel);
      EXPECT_EQ(step.column, cell.column);
      EXPECT_EQ(step.row, cell.row);
      EXPECT_EQ(step.lines, 5);
    }
  }
  EXPECT_EQ(UnpackMouse(0x7F, 3).action, MouseAction::kNone) << "no action the PC's mouse knows";
}

TEST(PageSettings, MouseLinesAreTheLinesPerWheelStepFrom1To10) {
  EXPECT_EQ(ReadPageSettings("").settings.wheelLines, 3);
  EXPECT_EQ(ReadPageSettings("?mouse_lines=5").settings.wheelLines, 5);
  EXPECT_EQ(ReadPageSettings("?colour=2&mouse_lines=1").settings.wheelLines, 1);
  EXPECT_EQ(ReadPageSettings("?mouse_lines=10").settings.wheelLines, 10);
  EXPECT_TRUE(ReadPageSettings("?mouse_lines=10").error.empty());
  EXPECT_EQ(ReadPageSettings("?mouse_lines=").settings.wheelLines, 3) << "empty, as the variable empty: unset";
  EXPECT_TRUE(ReadPageSettings("?mouse_lines=").error.empty());
  for (const char* wrong : {"?mouse_lines=0", "?mouse_lines=11", "?mouse_lines=x", "?mouse_lines=-2", "?mouse_lines=3x"}) {
    EXPECT_NE(ReadPageSettings(wrong).error.find("is not a number of lines from 1 to 10"), std::string::npos) << wrong;
  }
}

}  // namespace
