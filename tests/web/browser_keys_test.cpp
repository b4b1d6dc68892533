// The browser's key events become the PC's keys through the terminal's own
// table: every key the viewer's key map names, and the keys that are no PC key.

#include "platform/web/browser_keys.h"

#include <gtest/gtest.h>

#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;

struct KeyCase {
  const char* name;       // the case
  const char* key;        // KeyboardEvent.key
  unsigned modifiers;     // Shift 1, Alt 2, Ctrl 4
  std::uint8_t character; // what the BIOS reports
  std::uint8_t scanCode;
};

// Scan codes of the viewer's keys; characters as the PC gives them.
const KeyCase kKeys[] = {
    {"F1", "F1", 0, 0, 0x3B},
    {"F10", "F10", 0, 0, 0x44},
    {"Home", "Home", 0, 0, 0x47},
    {"Up", "ArrowUp", 0, 0, 0x48},
    {"PgUp", "PageUp", 0, 0, 0x49},
    {"Left", "ArrowLeft", 0, 0, 0x4B},
    {"Right", "ArrowRight", 0, 0, 0x4D},
    {"End", "End", 0, 0, 0x4F},
    {"Down", "ArrowDown", 0, 0, 0x50},
    {"PgDn", "PageDown", 0, 0, 0x51},
    {"Ins", "Insert", 0, 0, 0x52},
    {"Del", "Delete", 0, 0, 0x53},
    {"ShiftF1", "F1", 1, 0, 0x54},
    {"ShiftTab", "Tab", 1, 0, 0x0F},
    {"AltC", "c", 2, 0, 0x2E},
    {"CtrlPgDn", "PageDown", 4, 0, 0x76},
    {"CtrlPgUp", "PageUp", 4, 0, 0x84},
    {"Tab", "Tab", 0, 9, 0x0F},
    {"Enter", "Enter", 0, 13, 0x1C},
    {"Esc", "Escape", 0, 27, 0x01},
    {"Backspace", "Backspace", 0, 8, 0x0E},
    {"CapitalH", "H", 1, 'H', 0x23},
    {"Blank", " ", 0, ' ', 0x39},
    {"Plus", "+", 1, '+', 0x0D},
    {"CtrlS", "s", 4, 0x13, 0x1F},
    {"CtrlL", "l", 4, 0x0C, 0x26},
    {"AltF1", "F1", 2, 0, 0x68},
    {"CtrlF10", "F10", 4, 0, 0x67},
    {"ShiftF3", "F3", 1, 0, 0x56},
};

class BrowserKeysTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(BrowserKeysTest, GivesThePcKey) {
  const KeyCase& c = GetParam();
  const std::optional<BiosKey> key = BiosKeyOfBrowserKey(c.key, c.modifiers);
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(key->character, c.character);
  EXPECT_EQ(key->scanCode, c.scanCode);
}

INSTANTIATE_TEST_SUITE_P(Keys, BrowserKeysTest, ::testing::ValuesIn(kKeys),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BrowserKeys, KeysThePcHasNotAreLeftToTheBrowser) {
  for (const char* key : {"Shift", "Control", "Alt", "Meta", "Dead", "CapsLock", "\xc3\xa9", "Unidentified", ""}) {
    EXPECT_FALSE(BiosKeyOfBrowserKey(key, 0).has_value()) << key;
  }
}

TEST(BrowserKeys, CopyFindPrintZoomAndReloadStayTheBrowsers) {
  const std::pair<const char*, unsigned> kept[] = {{"c", kBrowserCtrl}, {"C", kBrowserCtrl | kBrowserShift},
                                                   {"f", kBrowserCtrl}, {"a", kBrowserCtrl},
                                                   {"p", kBrowserCtrl}, {"+", kBrowserCtrl},
                                                   {"0", kBrowserCtrl}, {"F5", 0}, {"F11", 0}, {"F12", 0}};
  for (const auto& [key, modifiers] : kept) EXPECT_FALSE(BiosKeyOfBrowserKey(key, modifiers).has_value()) << key;
  // The same keys otherwise are the viewer's: c and C typed, Alt-F, Shift-F5.
  const std::optional<BiosKey> typed = BiosKeyOfBrowserKey("c", 0);
  const std::optional<BiosKey> altF = BiosKeyOfBrowserKey("f", kBrowserAlt);
  const std::optional<BiosKey> shiftF5 = BiosKeyOfBrowserKey("F5", kBrowserShift);
  ASSERT_TRUE(typed && altF && shiftF5);
  EXPECT_EQ(typed->character, 'c');
  EXPECT_EQ(altF->scanCode, 0x21);
  EXPECT_EQ(shiftF5->scanCode, 0x58) << "Shift-F5, whose scan code reads as X";
}

}  // namespace
