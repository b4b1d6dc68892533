// The host DOS on real files: devices and links written through, the
// permission mapping of the attributes, find-first dates from the
// modification time, drive C over the current directory, free space as the
// file system reports it, and expanded memory from the setting.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <climits>
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/host/host_dos.h"
#include "platform/host/host_dos_path.h"
#include "platform/model/model_printer.h"

namespace {

// The span only views the text, without the terminating NUL, so Bytes("x") is one byte long. The
// text must outlive it; the calls here pass literals, which do.
std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// GoogleTest builds a new fixture for each test, so each one starts with its own empty directory
// and its own files and disks. The process's current directory and umask are shared, so a test
// that changes them has to put them back.
class HostDosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the six X's in place with the name it made.
    char pattern[] = "/tmp/hostdos_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    // Symbolic links are resolved here because a later test compares dir with the current
    // directory the system reports, which holds no links.
    dir = std::filesystem::canonical(pattern).string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Path(const std::string& name) const { return dir + "/" + name; }
  // The stream is a temporary, so the file is flushed and closed by the end of the statement and
  // its size and contents can be checked at once.
  void Put(const std::string& name, const std::string& text) { std::ofstream(Path(name), std::ios::binary) << text; }
  std::string Get(const std::string& name) {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // lstat looks at the name itself and not at what a link points to, which is how a test can tell
  // that a link is still a link.
  mode_t ModeOf(const std::string& name) {
    struct stat info {};
    ::lstat(Path(name).c_str(), &info);
    return info.st_mode;
  }

  std::string dir;
  // Declared before files, which is constructed with it: members are initialised in the order of
  // their declaration.
  ModelPrinter printer;
  HostDosFiles files{printer, false};
  HostDosDisks disks;
};

TEST_F(HostDosTest, AWriteToDevFullIsAnError) {
  auto full = files.Create("/dev/full", 0);
  ASSERT_TRUE(full.ok()) << "a device is opened, not replaced";
  // On Linux /dev/full can be opened but fails every write for lack of space, so a full disk is
  // tested without filling one.
  EXPECT_EQ(files.Write(full.value, Bytes("x")).error, DosError::kWriteFault);
  EXPECT_EQ(files.Close(full.value), DosError::kNone);
  // Looked at again after the close: a create that replaced the name would have left a regular
  // file where the character device was.
  struct stat info {};
  ASSERT_EQ(::stat("/dev/full", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST_F(HostDosTest, CreateWritesThroughASymbolicLinkAndKeepsPermissions) {
  Put("target.txt", "old contents");
  // chmod is not subject to the umask, so the mode is exactly 0640, one that a newly created file
  // would be unlikely to have by chance.
  ASSERT_EQ(::chmod(Path("target.txt").c_str(), 0640), 0);
  std::filesystem::create_symlink(Path("target.txt"), Path("link.txt"));
  auto out = files.Create(Path("link.txt"), 0);
  ASSERT_TRUE(out.ok());
  files.Write(out.value, Bytes("new"));
  files.Close(out.value);
  EXPECT_TRUE(S_ISLNK(ModeOf("link.txt"))) << "the link is still a link";
  // The new text is shorter than the old on purpose: without truncation the file would read "new
  // contents".
  EXPECT_EQ(Get("target.txt"), "new");
  EXPECT_EQ(ModeOf("target.txt") & 07777, 0640u);
}

TEST_F(HostDosTest, AttributesMapToPermissions) {
  auto hidden = files.Create(Path("swap.$$$"), dos_attr::kHidden | dos_attr::kSystem);
  ASSERT_TRUE(hidden.ok());
  files.Close(hidden.value);
  EXPECT_EQ(ModeOf("swap.$$$") & 0777, 0600u) << "hidden and system: private to the owner";

  // The modes expected below depend on the umask, so it is fixed for them: 0666 without the bits
  // of 022 is 0644. The old mask is kept to be set again afterwards.
  const mode_t mask = ::umask(022);
  ASSERT_EQ(files.SetAttributes(Path("swap.$$$"), 0), DosError::kNone);
  EXPECT_EQ(ModeOf("swap.$$$") & 0777, 0644u) << "public again, as the umask allows";
  ASSERT_EQ(files.SetAttributes(Path("swap.$$$"), dos_attr::kReadOnly), DosError::kNone);
  EXPECT_EQ(ModeOf("swap.$$$") & 0777, 0444u);
  // The archive attribute is reported as well, although only read-only was set.
  EXPECT_EQ(files.GetAttributes(Path("swap.$$$")).value, dos_attr::kReadOnly | dos_attr::kArchive);
  ASSERT_EQ(files.SetAttributes(Path("swap.$$$"), dos_attr::kHidden), DosError::kNone);
  // Hidden without system is enough to make the file private, and the owner's write permission,
  // gone with read-only, comes back.
  EXPECT_EQ(ModeOf("swap.$$$") & 0777, 0600u);
  ::umask(mask);

  auto plain = files.Create(Path("plain.txt"), 0);
  files.Close(plain.value);
  // Only the owner's bits are compared, since the inherited umask is in force again and decides
  // those of the group and others.
  EXPECT_EQ(ModeOf("plain.txt") & 0600, 0600u);
  auto readOnly = files.Create(Path("ro.txt"), dos_attr::kReadOnly);
  ASSERT_TRUE(readOnly.ok());
  // The text has 14 characters, all accepted: the read-only mode counts for later opens, not for
  // the handle that made the file.
  EXPECT_EQ(files.Write(readOnly.value, Bytes("still writable")).value, 14u)
      << "DOS's create gives a writable handle to a new read-only file";
  files.Close(readOnly.value);
  EXPECT_EQ(ModeOf("ro.txt") & 0222, 0u);
  EXPECT_EQ(files.Create(Path("ro.txt"), 0).error, DosError::kAccessDenied);
  EXPECT_EQ(Get("ro.txt"), "still writable") << "not truncated";
}

TEST_F(HostDosTest, FindFirstPacksTheModificationTimeAsALocalDosDate) {
  Put("dated.txt", "abc");
  struct tm local {};
  // struct tm counts years from 1900 and months from 0, so July 1999 is stored as 99 and 6.
  local.tm_year = 1999 - 1900;
  local.tm_mon = 7 - 1;
  local.tm_mday = 4;
  local.tm_hour = 13;
  local.tm_min = 45;
  local.tm_sec = 31;
  // -1 lets mktime work out whether daylight saving time holds, so 13:45:31 is the local clock
  // time in whatever zone the test runs.
  local.tm_isdst = -1;
  // utimensat takes the access time first and the modification time second; both are set to the
  // same moment.
  const struct timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, Path("dated.txt").c_str(), times, 0), 0);
  auto entry = files.FindFirst(Path("dated.txt"), 0);
  ASSERT_TRUE(entry.ok());
  // (1999 - 1980) << 9 | 7 << 5 | 4, and 13 << 11 | 45 << 5 | 31 / 2.
  EXPECT_EQ(entry.value.date, 9956);
  // 26624 + 1440 + 15: DOS keeps seconds in steps of two, so 31 is stored as 15 and would read
  // back as 30.
  EXPECT_EQ(entry.value.time, 28079);
  EXPECT_EQ(entry.value.size, 3u);
  // The search was given a full path, but the entry holds the file name alone.
  EXPECT_EQ(entry.value.name, "dated.txt");

  const struct timespec old[2] = {{86400 * 365, 0}, {86400 * 365, 0}};  // 1971
  ASSERT_EQ(::utimensat(AT_FDCWD, Path("dated.txt").c_str(), old, 0), 0);
  // The year is stored as an offset from 1980 and cannot be negative, so an earlier time is raised
  // to the first date there is, 0 << 9 | 1 << 5 | 1.
  EXPECT_EQ(files.FindFirst(Path("dated.txt"), 0).value.date, PackDate(1980, 1, 1)) << "DOS dates begin in 1980";
}

TEST_F(HostDosTest, EmsDeviceFollowsTheSetting) {
  ModelPrinter lpt1;
  // HostDos needs something to run programs with. Nothing is run in this test, so it simply
  // refuses.
  class NoRun : public DosPrograms {
    DosError Execute(std::string_view, std::string_view) override { return DosError::kInvalidFunction; }
  } programs;
  // The last argument is the expanded memory in kilobytes. With 0 there is no manager at all: the
  // service pointer is null and the device name is not found.
  HostDos without(lpt1, programs, 0);
  EXPECT_EQ(without.services().ems, nullptr);
  // DOS programs open this device name to find out whether an expanded memory manager is present,
  // so it has to agree with the pointer.
  EXPECT_EQ(without.services().files.Open("EMMXXXX0", DosAccess::kReadWrite).error, DosError::kFileNotFound);
  HostDos with(lpt1, programs, 64);
  ASSERT_NE(with.services().ems, nullptr);
  // 64 KB in pages of 16 KB make 4.
  EXPECT_EQ(with.services().ems->FreePages(), 4);
  auto device = with.services().files.Open("EMMXXXX0", DosAccess::kReadWrite);
  ASSERT_TRUE(device.ok());
  EXPECT_EQ(with.services().files.Close(device.value), DosError::kNone);
  // Set after the HostDos was built, so the status must be asked of the printer at each call and
  // not remembered from construction.
  lpt1.status = 0x90;
  EXPECT_EQ(with.services().printer.Status(0), 0x90);
}

TEST_F(HostDosTest, DosPathsReachTheHostFileSystem) {
  // The drive letter is dropped and the backslashes turned round, so the root of drive C is the
  // root of the host.
  EXPECT_EQ(ToHostPath("C:\\tmp\\a.txt").path, "/tmp/a.txt");
  // No backslash follows the colon, so the path stays relative to the current directory. The drive
  // letter may be in either case.
  EXPECT_EQ(ToHostPath("c:sub\\b.txt").path, "sub/b.txt");
  EXPECT_EQ(ToHostPath("/usr/share").path, "/usr/share");
  EXPECT_EQ(ToHostPath("").path, ".");
  EXPECT_EQ(ToHostPath("D:\\x").error, DosError::kPathNotFound);
  Put("dos.txt", "via backslashes");
  // Gives a name such as C:\tmp\hostdos_ab\dos.txt, the form a DOS program would pass.
  std::string dosName = "C:" + Path("dos.txt");
  std::replace(dosName.begin(), dosName.end(), '/', '\\');
  auto in = files.Open(dosName, DosAccess::kRead);
  ASSERT_TRUE(in.ok());
  std::uint8_t buffer[32];
  // The buffer holds 32 bytes and the file 15: a read reports what it got, not what was asked for.
  EXPECT_EQ(files.Read(in.value, buffer).value, 15u);
  files.Close(in.value);
  EXPECT_EQ(files.Open("D:\\dos.txt", DosAccess::kRead).error, DosError::kPathNotFound);
}

TEST_F(HostDosTest, DriveCIsTheHostWithTheProcesssCurrentDirectory) {
  // ChangeDirectory moves the whole process. The old directory has to be current again before
  // TearDown removes dir, or later tests would run in a directory that is gone.
  const std::string before = std::filesystem::current_path().string();
  EXPECT_EQ(disks.CurrentDrive(), 'C');
  EXPECT_EQ(disks.SelectDrive('C'), DosError::kNone);
  EXPECT_EQ(disks.SelectDrive('A'), DosError::kInvalidDrive);
  ASSERT_EQ(disks.ChangeDirectory(dir), DosError::kNone);
  // DOS gives the current directory without drive or leading backslash, so /tmp/hostdos_ab is
  // expected as tmp\hostdos_ab.
  std::string expected = dir.substr(1);
  std::replace(expected.begin(), expected.end(), '/', '\\');
  // 0 stands for the current drive; any other drive is passed here as its letter.
  EXPECT_EQ(disks.CurrentDirectory(0).value, expected);
  EXPECT_EQ(disks.CurrentDirectory('C').value, expected);
  EXPECT_EQ(disks.CurrentDirectory('D').error, DosError::kInvalidDrive);
  Put("here.txt", "x");
  EXPECT_TRUE(files.FindFirst("here.txt", 0).ok()) << "relative names start in the current directory";
  EXPECT_EQ(disks.ChangeDirectory(Path("none")), DosError::kPathNotFound);
  ASSERT_EQ(disks.ChangeDirectory(before), DosError::kNone);
  EXPECT_EQ(disks.MediaDescriptor(), 0xF8);
}

TEST_F(HostDosTest, FreeBytesAreWhatTheFileSystemGivesCappedAt32Bits) {
  struct statvfs info {};
  ASSERT_EQ(::statvfs(".", &info), 0);
  // f_bavail counts blocks of f_frsize bytes. The product is taken in long double so that a large
  // disk does not overflow it.
  const long double real = static_cast<long double>(info.f_bavail) * info.f_frsize;
  const std::int32_t reported = disks.FreeBytes(0);
  // The result is a signed 32-bit number, so from 2147483647 bytes upwards the cap is reported,
  // and an exact comparison is possible.
  if (real >= INT32_MAX) {
    EXPECT_EQ(reported, INT32_MAX);
  } else {
    EXPECT_NEAR(static_cast<double>(reported), static_cast<double>(real), 1 << 20);  // others write meanwhile
  }
  // Drives are numbers in this call, not letters: 0 is the current one, 1 is A and 3 is C.
  EXPECT_EQ(disks.FreeBytes(3), reported);
  EXPECT_EQ(disks.FreeBytes(1), -1) << "no drive A";
}

TEST_F(HostDosTest, TodayIsTheLocalDate) {
  const std::time_t now = std::time(nullptr);
  struct tm local {};
  ::localtime_r(&now, &local);
  const DosDate today = disks.Today();
  // The clock was read before Today, so a different day means that midnight came between the two
  // and the comparison would prove nothing.
  if (today.day != local.tm_mday) GTEST_SKIP() << "midnight passed";
  EXPECT_EQ(today.year, local.tm_year + 1900);
  EXPECT_EQ(today.month, local.tm_mon + 1);
  EXPECT_EQ(today.weekday, local.tm_wday);
}

}  // namespace

namespace {

// The free bytes DOS would report for the file system holding a directory.
std::int32_t CappedFreeBytes(const std::string& directory) {
  struct statvfs info {};
  if (::statvfs(directory.c_str(), &info) != 0) return -1;
  const long double real = static_cast<long double>(info.f_bavail) * info.f_frsize;
  // Compared before the cast, because converting a floating value that does not fit an int32_t is
  // undefined.
  return real >= INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(real);
}

}  // namespace

TEST_F(HostDosTest, CreateNewMakesAPrivateFileOnlyWhereNothingIs) {
  auto made = files.CreateNew(Path("vwswap1.$$$"), dos_attr::kHidden | dos_attr::kSystem);
  ASSERT_TRUE(made.ok());
  files.Close(made.value);
  EXPECT_EQ(ModeOf("vwswap1.$$$") & 0777, 0600u) << "hidden and system: the owner's alone";

  Put("taken", "another run's swap file");
  std::filesystem::create_symlink(Path("taken"), Path("link"));
  std::filesystem::create_symlink(Path("nowhere"), Path("dangling"));
  // The four ways a name can be taken: by a file made here, by someone else's file, by a link to a
  // file and by a link to nothing.
  for (const char* name : {"vwswap1.$$$", "taken", "link", "dangling"}) {
    EXPECT_EQ(files.CreateNew(Path(name), dos_attr::kHidden).error, DosError::kFileExists) << name;
  }
  EXPECT_EQ(Get("taken"), "another run's swap file") << "nothing written through the link";
  // exists follows links, but this is the target's own name, so it would show a file created
  // through the dangling link.
  EXPECT_FALSE(std::filesystem::exists(Path("nowhere"))) << "no file made where a dangling link points";
  EXPECT_EQ(files.CreateNew(Path("no-such-dir/x"), 0).error, DosError::kPathNotFound);
}

TEST_F(HostDosTest, FreeBytesForAPathAreThoseOfItsDirectorysFileSystem) {
  // The file itself does not exist; its directory is enough. Both sides are cut to whole megabytes
  // so that small writes by other programs seldom matter.
  EXPECT_EQ(disks.FreeBytesFor(Path("vwswap1.$$$")) / (1 << 20), CappedFreeBytes(dir) / (1 << 20));
  if (std::filesystem::is_directory("/dev/shm")) {
    EXPECT_EQ(disks.FreeBytesFor("/dev/shm/vwswap1.$$$") / (1 << 20), CappedFreeBytes("/dev/shm") / (1 << 20))
        << "another file system than the current directory's";
  }
}

namespace {

// The swap file's cleanup (attributes cleared, then deleted) when another
// program has put a link to a private file in its place: the mode of that
// file is not changed, and neither it nor the link is deleted.
TEST_F(HostDosTest, AMadeFileReplacedByALinkIsNeitherChangedNorDeletedThrough) {
  Put("private.txt", "secret");
  ASSERT_EQ(::chmod(Path("private.txt").c_str(), 0600), 0);
  auto made = files.CreateNew(Path("vwswap1.$$$"), dos_attr::kHidden | dos_attr::kSystem);
  ASSERT_TRUE(made.ok());
  // The handle is closed before the name is replaced, so the refusals below rest on what is
  // remembered of the made file after its close.
  files.Close(made.value);
  // Moved away rather than deleted, so that its inode is not handed to what replaces it.
  ASSERT_EQ(::rename(Path("vwswap1.$$$").c_str(), Path("moved").c_str()), 0);
  ASSERT_EQ(::symlink(Path("private.txt").c_str(), Path("vwswap1.$$$").c_str()), 0);
  // Followed through the link, clearing the attributes would open the private file to whatever the
  // umask allows.
  EXPECT_EQ(files.SetAttributes(Path("vwswap1.$$$"), 0), DosError::kAccessDenied);
  EXPECT_EQ(ModeOf("private.txt") & 07777, 0600u);
  EXPECT_EQ(files.Delete(Path("vwswap1.$$$")), DosError::kAccessDenied);
  EXPECT_EQ(Get("private.txt"), "secret");
}

TEST_F(HostDosTest, AMadeFileReplacedByAnotherFileIsNotDeleted) {
  auto made = files.CreateNew(Path("vwswap1.$$$"), dos_attr::kHidden | dos_attr::kSystem);
  ASSERT_TRUE(made.ok());
  files.Close(made.value);
  ASSERT_EQ(::rename(Path("vwswap1.$$$").c_str(), Path("moved").c_str()), 0);
  // This time a regular file of the same name takes the place, so neither name nor file type gives
  // it away, only its identity.
  Put("vwswap1.$$$", "someone else's");
  EXPECT_EQ(files.Delete(Path("vwswap1.$$$")), DosError::kAccessDenied);
  EXPECT_EQ(Get("vwswap1.$$$"), "someone else's");
  // Its own, still in place, goes as before.
  auto again = files.CreateNew(Path("vwswap2.$$$"), dos_attr::kHidden | dos_attr::kSystem);
  ASSERT_TRUE(again.ok());
  files.Close(again.value);
  EXPECT_EQ(files.SetAttributes(Path("vwswap2.$$$"), 0), DosError::kNone);
  EXPECT_EQ(files.Delete(Path("vwswap2.$$$")), DosError::kNone);
  EXPECT_FALSE(std::filesystem::exists(Path("vwswap2.$$$")));
}

}  // namespace
