// The model DOS as tests use it: full disks, failures part way, drives that
// are not ready, the date, the printer BIOS and program execution.

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/model/model_dos.h"

namespace {

// The span points into the text, which must stay alive while it is used.
std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Each test has a ModelDos of its own. Tests arrange the state through disks and then act through
// files and drives, the interfaces a program uses. The three references are bound to parts of dos,
// so dos must be declared before them.
class ModelDosTest : public ::testing::Test {
 protected:
  // The function returns a value, so it can only use EXPECT, as ASSERT needs a void function.
  // After a failed create the test goes on with whatever handle came back.
  DosHandle MakeFile(const std::string& path) {
    auto created = dos.files.Create(path, 0);
    EXPECT_TRUE(created.ok()) << path;
    return created.value;
  }
  ModelDos dos;
  ModelFileSystem& disks = dos.disks;
  DosFiles& files = dos.files;
  DosDisks& drives = dos.drives;
};

TEST_F(ModelDosTest, AFullDiskWritesShortWithoutAnErrorAndDeletingGivesTheSpaceBack) {
  disks.SetFreeBytes('C', 10);
  const DosHandle out = MakeFile("C:\\OUT.TXT");
  auto first = files.Write(out, Bytes("0123456789abcdef"));
  EXPECT_TRUE(first.ok());
  // Sixteen bytes meet ten free ones: the call succeeds and only the count tells that six are
  // missing, so callers must compare it with what they asked for.
  EXPECT_EQ(first.value, 10u);
  auto second = files.Write(out, Bytes("x"));
  EXPECT_TRUE(second.ok());
  EXPECT_EQ(second.value, 0u);
  EXPECT_EQ(drives.FreeBytes(0), 0);
  files.Close(out);
  EXPECT_EQ(disks.Contents("C:\\OUT.TXT"), "0123456789");
  EXPECT_EQ(files.Delete("C:\\OUT.TXT"), DosError::kNone);
  EXPECT_EQ(drives.FreeBytes(0), 10);
}

TEST_F(ModelDosTest, OverwritingInPlaceNeedsNoFreeSpace) {
  disks.AddFile("C:\\A.TXT", "aaaa");
  disks.SetFreeBytes('C', 0);
  auto handle = files.Open("C:\\A.TXT", DosAccess::kReadWrite).value;
  // Four bytes replace existing ones and cost nothing; the fifth would lengthen the file and finds
  // no space, so the count is 4.
  EXPECT_EQ(files.Write(handle, Bytes("bbbbb")).value, 4u);
  files.Close(handle);
  EXPECT_EQ(disks.Contents("C:\\A.TXT"), "bbbb");
}

TEST_F(ModelDosTest, AWriteFailsPartWayAndKeepsWhatCameBefore) {
  // The limit counts bytes over all writes together: "abc" uses three of the five, then "de" goes
  // through and "f" fails.
  disks.FailWritesAfter(5);
  const DosHandle out = MakeFile("C:\\OUT.TXT");
  EXPECT_EQ(files.Write(out, Bytes("abc")).value, 3u);
  // The error does not say that two bytes were stored; only the contents checked at the end show
  // it.
  EXPECT_EQ(files.Write(out, Bytes("defgh")).error, DosError::kWriteFault);
  EXPECT_EQ(files.Write(out, Bytes("i")).error, DosError::kWriteFault) << "the failure stays";
  files.Close(out);
  EXPECT_EQ(disks.Contents("C:\\OUT.TXT"), "abcde");
}

TEST_F(ModelDosTest, AReadFailsPartWay) {
  disks.AddFile("C:\\IN.TXT", "0123456789");
  disks.FailReadsAfter(4);
  auto in = files.Open("C:\\IN.TXT", DosAccess::kRead).value;
  std::uint8_t buffer[3];
  EXPECT_EQ(files.Read(in, buffer).value, 3u);
  // Three of the four good bytes are used up, so this read delivers one, '3', over the first byte
  // of the buffer and then fails.
  EXPECT_EQ(files.Read(in, buffer).error, DosError::kReadFault);
  EXPECT_EQ(buffer[0], '3') << "the byte before the failure arrived";
}

TEST_F(ModelDosTest, AnUnopenableFileRefusesEveryOpen) {
  disks.AddFile("C:\\LOCKED.TXT", "x");
  disks.MakeUnopenable("C:\\LOCKED.TXT");
  EXPECT_EQ(files.Open("C:\\LOCKED.TXT", DosAccess::kRead).error, DosError::kAccessDenied);
  EXPECT_EQ(files.OpenForAppend("C:\\LOCKED.TXT").error, DosError::kAccessDenied);
  EXPECT_EQ(files.Create("C:\\LOCKED.TXT", 0).error, DosError::kAccessDenied);
  // The refused create must not have truncated the file.
  EXPECT_EQ(disks.Contents("C:\\LOCKED.TXT"), "x");
  EXPECT_TRUE(files.FindFirst("C:\\LOCKED.TXT", 0).ok()) << "it is still there";
}

TEST_F(ModelDosTest, ADriveThatIsNotReadyFailsEveryAccess) {
  disks.AddDrive('A', 0xF0, 1457664);
  disks.AddFile("A:\\DISK.TXT", "x");
  // This handle is opened while the drive is ready, to show below that a handle already open fails
  // as well.
  const DosHandle open = MakeFile("A:\\OPEN.TXT");
  disks.SetNotReady('A', true);
  EXPECT_EQ(files.Open("A:\\DISK.TXT", DosAccess::kRead).error, DosError::kNotReady);
  EXPECT_EQ(files.FindFirst("A:\\DISK.TXT", 0).error, DosError::kNotReady);
  EXPECT_EQ(files.Write(open, Bytes("x")).error, DosError::kNotReady);
  EXPECT_EQ(drives.FreeBytes(1), -1);
  // Selecting the drive needs no disk in it, so it succeeds. It also makes A the drive that
  // MediaDescriptor is asked about next.
  EXPECT_EQ(drives.SelectDrive('A'), DosError::kNone);
  EXPECT_FALSE(drives.MediaDescriptor());
}

TEST_F(ModelDosTest, FilesAreStampedWithTheModelsDateAndTime) {
  disks.SetToday(1995, 6, 15);
  disks.SetTime(13, 45, 30);
  // The clock is set before the file is made, since the stamp comes from the model's date and time
  // and not from the host's.
  files.Close(MakeFile("C:\\NEW.TXT"));
  auto entry = files.FindFirst("C:\\NEW.TXT", dos_attr::kAnyAttribute);
  ASSERT_TRUE(entry.ok());
  // (1995 - 1980) << 9 | 6 << 5 | 15 and 13 << 11 | 45 << 5 | 30 / 2.
  EXPECT_EQ(entry.value.date, 7887);
  EXPECT_EQ(entry.value.time, 28079);
  // Unpacking 7887: the low five bits are 15, and 7887 >> 5 is 246, whose low four bits are 6.
  EXPECT_EQ(PackedDay(entry.value.date), 15);
  EXPECT_EQ(PackedMonth(entry.value.date), 6);

  // AddFile returns the stored entry itself, so a test can change its date afterwards and
  // FindFirst sees it.
  disks.AddFile("C:\\OLD.TXT", "x").date = PackDate(1995, 6, 13);
  EXPECT_EQ(PackedDay(files.FindFirst("C:\\OLD.TXT", 0).value.date), 13);
}

TEST_F(ModelDosTest, TodayIsAnyDayATestSetsWithItsWeekday) {
  struct Day {
    std::uint16_t year;
    std::uint8_t month, day, weekday;
  };
  // Weekdays count from Sunday = 0, so Thursday 15 June 1995 is 4. The list includes the leap day
  // of a century year and the first date DOS can hold.
  for (const Day& d : {Day{1995, 6, 15, 4}, Day{2000, 2, 29, 2}, Day{1980, 1, 1, 2}, Day{2026, 12, 24, 4}}) {
    disks.SetToday(d.year, d.month, d.day);
    const DosDate today = drives.Today();
    EXPECT_EQ(today.year, d.year);
    EXPECT_EQ(today.month, d.month);
    EXPECT_EQ(today.day, d.day);
    // The casts make the month and day print as numbers; as 8-bit values they would print as
    // characters.
    EXPECT_EQ(today.weekday, d.weekday) << d.year << "-" << int(d.month) << "-" << int(d.day);
  }
}

TEST_F(ModelDosTest, NamesMatchWithoutCaseAndFollowTheCurrentDirectory) {
  // Adding the file is enough to make its directory exist, as the change into it below shows.
  disks.AddFile("C:\\DOCS\\Read.Me", "text");
  EXPECT_EQ(drives.ChangeDirectory("\\docs"), DosError::kNone);
  EXPECT_EQ(drives.CurrentDirectory(0).value, "DOCS");
  auto entry = files.FindFirst("READ.ME", 0);
  ASSERT_TRUE(entry.ok());
  EXPECT_EQ(entry.value.name, "Read.Me");
  // Forward slashes, "..", and "." are resolved too: from DOCS up to the root, down into docs
  // again, and there to the file.
  EXPECT_TRUE(files.FindFirst("../docs/./read.me", 0).ok());
  EXPECT_TRUE(files.FindFirst("C:read.me", 0).ok()) << "drive-relative";
  EXPECT_EQ(drives.ChangeDirectory("C:\\NOWHERE"), DosError::kPathNotFound);
  // The name exists but is a file, which is no more a directory than a missing name.
  EXPECT_EQ(drives.ChangeDirectory("C:\\DOCS\\READ.ME"), DosError::kPathNotFound);
  EXPECT_EQ(drives.ChangeDirectory("C:\\"), DosError::kNone);
  // The root is the empty string, since the leading backslash is left out of the answer.
  EXPECT_EQ(drives.CurrentDirectory('C').value, "");
  EXPECT_THROW(disks.AddFile("Q:\\X.TXT", "x"), std::invalid_argument) << "a test's own mistake: no drive Q";
}

TEST_F(ModelDosTest, DrivesHaveTheirOwnCurrentDirectoryAndMediaByte) {
  disks.AddDrive('A', 0xF0, 1457664);
  disks.AddDirectory("A:\\GAMES");
  disks.AddDirectory("C:\\WORK");
  EXPECT_EQ(drives.CurrentDrive(), 'C');
  EXPECT_EQ(drives.MediaDescriptor(), 0xF8) << "drive C is a fixed disk";
  EXPECT_EQ(drives.ChangeDirectory("A:\\GAMES"), DosError::kNone);
  // Changing the directory on A did not select A, so this relative name is still looked up on C.
  EXPECT_EQ(drives.ChangeDirectory("WORK"), DosError::kNone);
  EXPECT_EQ(drives.CurrentDirectory('A').value, "GAMES");
  EXPECT_EQ(drives.CurrentDirectory(1).value, "GAMES") << "drive numbers count from A = 1";
  EXPECT_EQ(drives.CurrentDirectory(0).value, "WORK");
  EXPECT_EQ(drives.SelectDrive('a'), DosError::kNone);
  EXPECT_EQ(drives.CurrentDrive(), 'A');
  EXPECT_EQ(drives.MediaDescriptor(), 0xF0);
  // Nothing but a directory was added to A, and directories take no space in the model.
  EXPECT_EQ(drives.FreeBytes(0), 1457664);
  EXPECT_EQ(drives.SelectDrive('Q'), DosError::kInvalidDrive);
  // A refused selection leaves the current drive as it was.
  EXPECT_EQ(drives.CurrentDrive(), 'A');
  EXPECT_EQ(drives.CurrentDirectory('Q').error, DosError::kInvalidDrive);
}

TEST_F(ModelDosTest, FreeBytesAreCappedAtTheLargestSigned32BitNumber) {
  disks.SetFreeBytes('C', 5'000'000'000ull);
  EXPECT_EQ(drives.FreeBytes(0), 2147483647);
  EXPECT_EQ(drives.FreeBytes(3), 2147483647);
  // The cap itself, 2^31 - 1, must come back unchanged.
  disks.SetFreeBytes('C', 2147483647);
  EXPECT_EQ(drives.FreeBytes(3), 2147483647);
  EXPECT_EQ(drives.FreeBytes(2), -1) << "no drive B";
  // Z is drive 26, so 27 lies beyond the last letter.
  EXPECT_EQ(drives.FreeBytes(27), -1);
}

TEST_F(ModelDosTest, TheEmsDeviceOpensExactlyWhenExpandedMemoryIsInstalled) {
  auto device = files.Open("EMMXXXX0", DosAccess::kReadWrite);
  ASSERT_TRUE(device.ok());
  EXPECT_EQ(files.Close(device.value), DosError::kNone);
  ASSERT_NE(dos.services.ems, nullptr);
  // The service pointer and the device name go together, so a program finds the same answer
  // whichever it tries.
  dos.SetEmsInstalled(false);
  EXPECT_EQ(dos.services.ems, nullptr);
  EXPECT_EQ(files.Open("EMMXXXX0", DosAccess::kReadWrite).error, DosError::kFileNotFound);
  dos.SetEmsInstalled(true);
  EXPECT_TRUE(files.Open("EMMXXXX0", DosAccess::kReadWrite).ok());
}

TEST_F(ModelDosTest, ThePrinterBiosReportsTheStatusBitsOfLpt1Only) {
  PrinterBios& bios = dos.printerBios;
  EXPECT_EQ(bios.Status(0), printer_status::kNotBusy | printer_status::kSelected);
  dos.printer.status = printer_status::kNotBusy | printer_status::kSelected | printer_status::kPaperOut;
  // Not busy 0x80, selected 0x10 and paper out 0x20 make 0xB0.
  EXPECT_EQ(bios.Status(0), 0xB0);
  // An empty status stands for a port that gives no answer, which is different from a status of
  // zero.
  dos.printer.status = std::nullopt;
  EXPECT_FALSE(bios.Status(0));
  EXPECT_FALSE(bios.Status(1)) << "no second port";
}

TEST_F(ModelDosTest, ProgramExecutionRecordsTheRunAndAnswersTheChosenError) {
  DosPrograms& programs = dos.programs;
  EXPECT_EQ(programs.Execute("C:\\TOOLS\\EDIT.COM", "README.TXT /R"), DosError::kNone);
  dos.programs.answer = DosError::kNotEnoughMemory;
  int seen = 0;
  // The hook is set after the first run and called during the second, so seen ends at 1 while two
  // runs are recorded.
  dos.programs.whileRunning = [&](const ModelDosPrograms::Run& run) {
    ++seen;
    EXPECT_EQ(run.path, "C:\\BIG.EXE");
  };
  EXPECT_EQ(programs.Execute("C:\\BIG.EXE", ""), DosError::kNotEnoughMemory);
  // The run answered with an error is recorded like the successful one.
  ASSERT_EQ(dos.programs.runs.size(), 2u);
  EXPECT_EQ(dos.programs.runs[0].path, "C:\\TOOLS\\EDIT.COM");
  EXPECT_EQ(dos.programs.runs[0].commandTail, "README.TXT /R");
  EXPECT_EQ(seen, 1);
}

}  // namespace
