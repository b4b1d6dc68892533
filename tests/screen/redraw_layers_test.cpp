// Layers open over the page while a key is awaited: a change of the screen's
// rows runs the page's redraw, then every layer bottom to top; windows saved
// under a layer save the redrawn screen, so that closing them shows it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/screen/screen_rig.h"

namespace {

constexpr std::uint8_t kSingleFrame = 1;

struct Rect {
  std::uint8_t left, top, right, bottom;
};
constexpr Rect kLower{10, 5, 30, 10}, kUpper{20, 8, 40, 12};

class RedrawLayersTest : public ::testing::Test {
 protected:
  RedrawLayersTest() : rig({.adapter = AdapterModel::VgaColour, .initialMode = 3, .rows = 50}) {}

  void FillScreen(char ch) { rig.windows.FillArea(1, 1, 80, rig.t.machine().video.TextRows(), 7, 0, ch); }
  // A window whose inside is ch, as a popup draws it.
  void DrawInside(const Rect& r, char ch) {
    rig.windows.FillArea(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, 15, 1, ch);
  }
  // The next key, with the screen going to 25 rows while it is awaited.
  std::uint8_t KeyAcrossAResize() {
    bool resized = false;
    rig.t.keys.SetRefill([&](ScriptedKeyboard& keys) {
      if (resized) return;
      resized = true;
      rig.t.pc.FitTextRows(25);
      keys.Pause(1).Type("k");
    });
    const std::uint8_t key = rig.keyboard.NextKey();
    EXPECT_TRUE(resized);
    return key;
  }
  // The screen as characters, one string per row of the 25.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (std::uint8_t row = 1; row <= 25; ++row) rows.push_back(rig.t.RowText(row));
    return rows;
  }
  // What the 25 rows must show: the new page, and each open rectangle's inside.
  std::vector<std::string> Expected(const std::vector<std::pair<Rect, char>>& open) {
    std::vector<std::string> rows(25, std::string(80, 'N'));
    for (const auto& [r, ch] : open) {
      for (std::uint8_t row = r.top; row <= r.bottom; ++row) {
        for (std::uint8_t column = r.left; column <= r.right; ++column) {
          const bool frame = row == r.top || row == r.bottom || column == r.left || column == r.right;
          rows[row - 1][column - 1] = frame ? static_cast<char>(rig.t.CharAt(column, row)) : ch;
        }
      }
    }
    return rows;
  }

  ScreenRig rig;
  std::vector<std::string> order;  // which redraws ran, in order
};

TEST_F(RedrawLayersTest, PageThenLayersBottomToTopAndClosedWindowsShowTheRedrawnScreen) {
  const auto base = [&] {
    order.push_back("page");
    FillScreen('N');
  };
  rig.keyboard.OnScreenRowsChanged(base);
  FillScreen('.');
  {
    const OpenLayer lower(rig.keyboard.layers(), [&] {
      order.push_back("lower");
      rig.output.DrawPanel(kLower.left, kLower.top, kLower.right, kLower.bottom, 15, 1, kSingleFrame);
      DrawInside(kLower, 'A');
    });
    rig.windows.OpenWindow(kLower.left, kLower.top, kLower.right, kLower.bottom, 15, 1, kSingleFrame);
    DrawInside(kLower, 'A');
    {
      const OpenLayer upper(rig.keyboard.layers(), [&] {
        order.push_back("upper");
        rig.output.DrawPanel(kUpper.left, kUpper.top, kUpper.right, kUpper.bottom, 15, 1, kSingleFrame);
        DrawInside(kUpper, 'C');
      });
      rig.windows.OpenWindow(kUpper.left, kUpper.top, kUpper.right, kUpper.bottom, 15, 1, kSingleFrame);
      DrawInside(kUpper, 'C');

      EXPECT_EQ(KeyAcrossAResize(), 'k');
      EXPECT_EQ(order, (std::vector<std::string>{"page", "lower", "upper"}));
      EXPECT_EQ(Rows(), Expected({{kLower, 'A'}, {kUpper, 'C'}}));
    }
    rig.windows.CloseWindow();
    EXPECT_EQ(Rows(), Expected({{kLower, 'A'}})) << "the upper window gives back the lower one as drawn again";
  }
  rig.windows.CloseWindow();
  EXPECT_EQ(Rows(), Expected({})) << "the lower window gives back the new page, not the old one";
  EXPECT_EQ(rig.keyboard.layers().size(), 0u);
}

TEST_F(RedrawLayersTest, CursorAndTextColourComeBackUnlessTheTopLayerPlacesTheCursor) {
  rig.keyboard.OnScreenRowsChanged([&] {
    FillScreen('N');
    rig.windows.MoveCursor(1, 1);
    rig.windows.CursorOff();
    rig.t.machine().console.SetTextAttr(0x07);
  });
  rig.windows.MoveCursor(12, 7);
  rig.windows.CursorOn();
  rig.t.machine().console.SetTextAttr(0x1E);
  {
    const OpenLayer layer(rig.keyboard.layers(), [] {});
    KeyAcrossAResize();
    EXPECT_TRUE(rig.t.CursorVisible());
    EXPECT_EQ(rig.t.CursorColumn(), 12);
    EXPECT_EQ(rig.t.CursorRow(), 7);
    EXPECT_EQ(rig.t.machine().console.TextAttr(), 0x1E);
  }

  rig.t.pc.FitTextRows(50);
  rig.keyboard.InitKeyboardUnit();
  const OpenLayer lower(rig.keyboard.layers(), [] {}, [&] { rig.windows.MoveCursor(2, 2); });
  const OpenLayer upper(rig.keyboard.layers(), [] {}, [&] { rig.windows.MoveCursor(3, 25); });
  KeyAcrossAResize();
  EXPECT_EQ(rig.t.CursorColumn(), 3);
  EXPECT_EQ(rig.t.CursorRow(), 25);
}

}  // namespace
