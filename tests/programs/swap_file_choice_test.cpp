// Which swap file name a launch takes on the model disk: leftovers from an
// earlier day are deleted and their name reused, files of runs in progress
// (today's or yesterday's, by the whole date) make the digit count up, to 9 at most.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/host/host_dos.h"
#include "platform/printer/no_printer_device.h"
#include "platform/model/model_dos_disks.h"
#include "platform/model/model_dos_programs.h"

#include "programs/swap_file_name.h"
#include "tests/support/test_pc.h"

namespace {

// The attributes the swapper gives its own files. An ordinary DOS directory search passes over
// such files, so the choice has to ask for them to see a leftover.
constexpr std::uint8_t kHiddenSystem = dos_attr::kHidden | dos_attr::kSystem;

// Today is fixed at 15 June 1995, so a file is old when its day is below 14 or its month below 5.
class SwapFileChoice : public testing::Test {
 protected:
  SwapFileChoice() { t.dos.SetToday(1995, 6, 15); }
  // A swap file with the digit, dated day.month.1995.
  void LeaveSwapFile(char digit, std::uint8_t day, std::uint8_t month = 6, std::uint8_t extra = 0) {
    // AddFile returns the new entry, whose date is then overwritten with the packed one. The extra
    // attributes are added to hidden and system, not put in their place.
    t.dos.AddFile(Name(digit), "old", kHiddenSystem | extra).date = PackDate(1995, month, day);
  }
  // Upper case here, lower case in the chosen name: the model disk matches them without regard to
  // case.
  static std::string Name(char digit) { return std::string("C:\\VWSWAP") + digit + ".$$$"; }
  std::string Choose() {
    // The directory already ends in a backslash, so the '/' is not added. The digit goes in by
    // reference and carries over from one call to the next.
    return ChooseSwapFile(t.machine().dos.files, t.machine().dos.disks, "C:\\", '/', digit).str();
  }

  TestPc t;
  char digit = '1';
};

TEST_F(SwapFileChoice, WithNoFileTheFirstNameIsTaken) {
  EXPECT_EQ(Choose(), "C:\\vwswap1.$$$");
  EXPECT_EQ(digit, '1');
}

// Day 13 is below 15 - 1 = 14, so the file is old.
TEST_F(SwapFileChoice, AFileFromTwoDaysBeforeIsDeletedAndItsNameReused) {
  LeaveSwapFile('1', 13);
  EXPECT_EQ(Choose(), "C:\\vwswap1.$$$");
  EXPECT_FALSE(t.dos.Exists(Name('1'))) << "the leftover is deleted";
}

// Day 14 is not below 14, so the file may belong to a run that began before midnight and is left
// alone.
TEST_F(SwapFileChoice, AFileFromYesterdayBelongsToARunningViewer) {
  LeaveSwapFile('1', 14);
  EXPECT_EQ(Choose(), "C:\\vwswap2.$$$");
  EXPECT_EQ(digit, '2') << "the digit keeps its value for the next launch";
  EXPECT_TRUE(t.dos.Exists(Name('1')));
}

// Day 20 alone would look recent; the month decides, as 4 is below 6 - 1 = 5.
TEST_F(SwapFileChoice, ALeftoverOfAnEarlierMonthIsOld) {
  LeaveSwapFile('1', 20, 4);
  EXPECT_EQ(Choose(), "C:\\vwswap1.$$$");
}

// The count stops at 9 without looking at that file, so the name returned may exist. The caller
// has to create the file in a way that fails if it is there.
TEST_F(SwapFileChoice, WithOneToEightInUseNineIsTakenUnseen) {
  for (char d = '1'; d <= '8'; ++d) LeaveSwapFile(d, 15);
  LeaveSwapFile('9', 15);
  EXPECT_EQ(Choose(), "C:\\vwswap9.$$$");
  EXPECT_TRUE(t.dos.Exists(Name('9'))) << "taken, not deleted: the create will refuse it";
  EXPECT_EQ(Choose(), "C:\\vwswap9.$$$") << "the digit stays at 9";
}

// Day 2 is old, but the read-only attribute makes the delete fail, so the digit moves on as for a
// file in use.
TEST_F(SwapFileChoice, AnOldFileThatCannotBeDeletedCountsAsInUse) {
  LeaveSwapFile('1', 2, 6, dos_attr::kReadOnly);
  EXPECT_EQ(Choose(), "C:\\vwswap2.$$$");
}

// A host file's modification time set to local noon of a date.
void SetLocalDate(const std::filesystem::path& path, int year, int month, int day) {
  struct tm local {};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = 12;
  local.tm_isdst = -1;
  const timespec stamp{std::mktime(&local), 0};
  const timespec times[2] = {stamp, stamp};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The same on the host's own files, their dates set on the disk; today
// comes from the model DOS, so that the case runs on every day of the year,
// here across a month's end.
TEST(SwapFileChoiceOnTheHost, AnOldLeftoverIsDeletedARecentOneCountsUp) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("viewer-swapname-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  NoPrinterDevice printer;
  ModelDosPrograms programs;
  HostDos host(printer, programs, 0);
  ModelFileSystem clock;
  clock.SetToday(2026, 6, 1);
  ModelDosDisks disks(clock);
  const std::filesystem::path one = dir / "vwswap1.$$$", two = dir / "vwswap2.$$$";
  std::ofstream(one) << "left over";
  SetLocalDate(one, 2026, 5, 28);
  std::ofstream(two) << "a run in progress";
  SetLocalDate(two, 2026, 5, 31);
  char digit = '1';
  EXPECT_EQ(ChooseSwapFile(host.services().files, disks, dir.string(), '/', digit).str(), one.string());
  EXPECT_FALSE(std::filesystem::exists(one)) << "deleted";
  std::ofstream(one) << "now in progress too";
  EXPECT_EQ(ChooseSwapFile(host.services().files, disks, dir.string(), '/', digit).str(),
            (dir / "vwswap3.$$$").string());
  EXPECT_TRUE(std::filesystem::exists(two));
  std::filesystem::remove_all(dir);
}

// The variables are set from the weakest to the strongest, each added while the earlier ones stay,
// so every step shows the new one winning.
TEST(SwapDirectorySetting, TheSettingThenTheUsersRuntimeDirectoryThenTmp) {
  TestProcess process;
  EXPECT_EQ(SwapDirectory(process), "/tmp");
  process.SetEnvironment("TMPDIR", "/var/tmp/me");
  EXPECT_EQ(SwapDirectory(process), "/var/tmp/me");
  process.SetEnvironment("XDG_RUNTIME_DIR", "/run/user/1000");
  EXPECT_EQ(SwapDirectory(process), "/run/user/1000");
  process.SetEnvironment("VIEWER_SWAP_DIR", "/srv/swap");
  EXPECT_EQ(SwapDirectory(process), "/srv/swap");
  EXPECT_EQ(SwapFilePath("/srv/swap", '/', '4'), "/srv/swap/vwswap4.$$$");
  // A directory that already ends in the separator does not get a second one.
  EXPECT_EQ(SwapFilePath("/srv/swap/", '/', '4'), "/srv/swap/vwswap4.$$$");
}

TEST(FixedDisk, OnlyTheMediaDescriptorF8IsAFixedDisk) {
  TestPc t;
  EXPECT_TRUE(IsFixedDisk(t.machine().dos.disks));
  t.dos.SetMedia('C', 0xF0);
  EXPECT_FALSE(IsFixedDisk(t.machine().dos.disks));
  // A drive that gives no descriptor counts as not fixed.
  t.dos.SetMedia('C', std::nullopt);
  EXPECT_FALSE(IsFixedDisk(t.machine().dos.disks));
}

}  // namespace
