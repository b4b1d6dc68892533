// The swapper on the model PC: where the region goes (EMS first, then the
// swap file with the free-space test), the round trip byte for byte, the
// swap-out failures that leave the viewer as it was, and the three ends
// when the region cannot be brought back.

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "programs/launcher.h"
#include "programs/swapper.h"
#include "tests/support/test_pc.h"

namespace {

// Exercises the swapper directly, without a viewer around it, on a region of 40000 bytes filled
// with a known pattern. The normal order is PrepareSwap, which claims pages or creates the file,
// then RunSwappedOut, which moves the region out, runs the program and brings the region back,
// then ReleaseSwap. Tests look at the store from the whileRunning hook and compare the region with
// the pattern afterwards. A failure on the way out must return with the region untouched; one on
// the way back ends the process.
constexpr std::size_t kRegionBytes = 40000;
const std::string kSwapFile = "C:\\VWSWAP1.$$$";

// A region whose memory the host will not give back after the run.
class UngrowableRegion : public MappedSwapRegion {
 public:
  using MappedSwapRegion::MappedSwapRegion;
  bool TakeBack() override {
    MappedSwapRegion::TakeBack();  // so that the test can still look at it
    return false;
  }
};

// The member order is the construction order and has to stay: the region takes its memory from t,
// and the swapper refers to t, the region and state. They are destroyed in reverse, so the swapper
// goes before what it uses.
class SwapperTest : public testing::Test {
 protected:
  explicit SwapperTest(bool ungrowable = false)
      : region(ungrowable ? std::make_unique<UngrowableRegion>(kRegionBytes, t.model.memory)
                          : std::make_unique<MappedSwapRegion>(kRegionBytes, t.model.memory)),
        swapper(t.model.services, t.process, *region, state) {
    // The i / 251 term keeps the pages from being alike, as i * 7 alone repeats every 256 bytes.
    // The three pages start with 0, 65 and 130, so pages brought back in the wrong order show.
    for (std::size_t i = 0; i < kRegionBytes; ++i) region->Bytes()[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    pattern.assign(region->Bytes().begin(), region->Bytes().end());
    swapper.InitSwapper();
  }
  // One past the last byte. PrepareSwap takes the end of the part to swap, so this asks for the
  // whole region.
  const std::uint8_t* End() { return region->Bytes().data() + kRegionBytes; }
  // Reads the region's memory, so it may be called only when that memory has been taken back.
  bool RegionIntact() { return std::equal(pattern.begin(), pattern.end(), region->Bytes().begin()); }
  // A missing file gives an empty vector, the same as an empty file; neither can equal the
  // pattern.
  std::vector<std::uint8_t> SwapFileBytes() {
    const std::optional<std::string> bytes = t.dos.Contents(kSwapFile);
    return bytes ? std::vector<std::uint8_t>(bytes->begin(), bytes->end()) : std::vector<std::uint8_t>();
  }

  TestPc t;
  std::unique_ptr<MappedSwapRegion> region;
  SwapState state;
  Swapper swapper;
  std::vector<std::uint8_t> pattern;  // what the region held before
};

// 40000 / 16384 is a little over 2.4, which rounds up to 3 pages. They are claimed by PrepareSwap
// already, before any program runs.
TEST_F(SwapperTest, WithEnoughEmsNoSwapFileIsMade) {
  const std::uint16_t freeBefore = t.ems.FreePages();
  ASSERT_TRUE(swapper.PrepareSwap(End(), kSwapFile));
  EXPECT_TRUE(state.emsReady);
  EXPECT_FALSE(state.diskReady);
  EXPECT_EQ(state.swapSize, 40000);
  EXPECT_EQ(t.ems.FreePages(), freeBefore - 3) << "40000 bytes take 3 pages of 16 KB";
  EXPECT_FALSE(t.dos.Exists(kSwapFile));
  swapper.ReleaseSwap();
  EXPECT_EQ(t.ems.FreePages(), freeBefore);
  EXPECT_EQ(t.ems.OpenHandles(), 0);
}

TEST_F(SwapperTest, WithTooFewEmsPagesTheSwapFileIsUsed) {
  // Leaves 2 free pages, one short of the 3 needed. The handle of this allocation is the one still
  // counted as open below.
  ASSERT_TRUE(t.ems.Allocate(static_cast<std::uint16_t>(t.ems.FreePages() - 2)).ok());
  ASSERT_TRUE(swapper.PrepareSwap(End(), kSwapFile));
  EXPECT_FALSE(state.emsReady);
  EXPECT_TRUE(state.diskReady);
  ASSERT_TRUE(t.dos.Exists(kSwapFile));
  EXPECT_EQ(t.dos.Entry(kSwapFile)->attributes & (dos_attr::kHidden | dos_attr::kSystem),
            dos_attr::kHidden | dos_attr::kSystem);
  EXPECT_EQ(t.ems.OpenHandles(), 1) << "only the test's own pages";
  swapper.ReleaseSwap();
  EXPECT_FALSE(t.dos.Exists(kSwapFile)) << "closed and deleted";
}

// The name for a signal end is registered when the file is made and withdrawn when it is deleted.
// The run in between must not clear it, since the file outlives the run.
TEST_F(SwapperTest, WhileTheSwapFileIsThereASignalEndWouldDeleteIt) {
  t.SetEmsInstalled(false);
  EXPECT_EQ(t.process.signalEndRemoval(), "");
  ASSERT_TRUE(swapper.PrepareSwap(End(), kSwapFile));
  EXPECT_EQ(t.process.signalEndRemoval(), kSwapFile) << "made: a signal end deletes it";
  EXPECT_EQ(swapper.RunSwappedOut("C:\\TOOL.EXE", ""), 0);
  EXPECT_EQ(t.process.signalEndRemoval(), kSwapFile) << "still there after the run";
  swapper.ReleaseSwap();
  EXPECT_EQ(t.process.signalEndRemoval(), "") << "deleted: nothing left for a signal end";
}

TEST_F(SwapperTest, ExpandedMemoryLeavesNoFileForASignalEnd) {
  ASSERT_TRUE(swapper.PrepareSwap(End(), kSwapFile));
  ASSERT_TRUE(state.emsReady);
  EXPECT_EQ(t.process.signalEndRemoval(), "");
  swapper.ReleaseSwap();
}

// The free space must exceed the region: 40000 bytes are refused and 40001 are enough. The refusal
// leaves no file and does not stop a second attempt.
TEST_F(SwapperTest, FreeSpaceEqualToTheRegionIsRefused) {
  t.SetEmsInstalled(false);
  t.dos.SetFreeBytes('C', kRegionBytes);
  EXPECT_FALSE(swapper.PrepareSwap(End(), kSwapFile));
  EXPECT_FALSE(t.dos.Exists(kSwapFile));
  t.dos.SetFreeBytes('C', kRegionBytes + 1);
  EXPECT_TRUE(swapper.PrepareSwap(End(), kSwapFile));
}

// Both calls are made with D: current, so the second one shows that a drive in the name takes
// precedence.
TEST_F(SwapperTest, ANameWithoutDriveUsesTheCurrentDrivesFreeSpace) {
  t.SetEmsInstalled(false);
  t.dos.AddDrive('D', 0xF8, 100);
  t.dos.SetCurrentDrive('D');
  EXPECT_FALSE(swapper.PrepareSwap(End(), "\\VWSWAP1.$$$")) << "D: has 100 bytes free";
  EXPECT_TRUE(swapper.PrepareSwap(End(), kSwapFile)) << "C: has room";
}

TEST_F(SwapperTest, WithoutEmsAndWithoutAFileNameThereIsNoSwap) {
  t.SetEmsInstalled(false);
  EXPECT_FALSE(swapper.PrepareSwap(End(), ""));
  EXPECT_FALSE(state.emsReady || state.diskReady);
}

// The second call answers false without claiming more pages or losing the first handle. A new swap
// can be prepared only after ReleaseSwap.
TEST_F(SwapperTest, ASwapAlreadyPreparedIsNotPreparedAgain) {
  ASSERT_TRUE(swapper.PrepareSwap(End(), kSwapFile));
  EXPECT_FALSE(swapper.PrepareSwap(End(), kSwapFile));
  EXPECT_EQ(t.ems.OpenHandles(), 1);
}

// The creation must fail on an existing name and not truncate the file, which may hold the memory
// of another running viewer.
TEST_F(SwapperTest, AnExistingFileIsNeverTakenOver) {
  t.SetEmsInstalled(false);
  t.dos.AddFile(kSwapFile, "another run's");
  EXPECT_FALSE(swapper.PrepareSwap(End(), kSwapFile));
  EXPECT_EQ(t.dos.Contents(kSwapFile), "another run's");
}

TEST_F(SwapperTest, TheRegionGoesToThreeEmsPagesTheLastHolding7232Bytes) {
  ASSERT_TRUE(swapper.PrepareSwap(End(), kSwapFile));
  std::vector<std::uint8_t> lastPage;
  t.programs.whileRunning = [&](const ModelDosPrograms::Run&) {
    // Pages count from 0, so page 2 is the third. Mapping it here changes what the frame shows, so
    // the swapper has to map its pages afresh on the way back. A failed ASSERT leaves only this
    // hook, and the comparison below then fails on an empty lastPage.
    ASSERT_EQ(t.ems.Map(state.emsHandle, 2, 0), kEmsOk);
    const std::span<std::uint8_t> frame = t.ems.FramePage(0);
    lastPage.assign(frame.begin(), frame.begin() + 7232);
    EXPECT_NE(t.ems.Map(state.emsHandle, 3, 0), kEmsOk) << "there is no fourth page";
  };
  EXPECT_EQ(swapper.RunSwappedOut("C:\\TOOL.EXE", "a b"), 0);
  // Two full pages hold 2 * 16384 = 32768 bytes, leaving 40000 - 32768 = 7232 for the last.
  EXPECT_EQ(lastPage, std::vector<std::uint8_t>(pattern.begin() + 32768, pattern.end()));
  EXPECT_TRUE(RegionIntact());
  ASSERT_EQ(t.programs.runs.size(), 1u);
  EXPECT_EQ(t.programs.runs[0].path, "C:\\TOOL.EXE");
  EXPECT_EQ(t.programs.runs[0].commandTail, "a b");
}

TEST_F(SwapperTest, TheRegionGoesToTheSwapFileAndComesBackByteForByte) {
  t.SetEmsInstalled(false);
  ASSERT_TRUE(swapper.PrepareSwap(End(), kSwapFile));
  std::vector<std::uint8_t> onDisk;
  // Read during the run, because the content at that moment is what the region will be restored
  // from.
  t.programs.whileRunning = [&](const ModelDosPrograms::Run&) { onDisk = SwapFileBytes(); };
  EXPECT_EQ(swapper.RunSwappedOut("C:\\TOOL.EXE", ""), 0);
  EXPECT_EQ(onDisk, pattern) << "the whole region was on the disk while the program ran";
  EXPECT_TRUE(RegionIntact());
  swapper.ReleaseSwap();
  EXPECT_FALSE(t.dos.Exists(kSwapFile));
}

// Host paths run to thousands of characters: the core block holds any path
// the host can run, not only DOS's 63 or a length byte's 255.
TEST_F(SwapperTest, AProgramPathOfAnyLengthTheHostTakesRunsSwappedOut) {
  // 255 and 256 lie on both sides of what a length byte can hold, and kMaxProgramPath is the
  // longest path accepted.
  for (const std::size_t length : {std::size_t{255}, std::size_t{256}, std::size_t{1000}, kMaxProgramPath}) {
    SCOPED_TRACE(length);
    // Forgets the previous round, so that the count of 1 and runs[0] belong to this length.
    t.programs.runs.clear();
    // The drive and backslash take 3 characters and the extension 4, hence the 7.
    const std::string path = "C:\\" + std::string(length - 7, 'D') + ".EXE";
    ASSERT_EQ(path.size(), length);
    ASSERT_TRUE(swapper.PrepareSwap(End(), kSwapFile));
    EXPECT_EQ(swapper.RunSwappedOut(path, "a"), 0);
    swapper.ReleaseSwap();
    ASSERT_EQ(t.programs.runs.size(), 1u);
    EXPECT_EQ(t.programs.runs[0].path, path);
    EXPECT_TRUE(RegionIntact());
  }
}

// The path is 7 characters over the limit, so the launcher must fall back to a run without
// swapping and still report success. It goes through the launcher because the choice between the
// two ways is made there.
TEST_F(SwapperTest, ALongerPathRunsWithTheViewerResident) {
  const std::string path = "C:\\" + std::string(kMaxProgramPath, 'D') + ".EXE";
  t.dos.AddFile(path, "program");
  t.process.SetEnvironment("VIEWER_SWAP_DIR", "C:\\");
  ProgramState programState;
  const SwapHooks hooks = swapper.Hooks();
  Launcher launcher(t.machine(), t.machine().dos, programState, hooks);
  // Starts as true, so a hook that was not called would fail the test as well.
  bool swappedOut = true;
  t.programs.whileRunning = [&](const ModelDosPrograms::Run&) { swappedOut = t.ems.OpenHandles() > 0; };
  launcher.LaunchProgram(path, "", SwapChoice::kWhenPossible);
  EXPECT_EQ(programState.launchResult, kLaunchRan);
  ASSERT_EQ(t.programs.runs.size(), 1u);
  EXPECT_EQ(t.programs.runs[0].path, path);
  EXPECT_FALSE(swappedOut);
}

// 8 is the DOS error for too little memory. It is passed on as the result only after the region
// has been swapped out and brought back.
TEST_F(SwapperTest, AProgramDosRefusesStillLeavesTheViewerRestored) {
  ASSERT_TRUE(swapper.PrepareSwap(End(), kSwapFile));
  t.programs.answer = DosError::kNotEnoughMemory;
  EXPECT_EQ(swapper.RunSwappedOut("C:\\BIG.EXE", ""), 8);
  EXPECT_TRUE(RegionIntact());
  swapper.ReleaseSwap();
  EXPECT_EQ(t.ems.OpenHandles(), 0);
}

// The fault is set after PrepareSwap, so creating the file succeeds and the writing fails. The
// result 1 then means that nothing was run.
TEST_F(SwapperTest, AFailedWriteToTheSwapFileRunsNothingAndChangesNothing) {
  t.SetEmsInstalled(false);
  ASSERT_TRUE(swapper.PrepareSwap(End(), kSwapFile));
  t.dos.FailWritesAfter(1000);
  EXPECT_EQ(swapper.RunSwappedOut("C:\\TOOL.EXE", ""), 1);
  EXPECT_TRUE(t.programs.runs.empty());
  EXPECT_TRUE(RegionIntact());
}

TEST_F(SwapperTest, AnEmsMappingFailureWhileSwappingOutRunsNothing) {
  ASSERT_TRUE(swapper.PrepareSwap(End(), kSwapFile));
  // Page 1 is the second of three, so the failure comes in the middle of swapping out, not at its
  // start.
  t.ems.FailMapOfPage(1);
  EXPECT_EQ(swapper.RunSwappedOut("C:\\TOOL.EXE", ""), 1);
  EXPECT_TRUE(t.programs.runs.empty());
  EXPECT_TRUE(RegionIntact());
}

TEST_F(SwapperTest, AnEmsMappingFailureWhileSwappingInEndsWith253AndKeepsThePages) {
  ASSERT_TRUE(swapper.PrepareSwap(End(), kSwapFile));
  // Set from the hook, when swapping out is complete, so only the mappings that bring the region
  // back can fail.
  t.programs.whileRunning = [&](const ModelDosPrograms::Run&) { t.ems.FailMapAfter(1); };
  EXPECT_EXIT_CODE(253, swapper.RunSwappedOut("C:\\TOOL.EXE", ""));
  EXPECT_TRUE(t.process.exitedImmediately()) << "the exit handlers do not run";
  EXPECT_EQ(t.ems.OpenHandles(), 1) << "the pages stay allocated";
}

// The file shrinks from 40000 to 30000 bytes, so reading it back gives no error, only too few
// bytes. That has to be treated like a failed read.
TEST_F(SwapperTest, ASwapFileCutShortWhileTheProgramRanEndsWith254AndStaysOnTheDisk) {
  t.SetEmsInstalled(false);
  ASSERT_TRUE(swapper.PrepareSwap(End(), kSwapFile));
  t.programs.whileRunning = [&](const ModelDosPrograms::Run&) { t.dos.Entry(kSwapFile)->bytes.resize(30000); };
  EXPECT_EXIT_CODE(254, swapper.RunSwappedOut("C:\\TOOL.EXE", ""));
  EXPECT_TRUE(t.process.exitedImmediately());
  EXPECT_TRUE(t.dos.Exists(kSwapFile)) << "left behind, hidden, for a later launch to delete";
}

TEST_F(SwapperTest, AReadErrorWhileSwappingInEndsWith254) {
  t.SetEmsInstalled(false);
  ASSERT_TRUE(swapper.PrepareSwap(End(), kSwapFile));
  t.programs.whileRunning = [&](const ModelDosPrograms::Run&) { t.dos.FailReadsAfter(100); };
  EXPECT_EXIT_CODE(254, swapper.RunSwappedOut("C:\\TOOL.EXE", ""));
}

// TEST_F creates its fixture without arguments, so the choice of the other region needs a class of
// its own.
class UngrowableSwapperTest : public SwapperTest {
 protected:
  UngrowableSwapperTest() : SwapperTest(true) {}
};

// Giving back shrinks the block but does not free it: it keeps its address, by which it can be
// asked about and taken back. The inner scope ends the region's life so that the block count can
// be checked afterwards. A refused allocation throws from the constructor, so no region without
// memory comes about.
TEST(MappedSwapRegion, TakesItsBlockFromTheMemoryServiceAndGivesItBackAtTheEnd) {
  ModelDosMemory memory;
  {
    MappedSwapRegion region(kRegionBytes, memory);
    EXPECT_EQ(region.Bytes().size(), kRegionBytes);
    EXPECT_EQ(memory.blocks(), 1);
    ASSERT_TRUE(region.GiveBack());
    EXPECT_TRUE(memory.Shrunk(region.Bytes().data()));
    ASSERT_TRUE(region.TakeBack());
    EXPECT_FALSE(memory.Shrunk(region.Bytes().data()));
  }
  EXPECT_EQ(memory.blocks(), 0);
  memory.refuseAllocate = true;
  EXPECT_THROW(MappedSwapRegion(kRegionBytes, memory), std::bad_alloc);
}

// The program has already run when the refusal comes, and the pages stay claimed because the
// process ends without its exit handlers.
TEST_F(UngrowableSwapperTest, MemoryThatCannotBeTakenBackEndsWith255) {
  ASSERT_TRUE(swapper.PrepareSwap(End(), kSwapFile));
  EXPECT_EXIT_CODE(255, swapper.RunSwappedOut("C:\\TOOL.EXE", ""));
  EXPECT_TRUE(t.process.exitedImmediately());
  EXPECT_EQ(t.programs.runs.size(), 1u) << "the program ran";
  EXPECT_EQ(t.ems.OpenHandles(), 1);
}

// An exception that leaves the program run must not pass code whose memory is still swapped out,
// so the region comes back before it travels on, and the swappedOut flag is cleared.
TEST_F(SwapperTest, WhatUnwindsFromTheProgramRunFindsTheRegionBack) {
  ASSERT_TRUE(swapper.PrepareSwap(End(), kSwapFile));
  struct Unwound {};
  t.programs.whileRunning = [](const ModelDosPrograms::Run&) { throw Unwound{}; };
  EXPECT_THROW(swapper.RunSwappedOut("C:\\TOOL.EXE", ""), Unwound);
  EXPECT_TRUE(RegionIntact());
  EXPECT_FALSE(swapper.core().swappedOut);
}

// ReleaseSwap is not called here: an ordinary exit has to delete the file by itself, unlike the
// ends with 253 to 255, which leave the swap where it is.
TEST_F(SwapperTest, TheExitHandlerReleasesAPreparedSwap) {
  t.SetEmsInstalled(false);
  ASSERT_TRUE(swapper.PrepareSwap(End(), kSwapFile));
  EXPECT_EXIT_CODE(0, t.process.Exit(0));
  EXPECT_FALSE(t.dos.Exists(kSwapFile));
}

}  // namespace
