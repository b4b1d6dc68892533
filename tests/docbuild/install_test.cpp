// cmake --install puts the programs where the reader runs them, stripped:
// the symbols and debugging information stay in the build tree. Checked on a
// real install into a prefix of the test's own, by reading each program's
// ELF section headers.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "docstore/attached_image.h"

#include "tests/support/built_tree.h"

namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

template <typename T>
T ReadAt(const std::string& file, std::uint64_t offset) {
  T value{};
  if (offset + sizeof value <= file.size()) std::memcpy(&value, file.data() + offset, sizeof value);
  return value;
}

// The section names of a 64-bit little-endian ELF file; nothing when it is
// none or its section headers lie outside it.
std::optional<std::set<std::string>> SectionNames(const std::string& file) {
  if (file.size() < 64 || file.compare(0, 4, "\x7F" "ELF") != 0 || file[4] != 2 || file[5] != 1) return std::nullopt;
  const auto tableAt = ReadAt<std::uint64_t>(file, 0x28);
  const auto entryBytes = ReadAt<std::uint16_t>(file, 0x3A);
  const auto count = ReadAt<std::uint16_t>(file, 0x3C);
  const auto namesIndex = ReadAt<std::uint16_t>(file, 0x3E);
  if (entryBytes < 64 || namesIndex >= count || tableAt + std::uint64_t{count} * entryBytes > file.size())
    return std::nullopt;
  const std::uint64_t namesHeader = tableAt + std::uint64_t{namesIndex} * entryBytes;
  const auto namesAt = ReadAt<std::uint64_t>(file, namesHeader + 0x18);
  const auto namesSize = ReadAt<std::uint64_t>(file, namesHeader + 0x20);
  if (namesAt + namesSize > file.size()) return std::nullopt;
  std::set<std::string> names;
  for (std::uint16_t i = 0; i < count; ++i) {
    const auto name = ReadAt<std::uint32_t>(file, tableAt + std::uint64_t{i} * entryBytes);
    if (name >= namesSize) return std::nullopt;
    const char* start = file.data() + namesAt + name;
    names.insert(std::string(start, strnlen(start, namesSize - name)));
  }
  return names;
}

bool HasSymbols(const std::set<std::string>& sections) {
  return sections.count(".symtab") > 0 || sections.count(".debug_info") > 0;
}

constexpr const char* kPrograms[] = {"docbuild", "docview", "indexview", "manualview"};

TEST(Install, GivesStrippedProgramsThatStillWork) {
  const BuiltTree found = FindBuiltTree({"docview", "indexview", "manualview", "docbuild/docbuild"});
  if (!found.missing.empty()) GTEST_SKIP() << found.missing;
  const std::filesystem::path build = found.dir;
  const std::filesystem::path prefix =
      std::filesystem::path(::testing::TempDir()) / ("install_" + std::to_string(getpid()));
  std::filesystem::remove_all(prefix);

  const std::string install = std::string(CMAKE_COMMAND) + " --install " + build.string() + " --prefix " +
                              prefix.string() + " >" + (prefix.string() + ".log") + " 2>&1";
  ASSERT_EQ(std::system(install.c_str()), 0) << install << "\n" << ReadAll(prefix.string() + ".log");

  // The build tree's own programs keep their symbols: the reader finds them there.
  std::optional<std::set<std::string>> built = SectionNames(ReadAll(build / "indexview"));
  ASSERT_TRUE(built.has_value());
  EXPECT_TRUE(built->count(".text"));
  EXPECT_TRUE(HasSymbols(*built)) << "the reader finds no symbols even in the build tree";
  for (const char* program : kPrograms) {
    std::optional<std::set<std::string>> sections = SectionNames(ReadAll(prefix / "bin" / program));
    ASSERT_TRUE(sections.has_value()) << program << " is not installed as an ELF program";
    EXPECT_TRUE(sections->count(".text")) << program;
    EXPECT_FALSE(HasSymbols(*sections)) << program << " is installed with its symbols";
  }
  // The help file goes with the data of Unix programs, not among the programs.
  EXPECT_TRUE(std::filesystem::exists(prefix / "share" / "docviewer" / "HELP.DOC"));
  EXPECT_FALSE(std::filesystem::exists(prefix / "bin" / "HELP.DOC"));

  // The installed builder attaches a document to the installed generic viewer.
  const std::filesystem::path source = prefix / "doc.txt", viewer = prefix / "myviewer";
  std::ofstream(source) << "title: Installed\n---\nA line.\n";
  const std::string attach = (prefix / "bin" / "docbuild").string() + " " + source.string() + " --attach-to " +
                             (prefix / "bin" / "docview").string() + " -o " + viewer.string() + " >/dev/null";
  ASSERT_EQ(std::system(attach.c_str()), 0) << attach;
  EXPECT_EQ(LoadAttachedImage(viewer.string()).status, AttachedStatus::kFound);

  std::filesystem::remove_all(prefix);
  std::filesystem::remove(prefix.string() + ".log");
}

}  // namespace
