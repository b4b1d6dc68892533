// The screen's geometry has one definition: the viewer's row layout and the
// terminal's frame, included together, agree with the text modes' 80 columns
// of two bytes each.

#include <gtest/gtest.h>

#include "platform/screen_geometry.h"
#include "platform/terminal/terminal_frame.h"
#include "screen/screen_output.h"
#include "viewer/line_layout.h"

namespace {

TEST(ScreenGeometry, ViewerAndTerminalShareOneDefinition) {
  RowCells row;
  TerminalFrame frame;
  EXPECT_EQ(row.chars.size(), 80u);
  EXPECT_EQ(row.attrs.size(), 80u);
  EXPECT_EQ(kRowBytes, 160) << "one row of screen memory";
  EXPECT_EQ(frame.cells.size(), 50u * 160u);
  EXPECT_EQ(ScreenOutput::CellOffset(1, 2), 160u);
  EXPECT_EQ(ScreenOutput::CellOffset(80, 1), 158u);
}

}  // namespace
