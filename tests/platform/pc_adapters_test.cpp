// The PC model's adapters as the viewer's detection sees them, and the
// register-level answers of the modelled BIOS.

#include <gtest/gtest.h>

#include <iterator>
#include <optional>

#include "platform/pc/pc_machine.h"
#include "screen/screen_output.h"
#include "tests/support/test_pc.h"

namespace {

// Builds a PC model for each adapter and checks three views of it: what ScreenOutput detects and
// writes, what the BIOS interrupts return in registers, and how ports, modes, cursor and scrolling
// behave. Most of the expected answers stand in tables, and a loop sets up a fresh TestPc for each
// adapter or row, so a mode or blink setting cannot leak from one to the next. ScreenOutput leaves
// its findings in a separate state object, which is read after InitScreenOutput. Blinking is the
// state touched from several sides: the mode control port, the BIOS call and, on a CGA, a scroll.
enum class BlinkPath { ModePort, Bios, None };

// One adapter in one video mode with all that the screen code should conclude from it. The mode
// belongs to the case because the same adapter can count as colour in one mode and as monochrome
// in another.
struct AdapterCase {
  AdapterModel adapter;
  std::uint8_t mode;
  DisplayKind kind;
  bool colour;      // IsColourDisplay
  bool egaOrVga;    // HasEgaOrVga
  AdapterClass adapterClass;
  std::uint16_t segment;
  // Used twice: as the expected state flag and as whether writing cells reads the status port at
  // all.
  bool retraceWait;
  BlinkPath blinkPath;
};

// Colour is asked first, so an adapter with EGA or VGA abilities still counts as Monochrome when
// its display is not colour. VgaColour in mode 2 gives false for colour and true for HasEgaOrVga,
// and ends as Monochrome.
AdapterClass ClassByRule(ScreenOutput& out) {
  if (!out.IsColourDisplay()) return AdapterClass::Monochrome;
  return out.HasEgaOrVga() ? AdapterClass::EgaOrVga : AdapterClass::Cga;
}

// Cga and VgaColour each appear in modes 3 and 2. In mode 2 the segment stays the colour one, but
// the class turns to Monochrome and no blink path is left. McgaMono runs in mode 3, so it is the
// monochrome adapter here that writes to the colour segment.
const AdapterCase kAdapterCases[] = {
    {AdapterModel::Mda, 7, DisplayKind::Mda, false, false, AdapterClass::Monochrome, kMonoSegment, false,
     BlinkPath::None},
    {AdapterModel::Cga, 3, DisplayKind::Cga, true, false, AdapterClass::Cga, kColourSegment, true, BlinkPath::ModePort},
    {AdapterModel::Cga, 2, DisplayKind::Cga, false, false, AdapterClass::Monochrome, kColourSegment, true,
     BlinkPath::None},
    {AdapterModel::EgaMono, 7, DisplayKind::EgaMono, false, true, AdapterClass::Monochrome, kMonoSegment, false,
     BlinkPath::None},
    {AdapterModel::EgaColour, 3, DisplayKind::EgaColour, true, true, AdapterClass::EgaOrVga, kColourSegment, false,
     BlinkPath::Bios},
    {AdapterModel::McgaMono, 3, DisplayKind::McgaMono, false, true, AdapterClass::Monochrome, kColourSegment, false,
     BlinkPath::None},
    {AdapterModel::McgaColour, 3, DisplayKind::McgaColour, true, true, AdapterClass::EgaOrVga, kColourSegment, false,
     BlinkPath::Bios},
    {AdapterModel::VgaMono, 7, DisplayKind::VgaMono, false, true, AdapterClass::Monochrome, kMonoSegment, false,
     BlinkPath::None},
    {AdapterModel::VgaColour, 3, DisplayKind::VgaColour, true, true, AdapterClass::EgaOrVga, kColourSegment, false,
     BlinkPath::Bios},
    {AdapterModel::VgaColour, 2, DisplayKind::VgaColour, false, true, AdapterClass::Monochrome, kColourSegment, false,
     BlinkPath::None},
};

TEST(PcAdapters, DetectionClassSegmentRetraceAndBlinkControl) {
  for (const AdapterCase& c : kAdapterCases) {
    SCOPED_TRACE(std::string(TraitsOf(c.adapter).name) + " in mode " + std::to_string(c.mode));
    TestPc t({.adapter = c.adapter, .initialMode = c.mode});
    ScreenOutputState state;
    ScreenOutput out(t.machine(), state);
    // Fills the segments and the retrace flag in state that are checked below, and comes before
    // any output.
    out.InitScreenOutput();

    EXPECT_EQ(out.CurrentVideoMode(), c.mode);
    EXPECT_EQ(out.DetectDisplay(), c.kind);
    EXPECT_EQ(out.IsColourDisplay(), c.colour);
    EXPECT_EQ(out.HasEgaOrVga(), c.egaOrVga);
    const AdapterClass adapterClass = ClassByRule(out);
    EXPECT_EQ(adapterClass, c.adapterClass);
    EXPECT_EQ(state.ScreenSegment, c.segment);
    EXPECT_EQ(state.WriteTargetSegment, c.segment);
    EXPECT_EQ(state.RetraceWait, c.retraceWait);

    // Writes land in the visible page and wait for the retrace only on a CGA.
    const std::uint32_t readsBefore = t.StatusReads();
    // The second cell, column 2 of row 1, is checked for the attribute to show that it goes to
    // every cell of the text and not just the first.
    out.PutCells(1, 1, 0x1E, "Hi");
    EXPECT_EQ(t.RowTrimmed(1), "Hi");
    EXPECT_EQ(t.AttrAt(2, 1), 0x1E);
    EXPECT_EQ(t.StatusReads() > readsBefore, c.retraceWait);

    // Kept so that adapters whose blinking does not go through the port can be shown to leave this
    // register alone.
    const std::uint8_t modePortAtStart = t.pc.display().modeControl;
    // Blinking has to be on at the start, or the next check could not tell a working switch from
    // one that did nothing.
    ASSERT_TRUE(t.pc.BlinkEnabled());
    out.EnableBrightBackgrounds(adapterClass);
    EXPECT_EQ(t.pc.BlinkEnabled(), c.blinkPath == BlinkPath::None);
    // 09h is 29h without bit 5, the blink bit. Only the ModePort case may change the register; the
    // Bios case switches blinking while the register keeps its first value.
    EXPECT_EQ(t.pc.display().modeControl, c.blinkPath == BlinkPath::ModePort ? 0x09 : modePortAtStart);
    out.EnableBlinking(adapterClass);
    EXPECT_TRUE(t.pc.BlinkEnabled());
    EXPECT_EQ(t.pc.display().modeControl, c.blinkPath == BlinkPath::ModePort ? 0x29 : modePortAtStart);
  }
}

// Probes as the viewer makes them, and which adapters answer each.
struct ProbeCase {
  const char* name;
  Registers in;
  AdapterModel answeredBy[4];
  // Number of valid entries in answeredBy. The unused slots are zero, and zero is itself a model
  // number, so reading past this count would name an adapter that does not answer.
  int answering;
};

// The input registers are chosen so that an answer shows. CX starts as FFFFh for the EGA
// information call, and the unknown function gets a different value in each of AX to DX, so a
// change to one of them would be noticed.
const ProbeCase kProbes[] = {
    {"1A00h display combination", {.ax = 0x1A00}, {AdapterModel::McgaMono, AdapterModel::McgaColour,
                                                   AdapterModel::VgaMono, AdapterModel::VgaColour}, 4},
    {"12h BL=10h EGA information", {.ax = 0x1200, .bx = 0x0010, .cx = 0xFFFF},
     {AdapterModel::EgaMono, AdapterModel::EgaColour, AdapterModel::VgaMono, AdapterModel::VgaColour}, 4},
    {"1C00h state buffer size", {.ax = 0x1C00, .cx = 0x0007}, {AdapterModel::VgaMono, AdapterModel::VgaColour}, 2},
    {"1200h BL=32h video addressing", {.ax = 0x1200, .bx = 0x0032},
     {AdapterModel::McgaMono, AdapterModel::McgaColour, AdapterModel::VgaMono, AdapterModel::VgaColour}, 4},
    {"function FEh, known to none", {.ax = 0xFE00, .bx = 0x1234, .cx = 0x5678, .dx = 0x9ABC}, {}, 0},
};

// Looks only at the first answering entries. With a count of 0 the loop does not run and the
// result is false for every model, which is what the unknown function needs.
bool Answers(const ProbeCase& probe, AdapterModel model) {
  for (int i = 0; i < probe.answering; ++i)
    if (probe.answeredBy[i] == model) return true;
  return false;
}

TEST(PcBiosRegisters, AProbeTheAdapterLacksLeavesEveryRegisterUntouched) {
  for (int m = 0; m < kAdapterModelCount; ++m) {
    // Relies on the models being numbered from 0 without gaps up to kAdapterModelCount.
    const auto model = static_cast<AdapterModel>(m);
    TestPc t({.adapter = model});
    for (const ProbeCase& probe : kProbes) {
      SCOPED_TRACE(std::string(TraitsOf(model).name) + ": " + probe.name);
      // A copy, because the call changes its argument and the original is needed for the
      // comparison.
      Registers regs = probe.in;
      t.pc.bios().Int10(regs);
      // Checks both directions at once: an adapter that answers must change at least one register,
      // and one that does not must return them all as they came.
      EXPECT_EQ(regs != probe.in, Answers(probe, model));
    }
  }
}

// What each adapter's ROM gives back for the probes it answers.
struct AnswerCase {
  AdapterModel adapter;
  std::uint8_t mode;                        // video mode in effect
  std::optional<std::uint8_t> displayCode;  // 1A00h: active display code in BL (AL = 1Ah); empty: not answered
  std::optional<std::uint8_t> egaState;     // 12h/BL=10h: BH, 0 colour or 1 monochrome in effect
  bool stateBuffer;                         // 1C00h answered (AL = 1Ch)
  bool addressing;                          // 1200h/BL=32h answered (AL = 12h)
  bool blinkToggle;                         // 1003h switches bit 7 to bright backgrounds
  // Compared after masking with 30h, so the other equipment bits are left open.
  std::uint16_t equipmentVideo;             // int 11h, bits 4 and 5
};

// An empty optional means the call must go unanswered. In the last row VgaMono runs in mode 3: BH
// drops from 1 to 0 with the mode, while the equipment bits stay 30h.
const AnswerCase kAnswers[] = {
    {AdapterModel::Mda, 7, std::nullopt, std::nullopt, false, false, false, 0x30},
    {AdapterModel::Cga, 3, std::nullopt, std::nullopt, false, false, false, 0x20},
    {AdapterModel::EgaMono, 7, std::nullopt, 1, false, false, true, 0x30},
    {AdapterModel::EgaColour, 3, std::nullopt, 0, false, false, true, 0x20},
    {AdapterModel::McgaMono, 3, 0x0B, std::nullopt, false, true, true, 0x20},
    {AdapterModel::McgaColour, 3, 0x0C, std::nullopt, false, true, true, 0x20},
    {AdapterModel::VgaMono, 7, 0x07, 1, true, true, true, 0x30},
    {AdapterModel::VgaColour, 3, 0x08, 0, true, true, true, 0x20},
    // BH tells the mode in effect, not the monitor: a VGA greys colour modes on a monochrome monitor.
    {AdapterModel::VgaMono, 3, 0x07, 0, true, true, true, 0x30},
};

TEST(PcBiosRegisters, AnswersCarryTheAdapterValues) {
  for (const AnswerCase& c : kAnswers) {
    SCOPED_TRACE(std::string(TraitsOf(c.adapter).name) + " in mode " + std::to_string(c.mode));
    TestPc t({.adapter = c.adapter, .initialMode = c.mode});
    // An adapter that lacks the requested mode starts in its own text mode instead, so a wrong
    // table row stops here and not in a misleading register check.
    ASSERT_EQ(t.machine().video.CurrentMode(), c.mode);

    Registers regs{.ax = 0x1A00};
    t.pc.bios().Int10(regs);
    // AL goes in as 0 and comes back as 1Ah only when the function is supported; BL and BH mean
    // something only then.
    EXPECT_EQ(regs.al() == 0x1A, c.displayCode.has_value());
    if (c.displayCode) {
      EXPECT_EQ(regs.bl(), *c.displayCode);
      EXPECT_EQ(regs.bh(), 0);  // no second display
    }

    regs = Registers{.ax = 0x1200, .bx = 0x0010, .cx = 0xFFFF};
    t.pc.bios().Int10(regs);
    // On a colour mode BH comes back as 0, the same as it went in, so the change shows in BL: 10h
    // goes in and a value up to 3 comes out.
    EXPECT_EQ(regs.bx != 0x0010, c.egaState.has_value());
    EXPECT_EQ(regs.cx != 0xFFFF, c.egaState.has_value());
    if (c.egaState) {
      EXPECT_EQ(regs.bh(), *c.egaState);
      EXPECT_LE(regs.bl(), 3);  // 64K steps of display memory
    }

    regs = Registers{.ax = 0x1C00, .cx = 0x0007};
    t.pc.bios().Int10(regs);
    EXPECT_EQ(regs.al() == 0x1C, c.stateBuffer);

    regs = Registers{.ax = 0x1200, .bx = 0x0032};
    t.pc.bios().Int10(regs);
    EXPECT_EQ(regs.al() == 0x12, c.addressing);

    ASSERT_TRUE(t.pc.BlinkEnabled());
    // BL = 0 asks for bright backgrounds in place of blinking. An adapter without the toggle must
    // still be blinking afterwards.
    regs = Registers{.ax = 0x1003, .bx = 0x0000};
    t.pc.bios().Int10(regs);
    EXPECT_EQ(t.pc.BlinkEnabled(), !c.blinkToggle);

    regs = Registers{};
    t.pc.bios().Int11(regs);
    EXPECT_EQ(regs.ax & 0x30, c.equipmentVideo);
  }
}

// Sets no mode, so these are the bits each adapter reports in the mode it starts in by default.
TEST(PcBiosRegisters, EquipmentListTellsMonochromeFromColourInBits4And5) {
  const std::pair<AdapterModel, std::uint16_t> cases[] = {
      {AdapterModel::Mda, 0x30},      {AdapterModel::Cga, 0x20},        {AdapterModel::EgaMono, 0x30},
      {AdapterModel::EgaColour, 0x20}, {AdapterModel::McgaMono, 0x20}, {AdapterModel::McgaColour, 0x20},
      {AdapterModel::VgaMono, 0x30},  {AdapterModel::VgaColour, 0x20}};
  for (const auto& [model, bits] : cases) {
    TestPc t({.adapter = model});
    Registers regs;
    t.pc.bios().Int11(regs);
    EXPECT_EQ(regs.ax & 0x30, bits) << TraitsOf(model).name;
  }
}

TEST(PcBiosRegisters, BlinkToggleIsIgnoredBeforeTheEga) {
  for (AdapterModel model : {AdapterModel::Mda, AdapterModel::Cga}) {
    TestPc t({.adapter = model});
    t.machine().video.SetBlinking(false);
    EXPECT_TRUE(t.pc.BlinkEnabled()) << TraitsOf(model).name;
  }
  // The MCGA is the counterpart: the same call does switch blinking off here, so the checks above
  // do not pass merely because the call has no effect anywhere.
  TestPc mcga({.adapter = AdapterModel::McgaColour});
  mcga.machine().video.SetBlinking(false);
  EXPECT_FALSE(mcga.pc.BlinkEnabled());
}

// Code that waits for the retrace polls this port until a bit changes, so a constant answer would
// hang it. Both bits must be seen set and clear within 64 reads.
TEST(PcPorts, StatusPortRetraceBitsAdvanceSoWaitsEnd) {
  TestPc t({.adapter = AdapterModel::Cga});
  int horizontalSet = 0, verticalSet = 0, longestWithoutHorizontal = 0, run = 0;
  for (int i = 0; i < 64; ++i) {
    const std::uint8_t status = t.machine().ports.In(kCgaStatusPort);
    horizontalSet += (status & 0x01) != 0;
    verticalSet += (status & 0x08) != 0;
    // Counts reads in a row with bit 0 clear and starts over when it is set. Clear, clear, set
    // gives 1, 2, 0.
    run = (status & 0x01) ? 0 : run + 1;
    longestWithoutHorizontal = std::max(longestWithoutHorizontal, run);
  }
  EXPECT_GT(horizontalSet, 0);
  EXPECT_LT(horizontalSet, 64);
  EXPECT_GT(verticalSet, 0);
  EXPECT_LT(verticalSet, 64);
  // At most two clear reads in a row, so a loop waiting for bit 0 ends by its third read.
  EXPECT_LE(longestWithoutHorizontal, 2);
}

TEST(PcPorts, ModeControlBlinkBitActsOnlyOnACga) {
  TestPc cga({.adapter = AdapterModel::Cga});
  cga.machine().ports.Out(kCgaModeControlPort, 0x09);
  EXPECT_FALSE(cga.pc.BlinkEnabled());
  cga.machine().ports.Out(kCgaModeControlPort, 0x29);
  EXPECT_TRUE(cga.pc.BlinkEnabled());

  TestPc vga;
  // The same value that stopped blinking on the CGA must have no effect here.
  vga.machine().ports.Out(kCgaModeControlPort, 0x09);
  EXPECT_TRUE(vga.pc.BlinkEnabled());

  // The register can be written but not read back.
  EXPECT_EQ(cga.machine().ports.In(kCgaModeControlPort), 0xFF);
}

TEST(PcModes, StartsInAGraphicsModeAndSwitchesBackToClearedText) {
  const std::pair<AdapterModel, std::uint8_t> cases[] = {{AdapterModel::VgaColour, 0x12},
                                                         {AdapterModel::Cga, 0x04},
                                                         {AdapterModel::EgaColour, 0x10},
                                                         {AdapterModel::VgaMono, 0x11}};
  for (const auto& [model, graphics] : cases) {
    SCOPED_TRACE(TraitsOf(model).name);
    TestPc t({.adapter = model, .initialMode = graphics});
    EXPECT_FALSE(t.pc.InTextMode());
    EXPECT_EQ(t.machine().video.CurrentMode(), graphics);
    t.machine().video.SetMode(3);
    EXPECT_TRUE(t.pc.InTextMode());
    EXPECT_EQ(t.machine().video.CurrentMode(), 3);
    // Row 25 and the attribute of column 80 are the far end of the page, so a clear that stopped
    // early would show here.
    EXPECT_EQ(t.RowText(25), std::string(80, ' '));
    EXPECT_EQ(t.AttrAt(80, 25), 0x07);
  }
}

TEST(PcModes, AModeTheAdapterLacksIsNotSet) {
  TestPc mda({.adapter = AdapterModel::Mda, .initialMode = 7});
  // The refused mode leaves the current one in effect and reports nothing.
  mda.machine().video.SetMode(3);
  EXPECT_EQ(mda.machine().video.CurrentMode(), 7);
  // A power-on mode the adapter lacks gives its own text mode.
  TestPc mdaDefault({.adapter = AdapterModel::Mda});
  EXPECT_EQ(mdaDefault.machine().video.CurrentMode(), 7);
  EXPECT_TRUE(mdaDefault.pc.Monochrome());
}

TEST(PcModes, RowsFollowTheAdapter) {
  // A row count the adapter cannot show falls back to 25, not to the nearest possible one: an EGA
  // asked for 50 gets 25 although it can show 43.
  struct RowsCase {
    AdapterModel model;
    std::uint8_t asked, got;
  } cases[] = {{AdapterModel::VgaColour, 50, 50}, {AdapterModel::VgaColour, 43, 43},
               {AdapterModel::EgaColour, 43, 43}, {AdapterModel::EgaColour, 50, 25},
               {AdapterModel::Cga, 43, 25},       {AdapterModel::McgaColour, 50, 25}};
  for (const RowsCase& c : cases) {
    TestPc t({.adapter = c.model, .rows = c.asked});
    EXPECT_EQ(t.pc.Rows(), c.got) << TraitsOf(c.model).name << " asked " << int(c.asked);
    EXPECT_EQ(t.machine().video.TextRows(), c.got);
    // WindowBottom counts from 0, so 25 rows give 24.
    EXPECT_EQ(t.machine().console.WindowBottom() + 1, c.got);
    // A row takes 160 bytes, 80 columns of character and attribute; 50 rows make 8000.
    EXPECT_EQ(t.pc.Cells().size(), c.got * 160u);
  }
}

TEST(PcCursor, HiddenCursorReadsBackWithTheHideBitOnly) {
  TestPc t;
  // Bit 5 of the start line, 20h, hides the cursor. The reading must return it with the low bits
  // still 0, so that the shape is not mistaken for a visible one.
  t.machine().video.SetCursorShape(0x20, 0x00);
  EXPECT_FALSE(t.pc.CursorVisible());
  const CursorReading reading = t.machine().video.ReadCursor(0);
  EXPECT_EQ(reading.startLine, 0x20);
  EXPECT_EQ(reading.endLine, 0x00);
  EXPECT_EQ(reading.startLine & 0x0F, 0);

  t.machine().video.SetCursorShape(6, 7);
  // Arguments are page, row and column counted from 0, while the model reports from 1: row 4,
  // column 9 reads back as row 5, column 10.
  t.machine().video.SetCursorPosition(0, 4, 9);
  EXPECT_TRUE(t.pc.CursorVisible());
  EXPECT_EQ(t.pc.CursorColumn(), 10);
  EXPECT_EQ(t.pc.CursorRow(), 5);
  EXPECT_EQ(t.pc.CursorStartLine(), 6);
  EXPECT_EQ(t.pc.CursorEndLine(), 7);
}

TEST(PcBiosScroll, ScrollMovesRowsBlanksInAttrAndReportsFullWidthScrolls) {
  TestPc t;
  auto cells = t.machine().memory.Segment(kColourSegment);
  // Writes only the character byte in column 1 of each row; the attribute is the byte after it.
  for (int row = 0; row < 25; ++row) cells[row * 160] = static_cast<std::uint8_t>('A' + row);
  t.machine().video.ScrollWindow(1, 0, 23, 79, 2, 0x1F);  // rows 2..24 up by two
  EXPECT_EQ(t.CharAt(1, 1), 'A');
  // Row 2 held B and now shows D from row 4. Row 22 takes X from row 24, and rows 23 and 24 are
  // left blank.
  EXPECT_EQ(t.CharAt(1, 2), 'D');
  EXPECT_EQ(t.CharAt(1, 22), 'X');
  EXPECT_EQ(t.CharAt(1, 23), ' ');
  EXPECT_EQ(t.AttrAt(1, 24), 0x1F);
  EXPECT_EQ(t.CharAt(1, 25), 'Y');
  const auto event = t.pc.TakeScroll();
  ASSERT_TRUE(event);
  EXPECT_EQ(event->top, 2);
  EXPECT_EQ(event->bottom, 24);
  EXPECT_EQ(event->lines, 2);
  // Taking an event removes it, and one scroll call reports one event.
  EXPECT_FALSE(t.pc.TakeScroll());

  // Part of a row, or a whole clear, is no terminal scroll.
  t.machine().video.ScrollWindow(0, 10, 5, 20, 1, 0x07);
  // A line count of 0 clears the whole window.
  t.machine().video.ScrollWindow(0, 0, 24, 79, 0, 0x07);
  EXPECT_FALSE(t.pc.TakeScroll());
  EXPECT_EQ(t.RowText(1), std::string(80, ' '));
}

// The CGA BIOS restores the mode control register from its own copy after a
// scroll, so bright backgrounds set at the port give way to blinking again;
// the EGA and VGA keep what 1003h set.
TEST(PcBiosScroll, ACgaScrollSwitchesBlinkingBackOn) {
  TestPc cga({.adapter = AdapterModel::Cga});
  cga.machine().ports.Out(kCgaModeControlPort, 0x09);
  // Makes sure the port did switch blinking off, so the check after the scroll proves that the
  // scroll brought it back.
  ASSERT_FALSE(cga.pc.BlinkEnabled());
  cga.machine().video.ScrollWindow(1, 0, 23, 79, 1, 0x07);
  EXPECT_TRUE(cga.pc.BlinkEnabled());

  TestPc vga;
  vga.machine().video.SetBlinking(false);
  vga.machine().video.ScrollWindow(1, 0, 23, 79, 1, 0x07);
  EXPECT_FALSE(vga.pc.BlinkEnabled());
}

}  // namespace
