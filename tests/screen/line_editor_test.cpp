// The one-line editor and the prompt in front of it.

#include <gtest/gtest.h>

#include <vector>

#include "tests/screen/screen_rig.h"

namespace {

// One scripted key or a run of plain characters.
struct Step {
  Step(const char* plain) : text(plain) {}  // NOLINT: plain text reads best in the table
  Step(std::string plain) : text(std::move(plain)) {}  // NOLINT
  // Script looks at the extended flag first, so the text of such a step stays empty and is not
  // typed.
  static Step Ext(std::uint8_t scanCode) {
    Step s("");
    s.extended = true;
    s.scanCode = scanCode;
    return s;
  }
  std::string text;
  bool extended = false;
  std::uint8_t scanCode = 0;
};

// The table of cases copies these steps while it is being initialised, so they must be defined
// above it in the same file. Objects with string members that live in another file might not be
// built yet at that moment.
const Step kHome = Step::Ext(scan::Home), kEnd = Step::Ext(scan::End), kLeft = Step::Ext(scan::Left),
           kRight = Step::Ext(scan::Right), kDel = Step::Ext(scan::Del), kIns = Step::Ext(scan::Ins),
           kUp = Step::Ext(scan::Up), kDown = Step::Ext(scan::Down), kF1 = Step::Ext(scan::F1),
           kPgDn = Step::Ext(scan::PgDn);
// These three go in as the plain characters 13, 27 and 8, which is why an edit ended by Enter or
// Esc expects an exit key that is not extended.
const Step kEnter("\r"), kEsc("\x1B"), kBackspace("\b");

void Script(ScriptedKeyboard& keys, const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    if (s.extended) keys.Extended(s.scanCode);
    else keys.Type(s.text);
  }
}

constexpr std::uint8_t kCol = 10, kRow = 5;

struct EditCase {
  const char* name;
  const char* initial;
  std::uint16_t maxLen;
  bool insertMode;            // InsertMode before the edit
  std::vector<Step> keys;
  const char* result;
  std::uint8_t exitKey;
  // An exit code alone is ambiguous, since 0x48 is Up when extended and the letter H when not.
  bool exitExtended;
  bool insertModeAfter;
  // In a full field the cursor stops at maxLen - 1, for there is no cell behind the last one.
  // After Esc it stands at maxLen, just past the field, and a field of width 0 gives -1.
  int cursorOffset;           // cursor column - kCol at the end
};

// Only a printable first key replaces the text; any other first key, even F1 or Backspace, keeps
// it with the cursor behind it. Overwriting stays within the field: from Home in "abcde", v, w, x
// and y fill the first four cells, then z, 1 and 2 each land on the fifth, which leaves "vwxy2".
const EditCase kEditCases[] = {
    {"first printable key replaces", "abc", 10, true, {"x", kEnter}, "x", 13, false, true, 1},
    {"End then type appends", "abc", 10, true, {kEnd, "x", kEnter}, "abcx", 13, false, true, 4},
    {"Home then type inserts", "abc", 10, true, {kHome, "x", kEnter}, "xabc", 13, false, true, 1},
    {"Home then type overwrites", "abc", 10, false, {kHome, "x", kEnter}, "xbc", 13, false, false, 1},
    {"function key first keeps the text", "abc", 10, true, {kF1, kPgDn, "x", kEnter}, "abcx", 13, false, true, 4},
    {"insert into a full field is ignored", "abcde", 5, true, {kLeft, "xy", kEnter}, "abcde", 13, false, true, 4},
    {"overwrite stops on the last cell", "abcde", 5, false, {kHome, "vwxyz12", kEnter}, "vwxy2", 13, false, false, 4},
    {"insert at the last cell keeps the cursor", "abc", 4, true, {kEnd, "d", kEnter}, "abcd", 13, false, true, 3},
    {"Right stops at the end of the text", "ab", 10, true, {kHome, kRight, kRight, kRight, kRight, "x", kEnter},
     "abx", 13, false, true, 3},
    {"Right stops at the last cell", "abc", 3, false, {kHome, kRight, kRight, kRight, kRight, "x", kEnter}, "abx", 13,
     false, false, 2},
    {"Left stops at the first cell", "abc", 10, true, {kHome, kLeft, kLeft, "x", kEnter}, "xabc", 13, false, true, 1},
    {"End of a full field stands on the last cell", "abcde", 5, false, {kHome, kEnd, "x", kEnter}, "abcdx", 13, false,
     false, 4},
    {"Esc restores the initial text", "abc", 10, true, {kEnd, "xyz", kEsc}, "abc", 27, false, true, 10},
    {"Esc as first key", "abc", 10, true, {kEsc}, "abc", 27, false, true, 10},
    {"tilde and high characters cannot be typed", "", 10, true, {"a~}\x7F\xB0", kEnter}, "a}", 13, false, true, 2},
    {"Up ends the edit", "abc", 10, true, {kEnd, "d", kUp}, "abcd", 0x48, true, true, 4},
    {"Down ends the edit", "abc", 10, true, {kHome, kDown}, "abc", 0x50, true, true, 0},
    {"Backspace at the end", "abc", 10, true, {kBackspace, kEnter}, "ab", 13, false, true, 2},
    {"Backspace in the middle", "abc", 10, true, {kLeft, kBackspace, kEnter}, "ac", 13, false, true, 1},
    {"Backspace at the start does nothing", "abc", 10, true, {kHome, kBackspace, kEnter}, "abc", 13, false, true, 0},
    {"Del under the cursor", "abc", 10, true, {kHome, kDel, kEnter}, "bc", 13, false, true, 0},
    {"Del past the end does nothing", "abc", 10, true, {kDel, kEnter}, "abc", 13, false, true, 3},
    {"Ins switches to overwrite", "abc", 10, true, {kIns, kHome, "x", kEnter}, "xbc", 13, false, false, 1},
    {"Ins switches back to insert", "abc", 10, false, {kIns, kHome, "x", kEnter}, "xabc", 13, false, true, 1},
    {"other control characters are ignored", "abc", 10, true, {kEnd, "\t\x01", kEnter}, "abc", 13, false, true, 3},
    {"empty text, Enter", "", 10, true, {kEnter}, "", 13, false, true, 0},
    {"a field of width 0 takes nothing", "", 0, true, {"ab", kEnd, kLeft, kBackspace, kEnter}, "", 13, false, true, -1},
};

TEST(EditLine, KeysGiveTextExitKeyAndMode) {
  for (const EditCase& c : kEditCases) {
    SCOPED_TRACE(c.name);
    ScreenRig r;
    // EditLine takes its mode from this shared state and leaves a switch by Ins in it, so each
    // case sets it on a fresh rig and checks it again afterwards.
    r.keyState.InsertMode = c.insertMode;
    Script(r.t.keys, c.keys);
    std::uint8_t exitKey = 0;
    const String255 result = r.keyboard.EditLine(kCol, kRow, c.maxLen, c.initial, exitKey);
    EXPECT_EQ(result.view(), c.result);
    EXPECT_EQ(exitKey, c.exitKey);
    EXPECT_EQ(r.keyboard.KeyIsExtended(), c.exitExtended);
    EXPECT_EQ(r.keyState.InsertMode, c.insertModeAfter);
    EXPECT_EQ(r.windows.CursorColumn() - kCol, c.cursorOffset);
    EXPECT_EQ(r.windows.CursorRow(), kRow);
    // The field shows the result and nothing of what was taken out.
    const std::string shown = std::string(kCol - 1, ' ') + c.result;
    // Row text begins at column 1, so nine blanks stand before a field at column 10. With an empty
    // result find_last_not_of gives npos, npos + 1 wraps to 0, and the expected row is empty, just
    // as the trimmed row is.
    EXPECT_EQ(r.t.RowTrimmed(kRow), shown.substr(0, shown.find_last_not_of(' ') + 1));
    // With no key left, the exit key was the last one scripted, so the edit did not end early on
    // an earlier key.
    EXPECT_EQ(r.t.keys.KeysLeft(), 0u);
    EXPECT_TRUE(r.t.CursorVisible());
  }
}

// The editor's keys are read as typed text, every other key as keys: a
// terminal's meta character is a letter in the field and Alt with it elsewhere.
TEST(EditLine, ReadsItsKeysAsTypedTextAndOnlyThose) {
  ScreenRig rig;
  rig.t.keys.Type("a").Type("xy\r").Type("b");
  rig.keyboard.NextKey();
  std::uint8_t exitKey = 0;
  rig.keyboard.EditLine(kCol, kRow, 10, "", exitKey);
  rig.keyboard.NextKey();
  // One entry per key read: a outside the editor, then x, y and Enter inside it, then b outside
  // again. The last false shows that the typing state is taken back when EditLine returns.
  EXPECT_EQ(rig.t.keys.typingAtEachRead(), (std::vector<bool>{false, true, true, true, false}));
}

TEST(EditLine, TheMouseIsNoKeyOfTheEditor) {
  // A click or a wheel step before the first key: typing still replaces the
  // initial text, and nothing of the field changes meanwhile.
  ScreenRig r;
  // The second click points at the first cell while the cursor is behind x. If it moved the
  // cursor, y would not end up after x.
  r.t.keys.Click(kCol + 1, kRow).WheelDown().Type("x").Click(kCol, kRow).Type("y");
  r.t.keys.Enter();
  std::uint8_t exitKey = 0;
  EXPECT_EQ(r.keyboard.EditLine(kCol, kRow, 10, "abc", exitKey).view(), "xy");
  EXPECT_EQ(exitKey, 13);
}

TEST(EditLine, InsertModeCarriesOverToTheNextEdit) {
  ScreenRig r;
  std::uint8_t exitKey = 0;
  // Both edits are scripted at once: the first takes Ins and Enter, the second the rest. The rig
  // starts in insert mode, so one Ins leaves overwrite on and x replaces a.
  Script(r.t.keys, {kIns, kEnter, kHome, "x", kEnter});
  r.keyboard.EditLine(kCol, kRow, 10, "abc", exitKey);
  EXPECT_EQ(r.keyboard.EditLine(kCol, kRow, 10, "abc", exitKey).view(), "xbc");
}

TEST(EditLine, TextInTheFieldIsWrittenInTheTextAttribute) {
  ScreenRig r;
  r.t.machine().console.SetTextAttr(0x1F);
  Script(r.t.keys, {kEnd, "d", kEnter});
  std::uint8_t exitKey = 0;
  r.keyboard.EditLine(kCol, kRow, 10, "abc", exitKey);
  EXPECT_EQ(r.t.AttrAt(kCol, kRow), 0x1F);
  // This cell holds the typed d, while the first cell holds initial text, so both ways into the
  // field are checked.
  EXPECT_EQ(r.t.AttrAt(kCol + 3, kRow), 0x1F);
}

// A keyboard that looks at the screen when the first key is taken.
class PeekingKeyboard : public ScriptedKeyboard {
 public:
  explicit PeekingKeyboard(TestPc& t) : t_(t) {}
  BiosKey ReadKey() override {
    // Zero means that the screen has not been looked at yet. This works as long as the field's
    // attribute is not 0 itself; otherwise every later key would look again.
    if (fieldAttr == 0) {
      // "Find: " takes six columns, so the field starts at kCol + 6 and this is its third cell.
      fieldAttr = t_.AttrAt(kCol + 8, kRow);
      promptAttr = t_.AttrAt(kCol, kRow);
    }
    return ScriptedKeyboard::ReadKey();
  }
  std::uint8_t fieldAttr = 0, promptAttr = 0;

 private:
  TestPc& t_;
};

TEST(PromptLine, FieldIsColouredWhileEditingAndTakesThePromptColourAfter) {
  for (auto [adapter, mode, fieldAttr] :
       {std::tuple{AdapterModel::VgaColour, 3, 0x1F}, std::tuple{AdapterModel::Mda, 7, 0x70}}) {
    SCOPED_TRACE(TraitsOf(adapter).name);
    TestPc t({.adapter = adapter, .initialMode = static_cast<std::uint8_t>(mode)});
    PeekingKeyboard keys(t);
    Machine base = t.machine();
    // Only the keyboard is replaced. The other parts come from the machine of t, so t still shows
    // the screen that this keyboard writes to.
    Machine m{base.video, base.equipment, base.memory, base.ports, keys, base.console, base.heap, base.process,
              base.files, base.dos};
    ScreenOutputState os;
    ScreenOutput output(m, os);
    output.InitScreenOutput();
    WindowStackState ws;
    WindowStack windows(m, output, ws);
    windows.InitWindows();
    KeyboardState ks;
    Keyboard keyboard(m, output, windows, ks);
    keyboard.InitKeyboardUnit();

    m.console.SetTextAttr(0xC2);  // blink bit and red background: the prompt keeps the background only
    // The a replaces "old" because it is the first key, and Backspace takes out the b again.
    keys.Type("ab").Backspace().Enter();
    String255 text("old");
    std::uint8_t exitKey = 0;
    keyboard.PromptLine(kCol, kRow, 10, "Find: ", text, exitKey);

    EXPECT_EQ(text.view(), "a");
    EXPECT_EQ(exitKey, 13);
    // From 0xC2 the prompt keeps the background bits, 0xC2 & 0x70 = 0x40, and adds foreground 15,
    // which makes 0x4F.
    EXPECT_EQ(keys.promptAttr, 0x4F);
    EXPECT_EQ(keys.fieldAttr, fieldAttr);
    EXPECT_EQ(t.RowTrimmed(kRow), std::string(kCol - 1, ' ') + "Find: a");
    // Six prompt columns and ten field columns make 16, so the empty part of the field is
    // recoloured too, blink bit included, and the column after it keeps 0x07.
    for (int col = kCol; col < kCol + 16; ++col) EXPECT_EQ(t.AttrAt(static_cast<std::uint8_t>(col), kRow), 0xC2);
    EXPECT_EQ(t.AttrAt(kCol + 16, kRow), 0x07);
    EXPECT_EQ(m.console.TextAttr(), 0xC2);
  }
}

TEST(PromptLine, EscapeGivesBackTheTextItWasGiven) {
  ScreenRig r;
  Script(r.t.keys, {"new", kEsc});
  String255 text("old");
  std::uint8_t exitKey = 0;
  r.keyboard.PromptLine(1, 25, 37, "Name: ", text, exitKey);
  EXPECT_EQ(text.view(), "old");
  EXPECT_EQ(exitKey, 27);
  EXPECT_EQ(r.t.RowTrimmed(25), "Name: old");
}

}  // namespace
