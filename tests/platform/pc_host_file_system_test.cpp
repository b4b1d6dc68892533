// The host file system as the process sees it, on real files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/host_file_system.h"

namespace {

// Each test gets its own directory holding one 8-byte file and one subdirectory, removed with
// everything in it afterwards.
class HostFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/hostfs_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    // Links are resolved here because the current directory is reported with links resolved;
    // otherwise the FullPath comparisons would fail where /tmp is a link.
    dir = std::filesystem::canonical(pattern).string();
    // The length 8 keeps the NUL and the byte after it; without it the string would end after the
    // 6 bytes of "line\r\n".
    std::ofstream(dir + "/HELP.DOC", std::ios::binary) << std::string("line\r\n\0\xB0", 8);
    std::filesystem::create_directory(dir + "/sub");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string dir;
  HostFileSystem files;
};

TEST_F(HostFileSystemTest, OnlyRegularFilesCount) {
  EXPECT_TRUE(files.IsRegularFile(dir + "/HELP.DOC"));
  EXPECT_FALSE(files.IsRegularFile(dir + "/sub"));
  EXPECT_FALSE(files.IsRegularFile(dir + "/missing"));
  EXPECT_FALSE(files.IsRegularFile(""));
}

TEST_F(HostFileSystemTest, ReadFileGivesEveryByte) {
  EXPECT_EQ(files.ReadFile(dir + "/HELP.DOC"), std::string("line\r\n\0\xB0", 8));
  EXPECT_FALSE(files.ReadFile(dir + "/sub"));
  EXPECT_FALSE(files.ReadFile(dir + "/missing"));
}

// Read in pieces: every byte once, then the end; directories and missing
// files do not open; a file that opens but cannot be read fails its read.
TEST_F(HostFileSystemTest, OpenForReadingReadsInPieces) {
  std::unique_ptr<FileReader> file = files.OpenForReading(dir + "/HELP.DOC");
  ASSERT_TRUE(file);
  std::string got;
  char piece[3];
  // Three bytes at most fit a piece, so 8 bytes need at least three reads. An empty result
  // (failure) and 0 (end) both stop the loop.
  for (std::optional<std::size_t> n; (n = file->Read(piece)) && *n > 0;) got.append(piece, *n);
  EXPECT_EQ(got, std::string("line\r\n\0\xB0", 8));
  EXPECT_EQ(file->Read(piece), std::optional<std::size_t>(0));
  EXPECT_FALSE(files.OpenForReading(dir + "/sub"));
  EXPECT_FALSE(files.OpenForReading(dir + "/missing"));
  EXPECT_FALSE(files.OpenForReading(""));
  // Opening this succeeds, but reading at offset 0 fails because nothing is mapped at that
  // address.
  std::unique_ptr<FileReader> unreadable = files.OpenForReading("/proc/self/mem");
  ASSERT_TRUE(unreadable) << "a regular file on Linux";
  EXPECT_FALSE(unreadable->Read(piece));
}

TEST_F(HostFileSystemTest, FullPathIsAbsoluteAndFolded) {
  // The current directory belongs to the whole process, so it is put back before TearDown removes
  // dir.
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  EXPECT_EQ(files.FullPath("HELP.DOC"), dir + "/HELP.DOC");
  EXPECT_EQ(files.FullPath("./sub/../HELP.DOC"), dir + "/HELP.DOC");
  EXPECT_EQ(files.FullPath("sub/new/../x.txt"), dir + "/sub/x.txt");  // need not exist
  std::filesystem::current_path(cwd);
  EXPECT_EQ(files.FullPath("/"), "/");
  EXPECT_EQ(files.PathSeparator(), '/');
  EXPECT_EQ(files.PathListSeparator(), ':');
}

}  // namespace
