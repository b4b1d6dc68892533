// A screen resized while something is open over the page: the menu, a prompt,
// a question or a box is drawn again at the new height as it was, keys still
// go to it, and what is under a box is the page at the new height. The
// oracle is the same keys typed on a screen that had the new height from the
// start: every cell, every attribute and the cursor must match.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/menu_fixture.h"

namespace {

using Keys = std::function<void(ScriptedKeyboard&)>;

struct ResizeCase {
  const char* name;
  bool menu;             // the document opens on a menu (else a plain one without)
  Keys before;           // keys typed at 50 rows
  Keys after;            // keys typed once the screen has 25 rows
  std::string mustShow;  // text the screen shows at the end, from the feature's own words
};

void PrintTo(const ResizeCase& c, std::ostream* os) { *os << c.name; }

TestDocument DocumentFor(const ResizeCase& c) {
  if (c.menu) {
    TestDocument doc = MenuDocument(6);
    doc.header().outputLevel = 2;  // sending to a file is allowed
    return doc;
  }
  std::vector<std::string> lines = NumberedLines(300);
  lines[2] = "[X:THREE] run three";  // program lines at 3, 10 and 20
  lines[9] = "[X:TEN] run ten";
  lines[19] = "[X:TWENTY] run twenty";
  TestDocument doc(lines);
  doc.header().infoCount = 2;
  doc.header().infoLine[1] = PString<58>("About these lines");
  doc.header().infoLine[2] = PString<58>("Numbered one by one");
  return doc;
}

PcConfig Rows(std::uint8_t rows) { return {.adapter = AdapterModel::VgaColour, .initialMode = 3, .rows = rows}; }

// Runs the viewer until it waits for a key that the script does not have.
void RunUntilWaiting(ViewerRig& rig) {
  try {
    rig.Start();
    while (rig.viewer.mainLoop().HandleKey()) {
    }
    FAIL() << "the viewer quit";
  } catch (const ScriptExhausted&) {
  }
}

std::string ScreenText(const ScreenShot& shot) {
  std::string text;
  for (const std::string& row : shot.rows) text += row + "\n";
  return text;
}

class ResizeWhileOpen : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeWhileOpen, ShowsWhatTheNewHeightShowsAndKeysStillGoThere) {
  const ResizeCase& c = GetParam();
  const TestDocument doc = DocumentFor(c);

  ViewerRig resized(doc, Rows(50));
  c.before(resized.Press());
  bool done = false;
  resized.Press().SetRefill([&](ScriptedKeyboard& keys) {
    if (done) return;
    done = true;
    ASSERT_TRUE(resized.pc.pc.FitTextRows(25));
    keys.Pause(1);  // the wait goes on past the resize, as a person's would
    c.after(keys);
  });
  RunUntilWaiting(resized);
  ASSERT_TRUE(done) << "the viewer never waited at 50 rows";
  ASSERT_EQ(resized.run().screenRows, 25);

  ViewerRig direct(doc, Rows(25));
  c.before(direct.Press());
  c.after(direct.Press());
  RunUntilWaiting(direct);

  const ScreenShot got = Shot(resized), want = Shot(direct);
  EXPECT_EQ(ScreenText(got), ScreenText(want));
  EXPECT_EQ(got.attrs, want.attrs);
  EXPECT_EQ(got.cursorVisible, want.cursorVisible);
  EXPECT_EQ(got.cursorColumn, want.cursorColumn);
  EXPECT_EQ(got.cursorRow, want.cursorRow);
  EXPECT_NE(ScreenText(got).find(c.mustShow), std::string::npos) << ScreenText(got);
}

const Keys kNone = [](ScriptedKeyboard&) {};

INSTANTIATE_TEST_SUITE_P(
    Layers, ResizeWhileOpen,
    ::testing::Values(
        // The menu keeps its highlight; Enter then opens that entry's section (line 7).
        ResizeCase{"MenuKeepsItsHighlight", true, [](ScriptedKeyboard& k) { k.Extended(scan::Down); }, kNone,
                   EntryName(2)},
        ResizeCase{"MenuEnterOpensTheHighlightedEntry", true, [](ScriptedKeyboard& k) { k.Extended(scan::Down); },
                   [](ScriptedKeyboard& k) { k.Enter(); }, "Line 7"},
        ResizeCase{"MenuQuitBox", true, [](ScriptedKeyboard& k) { k.Esc(); }, kNone, "Quit ? (Y/N)"},
        ResizeCase{"MenuQuitBoxAnsweredNo", true, [](ScriptedKeyboard& k) { k.Esc(); },
                   [](ScriptedKeyboard& k) { k.Type("n"); }, EntryName(1)},
        // The find prompt keeps the text typed and the cursor after it; the find then goes on.
        ResizeCase{"FindPromptKeepsTheText", false, [](ScriptedKeyboard& k) { k.Type("fLine 2"); }, kNone,
                   " Text to find: Line 2"},
        ResizeCase{"FindPromptCursorInsideTheText", false,
                   [](ScriptedKeyboard& k) { k.Type("fLine 2").Extended(scan::Left).Extended(scan::Left); },
                   [](ScriptedKeyboard& k) { k.Type("x"); }, " Text to find: Linex 2"},
        ResizeCase{"FindFinishesAfterTheResize", false, [](ScriptedKeyboard& k) { k.Type("fLine 2"); },
                   [](ScriptedKeyboard& k) { k.Type("40").Enter().Enter(); }, "Line 240"},
        ResizeCase{"FindRangeQuestion", true, [](ScriptedKeyboard& k) { k.Enter().Type("fLine 9").Enter(); }, kNone,
                   "<G>lobal or <L>ocal search? "},
        ResizeCase{"QuitPrompt", false, [](ScriptedKeyboard& k) { k.Esc(); }, kNone, "Quit? (Y/N) Y"},
        ResizeCase{"OutputRangeQuestion", true, [](ScriptedKeyboard& k) { k.Enter().Type("t"); }, kNone,
                   "s<C>reen, or <M>arked text? (or Esc) "},
        ResizeCase{"FileNamePrompt", true, [](ScriptedKeyboard& k) { k.Enter().Type("twout"); },
                   [](ScriptedKeyboard& k) { k.Type(".txt"); }, " Filename to send to: out.txt"},
        // The program list keeps its prompt and the line highlighted.
        ResizeCase{"ProgramList", false, [](ScriptedKeyboard& k) { k.Type("x").Extended(scan::Down); }, kNone,
                   " Select program to execute with arrow keys"},
        // The notice of a program that could not run fills the new screen.
        ResizeCase{"ProgramNotFound", false, [](ScriptedKeyboard& k) { k.Type("x").Enter(); }, kNone,
                   "THREE not found.  Press any key."},
        // The box stays; closed, it shows the page as the new height draws it.
        ResizeCase{"InfoBox", false, [](ScriptedKeyboard& k) { k.Type("i"); }, kNone, "About these lines"},
        ResizeCase{"InfoBoxClosed", false, [](ScriptedKeyboard& k) { k.Type("i"); },
                   [](ScriptedKeyboard& k) { k.Type("x"); }, "Line 23"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
