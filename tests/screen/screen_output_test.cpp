// Direct screen output: colours, strings, areas, frames and detection.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/screen/screen_rig.h"

namespace {

TEST(ComposeAttr, NothingIsMasked) {
  const struct {
    // The attribute is background times 16 plus foreground, cut to a byte. Foreground 16 therefore
    // spills into the background as 0x10, background 17 gives 0x113 and so 0x13, and a background
    // above 7 sets the top bit.
    std::uint8_t fg, bg, attr;
  } cases[] = {{15, 9, 0x9F}, {3, 17, 0x13}, {7, 0, 0x07}, {0, 7, 0x70}, {16, 0, 0x10}, {15, 15, 0xFF}};
  for (const auto& c : cases) EXPECT_EQ(ComposeAttr(c.fg, c.bg), c.attr) << int(c.fg) << "," << int(c.bg);
}

TEST(RunOfChars, CountsAboveEightyGiveOneCharacter) {
  const struct {
    std::uint8_t count;
    std::size_t length;
  } cases[] = {{0, 0}, {1, 1}, {79, 79}, {80, 80}, {81, 1}, {255, 1}};
  for (const auto& c : cases) {
    const auto run = RunOfChars(c.count, '\xC4');
    EXPECT_EQ(run.size(), c.length) << int(c.count);
    // For a count of 0 the run is empty and the search finds nothing either, so this check holds
    // there as well.
    EXPECT_EQ(run.view().find_first_not_of('\xC4'), std::string_view::npos);
  }
  // FilledString does not have the limit of eighty and fills the whole length of 255.
  EXPECT_EQ(FilledString('-', 255).view(), std::string(255, '-'));
  EXPECT_TRUE(FilledString('-', 0).empty());
}

TEST(PutCells, WrapsToTheNextRowAndDropsCellsPastTheScreen) {
  ScreenRig r;
  // Columns 75 to 80 take six characters, and the other four go to columns 1 to 4 of row 4.
  r.output.PutCells(75, 3, 0x1E, "0123456789");
  EXPECT_EQ(r.t.RowText(3).substr(74), "012345");
  EXPECT_EQ(r.t.RowText(4).substr(0, 5), "6789 ");
  EXPECT_EQ(r.t.AttrAt(4, 4), 0x1E);
  EXPECT_EQ(r.t.AttrAt(5, 4), 0x07);

  r.output.PutCells(78, 25, 0x4F, "abcdef");
  EXPECT_EQ(r.t.RowText(25).substr(77), "abc");
  const auto memory = r.t.machine().memory.Segment(kColourSegment);
  // A row is 80 cells of two bytes, character first and attribute second, so byte 25 * 160 = 4000
  // is the first cell behind a screen of 25 rows.
  EXPECT_EQ(memory[25 * 160], ' ');  // what would be row 26 stays as it was
  EXPECT_EQ(memory[25 * 160 + 1], 0x07);

  r.output.PutCells(1, 0, 0x4F, "xyz");  // row 0 lies before the screen
  EXPECT_EQ(r.t.RowTrimmed(1), "");
  // An empty run must not touch the attribute of its start cell either.
  r.output.PutCells(1, 1, 0x4F, "");
  EXPECT_EQ(r.t.AttrAt(1, 1), 0x07);
}

TEST(PutCells, CellsAtColumnZeroOrOnRowZeroAreDroppedAndTheRestShown) {
  // Each operation starts a run at column 0 of row 3, after row 2 was filled:
  // the first cell would be column 80 of row 2 in plain address arithmetic.
  const struct {
    const char* name;
    // Lambdas without captures convert to this plain function pointer, so every operation has to
    // get along with the output it is handed.
    void (*put)(ScreenOutput&);
    std::string row3;        // columns 1.. of row 3 afterwards
    CellAttr attrCol1;       // attribute of column 1 of row 3 afterwards
  } cases[] = {
      {"PutCells", [](ScreenOutput& o) { o.PutCells(0, 3, 0x4F, "abc"); }, "bc", 0x4F},
      {"PutChars", [](ScreenOutput& o) { o.PutChars(0, 3, "abc"); }, "bc", 0x07},
      {"PutAttrs", [](ScreenOutput& o) { o.PutAttrs(0, 3, 0x4F, 3); }, "", 0x4F},
      {"WriteText", [](ScreenOutput& o) { o.WriteText(0, 3, 15, 4, "abc"); }, "bc", 0x4F},
      {"PutCellsEach",
       [](ScreenOutput& o) {
         const std::uint8_t chars[] = {'a', 'b', 'c'};
         // The first attribute differs on purpose. It belongs to the dropped a, so finding 0x4F in
         // column 1 shows that characters and attributes are skipped together and stay paired.
         const CellAttr attrs[] = {0x1E, 0x4F, 0x4F};
         o.PutCellsEach(0, 3, chars, attrs);
       },
       "bc", 0x4F},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenRig r;
    // The fill makes a stray cell visible: one written to column 80 of row 2 would replace a # or
    // change the attribute 0x07.
    r.output.PutCells(1, 2, 0x07, std::string(80, '#'));
    c.put(r.output);
    EXPECT_EQ(r.t.RowText(2), std::string(80, '#'));
    EXPECT_EQ(r.t.AttrAt(80, 2), 0x07);
    EXPECT_EQ(r.t.RowTrimmed(3), c.row3);
    EXPECT_EQ(r.t.AttrAt(1, 3), c.attrCol1);
    EXPECT_EQ(r.t.AttrAt(3, 3), 0x07);  // the run had one cell fewer on the screen
  }

  // A run from row 0 is not shown until it wraps onto row 1.
  ScreenRig r;
  // The cells 0 to 5 belong to columns 75 to 80 of row 0 and are lost, yet they still count, so 6
  // is the first one shown, at column 1 of row 1.
  r.output.PutCells(75, 0, 0x4F, "0123456789");
  EXPECT_EQ(r.t.RowTrimmed(1), "6789");
  EXPECT_EQ(r.t.AttrAt(4, 1), 0x4F);
  EXPECT_EQ(r.t.AttrAt(5, 1), 0x07);
}

TEST(PutCells, LastRowOfATallScreenIsWritten) {
  ScreenRig r({.adapter = AdapterModel::VgaColour, .rows = 50});
  // The lower limit has to follow the rows the screen really has; with a fixed limit of 25 this
  // text would be dropped.
  r.output.PutCells(1, 50, 0x70, "bottom");
  EXPECT_EQ(r.t.RowTrimmed(50), "bottom");
}

TEST(PutCellsEach, EveryCellTakesItsOwnAttributeAndTheRunStopsAtTheScreensEnd) {
  ScreenRig r;
  const std::uint8_t chars[] = {'a', 'b', 'c', 'd', 'e', 'f'};
  const CellAttr attrs[] = {0x1E, 0x4F, 0x70, 0x1E, 0x4F, 0x70};
  r.output.PutCellsEach(3, 2, chars, attrs);
  EXPECT_EQ(r.t.RowTrimmed(2), "  abcdef");
  // The range takes in one column on each side of the six cells, 2 and 9, to show that the
  // neighbours keep 0x07.
  EXPECT_EQ(r.t.RowAttrs(2, 2, 9), (std::vector<std::uint8_t>{0x07, 0x1E, 0x4F, 0x70, 0x1E, 0x4F, 0x70, 0x07}));

  r.output.PutCellsEach(78, 25, chars, attrs);
  EXPECT_EQ(r.t.RowText(25).substr(77), "abc");
  EXPECT_EQ(r.t.RowAttrs(25, 78, 80), (std::vector<std::uint8_t>{0x1E, 0x4F, 0x70}));
  const auto memory = r.t.machine().memory.Segment(kColourSegment);
  EXPECT_EQ(memory[25 * 160], ' ');  // what would be row 26 stays as it was
  EXPECT_EQ(memory[25 * 160 + 1], 0x07);
}

TEST(PutCharsAndAttrs, EachLeavesTheOtherHalfOfTheCell) {
  ScreenRig r;
  r.output.PutCells(1, 2, 0x1E, "abcd");
  r.output.PutChars(2, 2, "XY");
  r.output.PutAttrs(3, 2, 0x4F, 2);
  // A count of 0 changes nothing, so column 1 still has 0x1E below.
  r.output.PutAttrs(1, 2, 0x70, 0);
  EXPECT_EQ(r.t.RowTrimmed(2), "aXYd");
  EXPECT_EQ(r.t.RowAttrs(2, 1, 5), (std::vector<std::uint8_t>{0x1E, 0x1E, 0x4F, 0x4F, 0x07}));
}

TEST(WriteCentred, OddLeftoverFallsRightAndLongTextStartsAtLeft) {
  const struct {
    std::uint8_t left, right;
    std::size_t length;
    // The start is left plus half the free columns, rounded down. Length 31 in 1..80 leaves 49
    // free, 24 of them on the left, so it starts at 25; length 4 in 10..20 leaves 7, so it starts
    // at 13. Text that is too long is not cut at the right bound: 15 characters from column 10 run
    // on to column 24, and only column 80 ends them.
    std::size_t startColumn, shownLength;
  } cases[] = {{1, 80, 30, 26, 30}, {1, 80, 31, 25, 31}, {1, 80, 80, 1, 80},
               {1, 80, 100, 1, 80}, {10, 20, 4, 13, 4},  {10, 20, 15, 10, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + ".." + std::to_string(c.right) + " length " + std::to_string(c.length));
    ScreenRig r;
    std::string text(c.length, 'x');
    // The marker makes the first character easy to find, and one that went missing on the left
    // would be noticed.
    text.front() = '<';
    r.output.WriteCentred(c.left, c.right, 5, 14, 1, text);
    const std::string row = r.t.RowText(5);
    EXPECT_EQ(row.find('<') + 1, c.startColumn);
    EXPECT_EQ(row.find_last_not_of(' ') + 1 - (c.startColumn - 1), c.shownLength);
    EXPECT_EQ(r.t.AttrAt(static_cast<std::uint8_t>(c.startColumn), 5), 0x1E);
    EXPECT_EQ(r.t.RowTrimmed(6), "");  // never continues on the next row
  }
}

TEST(ClearArea, RightEdgeBeyondEightyStopsAtEighty) {
  ScreenRig r;
  for (std::uint8_t row = 1; row <= 4; ++row) r.output.PutCells(1, row, 0x07, std::string(80, '#'));
  // Without the limit a row of 120 columns would run on into the next one, and clearing row 3
  // would damage row 4, which must keep its # characters.
  r.output.ClearArea(1, 1, 120, 3, 15, 1);
  for (std::uint8_t row = 1; row <= 3; ++row) {
    EXPECT_EQ(r.t.RowText(row), std::string(80, ' '));
    EXPECT_EQ(r.t.AttrAt(80, row), 0x1F);
  }
  EXPECT_EQ(r.t.RowText(4), std::string(80, '#'));
  r.output.ClearArea(1, 4, 80, 3, 0, 0);  // y1 > y2: nothing
  EXPECT_EQ(r.t.RowText(4), std::string(80, '#'));
}

TEST(ColourArea, RecoloursAndKeepsCharacters) {
  ScreenRig r;
  r.output.PutCells(1, 2, 0x07, "abcdef");
  // Row 3 is blank, but its cells are recoloured like those of row 2: foreground 0 on background 3
  // is 0x30, in columns 2 to 4 only.
  r.output.ColourArea(2, 2, 4, 3, 0, 3);
  EXPECT_EQ(r.t.RowTrimmed(2), "abcdef");
  for (std::uint8_t row = 2; row <= 3; ++row)
    EXPECT_EQ(r.t.RowAttrs(row, 1, 5), (std::vector<std::uint8_t>{0x07, 0x30, 0x30, 0x30, 0x07})) << int(row);
}

TEST(DrawFrame, StylesPickTheirCharactersAndOtherValuesRepeatThemselves) {
  const struct {
    // Styles 0 to 4 choose a set of characters. Any other value is itself the character for every
    // part of the frame, as 177 is 0xB1.
    std::uint8_t style;
    std::string corners;  // top-left, top-right, bottom-left, bottom-right, horizontal, vertical
  } cases[] = {{0, "      "},
               {1, "\xDA\xBF\xC0\xD9\xC4\xB3"},
               {2, "\xC9\xBB\xC8\xBC\xCD\xBA"},
               {3, "\xD6\xB7\xD3\xBD\xC4\xBA"},
               {4, "\xD5\xB8\xD4\xBE\xCD\xB3"},
               {177, "\xB1\xB1\xB1\xB1\xB1\xB1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.style));
    ScreenRig r;
    // Six letters fill columns 6 to 11, the whole interior between the sides at 5 and 12, so a
    // frame that blanked even one inner cell would show.
    r.output.PutCells(6, 4, 0x07, "inside");
    r.output.DrawFrame(5, 3, 12, 5, 14, 1, c.style);
    // The cast is needed where char is signed: 0xDA would otherwise be a negative number and never
    // equal the byte read from the screen.
    EXPECT_EQ(r.t.CharAt(5, 3), static_cast<std::uint8_t>(c.corners[0]));
    EXPECT_EQ(r.t.CharAt(12, 3), static_cast<std::uint8_t>(c.corners[1]));
    EXPECT_EQ(r.t.CharAt(5, 5), static_cast<std::uint8_t>(c.corners[2]));
    EXPECT_EQ(r.t.CharAt(12, 5), static_cast<std::uint8_t>(c.corners[3]));
    EXPECT_EQ(r.t.RowText(3).substr(5, 6), std::string(6, c.corners[4]));
    EXPECT_EQ(r.t.RowText(5).substr(5, 6), std::string(6, c.corners[4]));
    EXPECT_EQ(r.t.CharAt(5, 4), static_cast<std::uint8_t>(c.corners[5]));
    EXPECT_EQ(r.t.CharAt(12, 4), static_cast<std::uint8_t>(c.corners[5]));
    EXPECT_EQ(r.t.RowText(4).substr(5, 6), "inside");  // the interior is untouched
    EXPECT_EQ(r.t.AttrAt(12, 5), 0x1E);
    EXPECT_EQ(r.t.CharAt(13, 3), ' ');
  }
}

TEST(DrawPanel, FrameStandsOneColumnInsideTheBlankedRectangle) {
  ScreenRig r;
  // The dots reach one row above and one below the panel, so that a panel drawn too large shows on
  // every side.
  for (std::uint8_t row = 4; row <= 11; ++row) r.output.PutCells(1, row, 0x07, std::string(80, '.'));
  r.output.DrawPanel(10, 5, 30, 10, 15, 4, 2);
  for (std::uint8_t row = 5; row <= 10; ++row) {
    EXPECT_EQ(r.t.CharAt(10, row), ' ');
    EXPECT_EQ(r.t.CharAt(30, row), ' ');
    EXPECT_EQ(r.t.AttrAt(10, row), 0x4F);
    EXPECT_EQ(r.t.CharAt(9, row), '.');
    EXPECT_EQ(r.t.CharAt(31, row), '.');
  }
  // The sides stand at 11 and 29, inside the blank columns 10 and 30, while the top and bottom
  // lines lie on the rectangle's own rows 5 and 10.
  EXPECT_EQ(r.t.CharAt(11, 5), 0xC9);
  EXPECT_EQ(r.t.CharAt(29, 5), 0xBB);
  EXPECT_EQ(r.t.CharAt(11, 10), 0xC8);
  EXPECT_EQ(r.t.CharAt(29, 10), 0xBC);
  EXPECT_EQ(r.t.CharAt(20, 5), 0xCD);
  EXPECT_EQ(r.t.CharAt(11, 7), 0xBA);
  EXPECT_EQ(r.t.CharAt(20, 7), ' ');
  EXPECT_EQ(r.t.RowText(4), std::string(80, '.'));
  EXPECT_EQ(r.t.RowText(11), std::string(80, '.'));
}

TEST(RetraceWait, OnlyACgaInAColourModeWaitsAndThenForEveryCell) {
  const struct {
    AdapterModel adapter;
    std::uint8_t mode;
    bool waits;
  } cases[] = {{AdapterModel::Cga, 3, true},       {AdapterModel::Mda, 7, false},
               {AdapterModel::EgaColour, 3, false}, {AdapterModel::VgaColour, 3, false},
               {AdapterModel::McgaColour, 3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(TraitsOf(c.adapter).name);
    ScreenRig r({.adapter = c.adapter, .initialMode = c.mode});
    const std::uint32_t before = r.t.StatusReads();
    r.output.PutCells(1, 1, 0x07, std::string(80, 'a'));
    r.output.PutChars(1, 2, std::string(10, 'b'));
    r.output.PutAttrs(1, 3, 0x70, 10);
    EXPECT_EQ(r.t.RowText(1), std::string(80, 'a'));
    // The three calls write 80 + 10 + 10 = 100 cells, and each cell needs at least one read of the
    // status port. The other adapters must not read it at all, hence the exact comparison.
    if (c.waits) EXPECT_GE(r.t.StatusReads() - before, 100u);
    else EXPECT_EQ(r.t.StatusReads(), before);
    const std::vector<std::uint8_t> chars(80, 'c');
    const std::vector<CellAttr> attrs(80, 0x1E);
    // The count is taken anew so that the reads of the earlier calls cannot stand in for those of
    // PutCellsEach.
    const std::uint32_t beforeEach = r.t.StatusReads();
    r.output.PutCellsEach(1, 4, chars, attrs);
    EXPECT_EQ(r.t.RowText(4), std::string(80, 'c'));
    if (c.waits) EXPECT_GE(r.t.StatusReads() - beforeEach, 80u);
    else EXPECT_EQ(r.t.StatusReads(), beforeEach);
  }
}

// The model with its display combination answer replaced, for the codes no
// modelled adapter gives.
class CodedBios : public PcBios {
 public:
  using PcBios::PcBios;
  std::optional<std::uint8_t> code;
  // The answer is looked up at each call, so a test can change the code between two detections
  // without building a new machine.
  std::optional<std::uint8_t> DisplayCombination() override { return code; }
};

TEST(DetectDisplay, DisplayCombinationCodesMapAsTheTableSays) {
  // Codes 0x06, 0x0D and 0xFF, which have no kind of their own here, come out as Cga, while 0x0A
  // and 0x0C share McgaColour.
  const struct {
    std::uint8_t code;
    DisplayKind kind;
  } cases[] = {{0x00, DisplayKind::None},       {0x01, DisplayKind::Mda},       {0x02, DisplayKind::Cga},
               {0x04, DisplayKind::EgaColour},  {0x05, DisplayKind::EgaMono},   {0x06, DisplayKind::Cga},
               {0x07, DisplayKind::VgaMono},    {0x08, DisplayKind::VgaColour}, {0x0A, DisplayKind::McgaColour},
               {0x0B, DisplayKind::McgaMono},   {0x0C, DisplayKind::McgaColour}, {0x0D, DisplayKind::Cga},
               {0xFF, DisplayKind::Cga}};
  TestPc t;
  CodedBios bios(t.pc.display(), t.pc.memory());
  Machine m = t.machine();
  // Only the video part is exchanged. The coded BIOS works on the display and memory of t, so a
  // mode set through it is the one that the output sees.
  Machine coded{bios, m.equipment, m.memory, m.ports, m.keyboard, m.console, m.heap, m.process, m.files, m.dos};
  ScreenOutputState state;
  ScreenOutput out(coded, state);
  for (const auto& c : cases) {
    bios.code = c.code;
    EXPECT_EQ(out.DetectDisplay(), c.kind) << "code " << int(c.code);
  }
  // Kind 0 is no monochrome kind: the video mode decides.
  bios.code = 0;
  EXPECT_TRUE(out.IsColourDisplay());
  // Mode 2 is the 80-column text mode without colour, so the answer turns to false although the
  // code is still 0.
  bios.SetMode(2);
  EXPECT_FALSE(out.IsColourDisplay());
}

}  // namespace
