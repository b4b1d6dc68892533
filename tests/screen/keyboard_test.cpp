// Key reading and the small keyboard helpers.

#include <gtest/gtest.h>

#include "tests/screen/screen_rig.h"

namespace {

TEST(NextKey, ExtendedKeysGiveTheirScanCodeAndLettersStayPlain) {
  ScreenRig r;
  // Plain H and the Up key both come back as 0x48, so only KeyIsExtended tells them apart. It
  // speaks of the last key read, so it has to be asked before the next NextKey.
  r.t.keys.Extended(scan::F1).Type("H").Extended(scan::Up).Key('x', 0x2D);
  EXPECT_EQ(r.keyboard.NextKey(), 0x3B);
  EXPECT_TRUE(r.keyboard.KeyIsExtended());
  EXPECT_EQ(r.keyboard.NextKey(), 0x48);
  EXPECT_FALSE(r.keyboard.KeyIsExtended());
  EXPECT_EQ(r.keyboard.NextKey(), 0x48);
  EXPECT_TRUE(r.keyboard.KeyIsExtended());
  EXPECT_EQ(r.keyboard.NextKey(), 'x');
  EXPECT_FALSE(r.keyboard.KeyIsExtended());
}

TEST(NextKey, IdlesUntilAKeyIsWaiting) {
  ScreenRig r;
  r.t.keys.Pause(3).Type("a");
  EXPECT_FALSE(r.keyboard.KeyWaiting());  // polling reads nothing
  EXPECT_EQ(r.keyboard.NextKey(), 'a');
  // Pause(3) accounts for all three idle calls, and the single key read shows that NextKey takes
  // no more than the key it returns.
  EXPECT_EQ(r.t.keys.idleCalls(), 3u);
  EXPECT_EQ(r.t.keys.keysRead(), 1u);
}

TEST(NextKey, WaitingPastTheScriptFailsAtOnce) {
  ScreenRig r;
  r.t.keys.Type("a");
  r.keyboard.NextKey();
  // A script that runs dry throws, so a test that reads one key too many ends instead of idling
  // forever.
  EXPECT_THROW(r.keyboard.NextKey(), ScriptExhausted);
}

TEST(PrintableSet, BlankToClosingBraceOnly) {
  const std::pair<std::uint8_t, bool> cases[] = {{31, false}, {32, true},   {'A', true},  {125, true},
                                                 {126, false}, {127, false}, {128, false}, {255, false}};
  for (auto [ch, printable] : cases) EXPECT_EQ(InPrintableSet(ch), printable) << int(ch);
}

TEST(UpperCased, OnlyLettersAToZChange) {
  // The characters next to both letter ranges, the backquote, the braces and @, must stay. The
  // blank after \x81 also ends the hex escape, which would otherwise take in the digit 1.
  EXPECT_EQ(UpperCasedText("abz{AZ@`\x84\x81 1"), "ABZ{AZ@`\x84\x81 1");
  EXPECT_EQ(UpperCasedChar('q'), 'Q');
  EXPECT_EQ(UpperCasedChar('\x82'), '\x82');
  EXPECT_EQ(UpperCasedCode('v'), 'V');  // Ctrl-PgDn's scan code upper-cases too
  EXPECT_EQ(UpperCasedCode(0x84), 0x84);
}

TEST(InitKeyboardUnit, MonoModeAndConsoleSnowCheckFollowTheAdapter) {
  const struct {
    AdapterModel adapter;
    std::uint8_t mode;
    bool mono, checkSnow;
  } cases[] = {{AdapterModel::Mda, 7, true, true},
               {AdapterModel::Cga, 3, false, true},
               {AdapterModel::VgaMono, 7, true, false},
               {AdapterModel::VgaColour, 3, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(TraitsOf(c.adapter).name);
    ScreenRig r({.adapter = c.adapter, .initialMode = c.mode});
    EXPECT_EQ(r.keyState.MonoMode, c.mono);
    EXPECT_EQ(r.t.pc.console().state().checkSnow, c.checkSnow);
    r.keyboard.ShowNormalCursor();
    EXPECT_TRUE(r.t.CursorVisible());
    EXPECT_EQ(r.t.pc.CursorStartLine(), c.mono ? 12 : 6);
    EXPECT_EQ(r.t.pc.CursorEndLine(), c.mono ? 13 : 7);
  }
}

TEST(WriteAtCursor, WritesInTheTextAttributeAndLeavesTheCursorBehind) {
  ScreenRig r;
  r.t.machine().console.SetTextAttr(0x4E);
  r.keyboard.WriteAtCursor(10, 25, "Find:");
  EXPECT_EQ(r.t.RowText(25).substr(9, 5), "Find:");
  EXPECT_EQ(r.t.AttrAt(10, 25), 0x4E);
  // Five characters from column 10 fill columns 10 to 14, which leaves the cursor on 15.
  EXPECT_EQ(r.windows.CursorColumn(), 15);
  EXPECT_EQ(r.windows.CursorRow(), 25);
}

}  // namespace
