// The X command running a program through the viewer on the model PC: the
// screen given back with "Executing", the pause, the failure messages, the
// rows and mode taken back, the memory swapped out while the program runs,
// the viewer as it was afterwards, and the ends when it cannot come back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/viewer_rig.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;

// Checks a program run started with the X key from end to end: the screen while the program runs,
// what the user sees afterwards and the state the viewer returns to. A test builds a 60-line
// document with one program line, starts a viewer on a model PC, queues keys and has them handled.
// The run happens inside that handling, so the whileRunning hook must be set first; it records the
// PC as the program finds it or disturbs it, for example by changing the mode. FatalEnd assembles
// its viewer by hand.
constexpr CellAttr kYellowOnBlack = 0x0E;

// Replaces the fifth line (index 4), which the tests later look for in screen row 6, shown without
// its tag.
std::vector<std::string> DocumentWith(const std::string& programLine) {
  std::vector<std::string> lines = NumberedLines(60);
  lines[4] = programLine;
  return lines;
}

// The member order matters: rig is built from doc, and members are constructed in the order of
// their declaration, so doc has to come first.
struct RunRig {
  explicit RunRig(const std::string& programLine, const PcConfig& config = {})
      : doc(DocumentWith(programLine)), rig(doc, config) {
    // The directory set here is why the tests look for the swap file as C:\VWSWAP1.$$$.
    rig.pc.process.SetEnvironment("VIEWER_SWAP_DIR", "C:\\");
    rig.pc.dos.AddFile("C:\\TOOL.EXE", "program");
    rig.Start();
  }
  // Takes the text of the rows, counted from 1, without their attributes. The row count is read at
  // the time of the call, so two snapshots also differ when the number of rows has changed.
  std::vector<std::string> Screen() {
    std::vector<std::string> rows;
    for (std::uint8_t row = 1; row <= rig.pc.pc.Rows(); ++row) rows.push_back(rig.pc.RowText(row));
    return rows;
  }
  TestDocument doc;
  ViewerRig rig;
};

TEST(RunCommand, TheOnlyProgramLineRunsAtOnceOnAScreenGivenBack) {
  // The two blanks between a and b must reach the program unchanged, while the lower-case name is
  // shown in capitals.
  RunRig r("[X:tool a  b] run the tool");
  std::string firstRow;
  std::uint8_t cursorColumn = 0, cursorRow = 0;
  bool cursorShown = false;
  // The values are copied out during the run because the pause afterwards changes the screen and
  // hides the cursor again.
  r.rig.pc.programs.whileRunning = [&](const ModelDosPrograms::Run&) {
    firstRow = r.rig.pc.RowTrimmed(1);
    cursorColumn = r.rig.pc.CursorColumn();
    cursorRow = r.rig.pc.CursorRow();
    cursorShown = r.rig.pc.CursorVisible();
  };
  // No key follows the x, so the pause runs out of script and throws. That leaves the screen as it
  // stands during the pause for the checks below.
  r.rig.Press().Type("x");
  EXPECT_THROW(r.rig.HandleKeys(), ScriptExhausted) << "the pause waits for a key";
  ASSERT_EQ(r.rig.pc.programs.runs.size(), 1u);
  EXPECT_EQ(r.rig.pc.programs.runs[0].commandTail, "a  b");
  EXPECT_EQ(firstRow, "Executing TOOL");
  EXPECT_EQ(cursorColumn, 1);
  EXPECT_EQ(cursorRow, 2);
  EXPECT_TRUE(cursorShown);
  const std::string pause = "Press any key to return to text viewer";
  // The text has 38 characters, so (80 - 38) / 2 = 21 blanks stand before it. Offset 21 in the
  // string is column 22 for AttrAt, which counts from 1.
  EXPECT_EQ(r.rig.pc.RowText(25).substr(21, pause.size()), pause) << "centred on the bottom row";
  EXPECT_EQ(r.rig.pc.AttrAt(22, 25), kYellowOnBlack);
  EXPECT_FALSE(r.rig.pc.CursorVisible());
}

TEST(RunCommand, AfterTheRunThePageTheViewAndTheRunStateAreAsBefore) {
  RunRig r("[X:TOOL] run the tool");
  // Down and Up return to the same page but leave an extended key as the last one handled, which
  // is why two fields are evened out before the comparison below.
  r.rig.Press().Extended(scan::Down).Extended(scan::Up);
  r.rig.HandleKeys();
  const std::vector<std::string> page = r.Screen();
  // A byte copy of the whole state, so that a field added later is compared as well without a
  // change here.
  std::vector<std::uint8_t> before(sizeof(ViewerState));
  std::memcpy(before.data(), &r.rig.state().viewer, sizeof(ViewerState));
  const std::span<std::uint8_t> region = r.rig.viewer.region().Bytes();
  bool residentWhileRunning = true;
  r.rig.pc.programs.whileRunning = [&](const ModelDosPrograms::Run&) {
    // The region is known to the memory model by its address, so the span taken before the run
    // still serves to ask about it.
    residentWhileRunning = !r.rig.pc.model.memory.Shrunk(region.data());
  };

  // The tag has no -P, so the blank is needed to answer the pause.
  r.rig.Press().Type("x").Type(" ");
  EXPECT_TRUE(r.rig.HandleKeys());
  EXPECT_FALSE(residentWhileRunning) << "the region's memory was given back while the program ran";
  EXPECT_EQ(r.Screen(), page);
  // A reference to the live state, not a copy: the two assignments below write into the running
  // viewer, which is not used for further keys.
  ViewerState& after = r.rig.state().viewer;
  // Only the key being handled differs: X, a plain key, where Up was.
  after.view.lastKey = reinterpret_cast<ViewerState*>(before.data())->view.lastKey;
  after.keyboard.KeyIsExtended = reinterpret_cast<ViewerState*>(before.data())->keyboard.KeyIsExtended;
  EXPECT_EQ(std::memcmp(before.data(), &after, sizeof(ViewerState)), 0);
  EXPECT_EQ(r.rig.state().programs.launchResult, 0);
  EXPECT_EQ(r.rig.pc.ems.OpenHandles(), 0) << "the EMS pages are free again";
  EXPECT_FALSE(r.rig.pc.dos.Exists("C:\\VWSWAP1.$$$"));
}

// Expanded memory is switched off so that the region goes to a file, whose size then shows how
// much of the run state was swapped.
TEST(RunCommand, TheRegionEndsAtTheTopOfTheUsedHeapWhoseBlocksComeBack) {
  RunRig r("[X-P:TOOL] run the tool");
  r.rig.pc.SetEmsInstalled(false);
  Heap& heap = r.rig.pc.machine().heap;
  const std::optional<HeapBlock> block = heap.Allocate(3000);
  ASSERT_TRUE(block.has_value());
  // The period of 253 does not divide the usual block sizes, so bytes put back in the wrong place
  // show: a shift of 512 changes the value by 512 % 253 = 6.
  for (std::size_t i = 0; i < block->size; ++i) heap.Bytes(*block)[i] = static_cast<std::uint8_t>(i % 253);
  std::size_t swapFileBytes = 0;
  r.rig.pc.programs.whileRunning = [&](const ModelDosPrograms::Run&) {
    // A missing file counts as 0 bytes, which fails the size check below instead of stopping
    // inside the hook.
    swapFileBytes = r.rig.pc.dos.Contents("C:\\VWSWAP1.$$$").value_or("").size();
  };
  r.rig.Press().Type("x");
  EXPECT_TRUE(r.rig.HandleKeys());
  // The part swapped is everything in RunState before the heap, the arena's fields before its
  // bytes, and the used bytes themselves. TopOfUsed is read after the run, so this also relies on
  // the heap being as it was.
  EXPECT_EQ(swapFileBytes, offsetof(RunState, heap) + offsetof(HeapArena, bytes) + heap.TopOfUsed())
      << "up to the top of the used heap, not the free heap above it";
  EXPECT_LT(swapFileBytes, sizeof(RunState));
  for (std::size_t i = 0; i < block->size; ++i) {
    ASSERT_EQ(heap.Bytes(*block)[i], static_cast<std::uint8_t>(i % 253)) << "heap byte " << i;
  }
}

// The file has to exist during the run and be gone after it, so its presence is sampled in the
// hook and checked again at the end.
TEST(RunCommand, WithoutEmsTheSwapFileHoldsTheViewerAndIsGoneAfter) {
  RunRig r("[X-P:TOOL] run the tool");
  r.rig.pc.SetEmsInstalled(false);
  bool fileWhileRunning = false;
  r.rig.pc.programs.whileRunning = [&](const ModelDosPrograms::Run&) {
    fileWhileRunning = r.rig.pc.dos.Exists("C:\\VWSWAP1.$$$");
  };
  r.rig.Press().Type("x");
  EXPECT_TRUE(r.rig.HandleKeys()) << "no pause with -P";
  EXPECT_TRUE(fileWhileRunning);
  EXPECT_FALSE(r.rig.pc.dos.Exists("C:\\VWSWAP1.$$$"));
  EXPECT_EQ(r.rig.Row(6), " run the tool");
}

// With -S the region must not be given back even though expanded memory is there to take it.
TEST(RunCommand, WithNoSwapTheViewerStaysInMemory) {
  RunRig r("[X-S-P:TOOL] run the tool");
  bool resident = false;
  const std::span<std::uint8_t> region = r.rig.viewer.region().Bytes();
  r.rig.pc.programs.whileRunning = [&](const ModelDosPrograms::Run&) {
    resident = !r.rig.pc.model.memory.Shrunk(region.data());
  };
  r.rig.Press().Type("x");
  EXPECT_TRUE(r.rig.HandleKeys());
  EXPECT_TRUE(resident);
  EXPECT_EQ(r.rig.pc.programs.runs.size(), 1u);
}

struct FailureCase {
  std::string label;                 // test name
  std::string tag;                   // the program line's tag
  bool removeProgram;                // the file is not there
  DosError answer;                   // what DOS answers to the run
  std::vector<std::string> rows;     // rows 10.. as shown, centred
};

class RunFailure : public testing::TestWithParam<FailureCase> {};

// An odd remainder goes to the right: a text of 31 characters gets (80 - 31) / 2 = 24 blanks
// before it and 25 after. The text may have at most 80 characters, as the subtraction is unsigned
// and would wrap.
std::string Centred(const std::string& text) {
  const std::size_t left = (80 - text.size()) / 2;
  std::string row(left, ' ');
  row += text;
  row.resize(80, ' ');
  return row;
}

// Two viewers are used: the first is left waiting at the message so that it can be read, the
// second gets the key and must return to its page.
TEST_P(RunFailure, IsReportedOnAClearedScreenUntilAKey) {
  const FailureCase& c = GetParam();
  // Applied to both viewers after their start and before the x, so the failure is met by the
  // launch itself.
  const auto failing = [&c](RunRig& r) {
    if (c.removeProgram) r.rig.pc.dos.Remove("C:\\TOOL.EXE");
    r.rig.pc.programs.answer = c.answer;
  };
  // The message, while the viewer waits for the key.
  RunRig r(c.tag + " run the tool");
  failing(r);
  r.rig.Press().Type("x");
  EXPECT_THROW(r.rig.HandleKeys(), ScriptExhausted) << "a failure waits for a key, -P or not";
  for (std::size_t i = 0; i < c.rows.size(); ++i) {
    EXPECT_EQ(r.rig.pc.RowText(static_cast<std::uint8_t>(10 + i)), Centred(c.rows[i])) << "row " << 10 + i;
  }
  // The first column of the text, counted from 1: for 31 characters it is 24 + 1 = 25.
  const std::size_t textColumn = (80 - c.rows[0].size()) / 2 + 1;
  EXPECT_EQ(r.rig.pc.AttrAt(static_cast<std::uint8_t>(textColumn), 10), kYellowOnBlack);
  // The row below the last message row must be blank, so a message with more rows than listed is
  // noticed; row 1 shows that the Executing line is gone too.
  EXPECT_EQ(r.rig.pc.RowText(static_cast<std::uint8_t>(10 + c.rows.size())), std::string(80, ' '));
  EXPECT_EQ(r.rig.pc.RowText(1), std::string(80, ' '));

  // With the key, the same page again.
  RunRig again(c.tag + " run the tool");
  failing(again);
  const std::vector<std::string> page = again.Screen();
  again.rig.Press().Type("x").Type(" ");
  EXPECT_TRUE(again.rig.HandleKeys());
  EXPECT_EQ(again.Screen(), page);
  // The message itself must have used up the blank; a key left over would go on to the viewer as a
  // command.
  EXPECT_EQ(again.rig.pc.keys.KeysLeft(), 0u);
}

// The first two cases fail at the search for the name, so the answer from DOS stays kNone. The
// memory message takes rows 10 to 13, each centred by itself. Two different DOS errors share the
// "Cannot execute" text.
INSTANTIATE_TEST_SUITE_P(
    Failures, RunFailure,
    testing::Values(FailureCase{"NotFound", "[X-P:TOOL]", true, DosError::kNone, {"TOOL not found.  Press any key."}},
                    // A blank where the name should be: the empty name is looked for and not found.
                    FailureCase{"BlankName", "[X-P: TOOL]", false, DosError::kNone, {" not found.  Press any key."}},
                    FailureCase{"NotEnoughMemory",
                                "[X-P:TOOL]",
                                false,
                                DosError::kNotEnoughMemory,
                                {"Not enough memory to run program.", "Consider increasing the availability of",
                                 "either EMS memory or disk space on current drive.", "Press any key."}},
                    FailureCase{"AccessDenied", "[X-P:TOOL]", false, DosError::kAccessDenied, {"Cannot execute TOOL   Press any key."}},
                    FailureCase{"BadFormat", "[X-P:TOOL]", false, DosError::kBadFormat, {"Cannot execute TOOL   Press any key."}}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.label; });

// Without the colon the tag names no program, so x must be handled quietly: no run, no message and
// no pause, which would throw here for want of a key.
TEST(RunCommand, ATagThatCannotBeRunShowsAndRunsNothing) {
  RunRig r("[X-P TOOL] no colon");
  const std::vector<std::string> page = r.Screen();
  r.rig.Press().Type("x");
  EXPECT_TRUE(r.rig.HandleKeys());
  EXPECT_TRUE(r.rig.pc.programs.runs.empty());
  EXPECT_EQ(r.Screen(), page);
}

struct RowsCase {
  AdapterModel adapter;  // an EGA shows 43 rows, a VGA 43 or 50
  std::uint8_t rows;     // the viewer's rows before the program
};

// GoogleTest finds this through the argument's type and uses it in failure output. The int() is
// needed because a uint8_t would be streamed as a character, 50 as the digit 2.
void PrintTo(const RowsCase& c, std::ostream* os) {
  *os << (c.adapter == AdapterModel::EgaColour ? "Ega" : "Vga") << int(c.rows);
}

class ManyRowsComeBack : public testing::TestWithParam<RowsCase> {};

TEST_P(ManyRowsComeBack, AfterAProgramThatLeft25) {
  const RowsCase& c = GetParam();
  RunRig r("[X-P:TOOL] run the tool", PcConfig{.adapter = c.adapter, .initialMode = 3, .rows = c.rows});
  // Without this start the rest would prove nothing, as a viewer already at 25 rows has no rows to
  // get back.
  ASSERT_EQ(r.rig.run().screenRows, c.rows);
  // Setting mode 3 puts the adapter back to 25 rows, so the viewer has to restore both the small
  // font and the row count.
  r.rig.pc.programs.whileRunning = [&](const ModelDosPrograms::Run&) { r.rig.pc.machine().video.SetMode(3); };
  r.rig.Press().Type("x");
  EXPECT_TRUE(r.rig.HandleKeys());
  EXPECT_EQ(r.rig.run().screenRows, c.rows);
  EXPECT_EQ(r.rig.pc.pc.Rows(), c.rows);
  // Characters 8 lines high are what give the larger counts: 350 / 8 = 43 rows and 400 / 8 = 50.
  EXPECT_EQ(r.rig.pc.pc.CharacterHeight(), 8) << "the 8x8 font";
  EXPECT_EQ(r.rig.Row(c.rows).substr(0, 3), " L:") << "the status row on the last row";
  EXPECT_EQ(r.rig.Row(6), " run the tool");
  EXPECT_FALSE(r.rig.pc.CursorVisible());
}

INSTANTIATE_TEST_SUITE_P(Rows, ManyRowsComeBack,
                         testing::Values(RowsCase{AdapterModel::EgaColour, 43}, RowsCase{AdapterModel::VgaColour, 43},
                                         RowsCase{AdapterModel::VgaColour, 50}),
                         [](const testing::TestParamInfo<RowsCase>& info) {
                           // Test names may hold only letters, digits and underscores, and must
                           // differ within the suite, so they read Ega43, Vga43 and Vga50.
                           return std::string(info.param.adapter == AdapterModel::EgaColour ? "Ega" : "Vga") +
                                  std::to_string(info.param.rows);
                         });

// The host's screen measured again when the viewer takes it back (a
// terminal resized while the program ran): the rows follow it, and the
// return to 43 or 50 rows gives no more than it shows.
struct ScreenChangeCase {
  std::string label;        // test name
  std::uint8_t rowsBefore;  // the viewer's rows before the program
  std::uint8_t hostRows;    // what the host's screen holds afterwards
};

class RowsFollowTheScreen : public testing::TestWithParam<ScreenChangeCase> {};

// Here the screen itself changes size during the run, with no mode set. The viewer must adopt the
// new count in both directions and draw its status row on the new last row.
TEST_P(RowsFollowTheScreen, AfterTheProgram) {
  const ScreenChangeCase& c = GetParam();
  RunRig r("[X-P:TOOL] run the tool", PcConfig{.adapter = AdapterModel::VgaColour, .initialMode = 3, .rows = c.rowsBefore});
  ASSERT_EQ(r.rig.run().screenRows, c.rowsBefore);
  r.rig.pc.programs.whileRunning = [&](const ModelDosPrograms::Run&) { r.rig.pc.pc.FitTextRows(c.hostRows); };
  r.rig.Press().Type("x");
  EXPECT_TRUE(r.rig.HandleKeys());
  EXPECT_EQ(r.rig.run().screenRows, c.hostRows);
  EXPECT_EQ(r.rig.pc.pc.Rows(), c.hostRows);
  EXPECT_EQ(r.rig.Row(c.hostRows).substr(0, 3), " L:") << "the status row on the screen's last row";
  EXPECT_EQ(r.rig.Row(6), " run the tool");
}

// Two cases shrink and two grow: from 25 to 43 the viewer gains rows it did not have before the
// program.
INSTANTIATE_TEST_SUITE_P(Screens, RowsFollowTheScreen,
                         testing::Values(ScreenChangeCase{"FiftyIntoTwentyFive", 50, 25},
                                         ScreenChangeCase{"FiftyIntoFortyThree", 50, 43},
                                         ScreenChangeCase{"TwentyFiveIntoFortyThree", 25, 43},
                                         ScreenChangeCase{"FortyThreeIntoFifty", 43, 50}),
                         [](const testing::TestParamInfo<ScreenChangeCase>& info) { return info.param.label; });

TEST(RunCommand, AfterAGraphicsModeTheViewerIsBackInColourText) {
  RunRig r("[X-P:TOOL] run the tool");
  // The program ends without leaving graphics, so the viewer has to set its text mode again before
  // it can draw the page.
  r.rig.pc.programs.whileRunning = [&](const ModelDosPrograms::Run&) { r.rig.pc.machine().video.SetMode(0x12); };
  r.rig.Press().Type("x");
  EXPECT_TRUE(r.rig.HandleKeys());
  EXPECT_EQ(r.rig.pc.machine().video.CurrentMode(), 3);
  EXPECT_TRUE(r.rig.pc.pc.InTextMode());
  EXPECT_EQ(r.rig.Row(6), " run the tool");
  // With blinking off, the top bit of an attribute selects a bright background instead, and a mode
  // set turns blinking on again.
  EXPECT_FALSE(r.rig.pc.pc.BlinkEnabled()) << "bright backgrounds again";
}

// A region whose memory the host will not give back after the run.
class UngrowableRegion : public MappedSwapRegion {
 public:
  using MappedSwapRegion::MappedSwapRegion;
  // The base class really does take the memory back and only the answer is false, so the caller
  // sees a refusal while the bytes stay usable for the rest of the test.
  bool TakeBack() override {
    MappedSwapRegion::TakeBack();
    return false;
  }
};

struct FatalCase {
  std::string label;  // test name
  bool ems;           // expanded memory installed
  bool ungrowable;    // the region's memory cannot be taken back
  int exitCode;       // how the process ends
};

class FatalEnd : public testing::TestWithParam<FatalCase> {};

// The tag asks for a pause, but the process ends before one is reached, so a single x is enough.
TEST_P(FatalEnd, EndsAtOnceWithTheScreenAsGivenToTheProgram) {
  const FatalCase& c = GetParam();
  TestDocument doc(DocumentWith("[X:TOOL] run the tool"));
  TestPc pc;
  pc.process.SetEnvironment("VIEWER_SWAP_DIR", "C:\\");
  pc.dos.AddFile("C:\\TOOL.EXE", "program");
  pc.SetEmsInstalled(c.ems);
  // The region covers a whole RunState, since the viewer keeps its run state inside it. The viewer
  // becomes its owner.
  std::unique_ptr<SwapRegion> region = c.ungrowable
                                           ? std::make_unique<UngrowableRegion>(sizeof(RunState), pc.model.memory)
                                           : std::make_unique<MappedSwapRegion>(sizeof(RunState), pc.model.memory);
  Viewer viewer(pc.machine(), doc.image(), std::move(region));
  viewer.StartServices();
  viewer.Start();
  // The damage is done during the run, when swapping out has already succeeded, so it can only hit
  // the way back. The ungrowable region needs none, as its TakeBack fails by itself.
  pc.programs.whileRunning = [&](const ModelDosPrograms::Run&) {
    if (c.ungrowable) return;
    if (c.ems) {
      pc.ems.FailMapAfter(0);
    } else {
      // An emptied file still exists and opens, but cannot supply the bytes to be read back.
      pc.dos.Entry("C:\\VWSWAP1.$$$")->bytes.clear();
    }
  };
  pc.keys.Type("x");
  EXPECT_EXIT_CODE(c.exitCode, viewer.mainLoop().HandleKey());
  EXPECT_TRUE(pc.process.exitedImmediately());
  EXPECT_NE(pc.process.exitReason().find("(exit " + std::to_string(c.exitCode) + ")"), std::string::npos)
      << "the end says why, in words: " << pc.process.exitReason();
  EXPECT_EQ(pc.RowTrimmed(1), "Executing TOOL") << "the screen stays as the program found it";
  EXPECT_TRUE(pc.CursorVisible());
  EXPECT_TRUE(pc.pc.BlinkEnabled()) << "blinking back on, as for DOS";
  // An ordinary exit would release the swap, so pages or a file still present show that the
  // handlers were passed over.
  if (c.ems) {
    EXPECT_EQ(pc.ems.OpenHandles(), 1) << "no exit handler gave the pages back";
  } else {
    EXPECT_TRUE(pc.dos.Exists("C:\\VWSWAP1.$$$")) << "no exit handler deleted the file";
  }
}

// The last case has expanded memory as well, so its check is on the open handle, not on the file.
INSTANTIATE_TEST_SUITE_P(Ends, FatalEnd,
                         testing::Values(FatalCase{"EmsMappingFails", true, false, 253},
                                         FatalCase{"SwapFileShort", false, false, 254},
                                         FatalCase{"MemoryNotTakenBack", true, true, 255}),
                         [](const testing::TestParamInfo<FatalCase>& info) { return info.param.label; });

}  // namespace
