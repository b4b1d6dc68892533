// Load and execute on the host: a real program run with the command tail as
// its arguments in the given environment, and the host's refusals as DOS
// error codes. No terminal here: the hand-over is only counted.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/terminal/host_programs.h"

#include "tests/support/temp_files.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;

namespace fs = std::filesystem;

std::string ChildPath() { return TestProgramDirectory() + "/exec_child"; }

// What the program runner does with the terminal, in order.
class CountingHandover : public TerminalHandover {
 public:
  void GiveBack() override { calls += "give "; }
  void TakeAgain() override { calls += "take "; }
  int Terminal() const override { return -1; }
  std::string calls;  // "give take " for one run
};

class HostProgramsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/host-programs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    report_ = dir_ + "/report";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs path with the tail in an environment of the child's settings.
  DosError Run(const std::string& path, const std::string& tail, const std::string& mode = "args",
               TerminalCharset charset = TerminalCharset::Cp437) {
    std::vector<std::string> entries = {"EXEC_CHILD_OUT=" + report_, "EXEC_CHILD_MODE=" + mode,
                                        "EXEC_CHILD_TAG=viewer's own"};
    std::vector<char*> environment;
    for (std::string& entry : entries) environment.push_back(entry.data());
    environment.push_back(nullptr);
    HostPrograms programs(handover_, environment.data(), charset);
    return programs.Execute(path, tail);
  }

  // The report of an args run: argv entries and the ENV= line.
  std::vector<std::string> Reported() {
    std::vector<std::string> entries;
    std::string text = ReadAll(report_);
    std::size_t at = 0;
    for (std::size_t nul; (nul = text.find('\0', at)) != std::string::npos; at = nul + 1) {
      entries.push_back(text.substr(at, nul - at));
    }
    entries.push_back(text.substr(at));
    return entries;
  }

  std::string MakeFile(const std::string& name, const std::string& content, fs::perms perms) {
    std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    fs::permissions(path, perms);
    return path;
  }

  std::string dir_;         // the test's own directory
  std::string report_;      // where the child reports
  CountingHandover handover_;
};

struct TailCase {
  const char* name;                 // test name
  std::string tail;                 // command tail
  std::vector<std::string> words;   // argv after argv[0]
};

class HostProgramsTail : public HostProgramsTest, public ::testing::WithParamInterface<TailCase> {};

TEST_P(HostProgramsTail, RunsTheProgramWithTheTailAsItsArguments) {
  const TailCase& c = GetParam();
  // The program ends with code 7: it ran, and that is all the result says.
  EXPECT_EQ(Run(ChildPath(), c.tail), DosError::kNone);
  std::vector<std::string> expected = {ChildPath()};
  expected.insert(expected.end(), c.words.begin(), c.words.end());
  expected.push_back("ENV=viewer's own");
  EXPECT_EQ(Reported(), expected);
  EXPECT_EQ(handover_.calls, "give take ");
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostProgramsTail,
    ::testing::Values(TailCase{"NoTail", "", {}}, TailCase{"Words", " one  two\tthree", {"one", "two", "three"}},
                      TailCase{"QuotedWords", "\"C:\\My Docs\\a b.txt\" -x", {"C:\\My Docs\\a b.txt", "-x"}},
                      TailCase{"EndsAtCarriageReturn", "kept\rdropped", {"kept"}},
                      TailCase{"CutTo126", std::string(100, 'a') + " " + std::string(40, 'b'),
                               {std::string(100, 'a'), std::string(25, 'b')}},
                      TailCase{"Cp437Bytes", "\xC9\xCD\xBB", {"\xC9\xCD\xBB"}}),
    [](const ::testing::TestParamInfo<TailCase>& info) { return std::string(info.param.name); });

// The tail is code page 437 text: the program gets it in the terminal's
// (the locale's) character set, as the screen is shown in it.
struct CharsetCase {
  const char* name;             // test name
  TerminalCharset charset;      // the terminal's set
  std::string word;             // the argument the program gets for "caf\x82 \xC9\xCD\xBB"'s first word
  std::string frame;            // and for its second
};

class HostProgramsCharset : public HostProgramsTest, public ::testing::WithParamInterface<CharsetCase> {};

TEST_P(HostProgramsCharset, TheTailReachesTheProgramInTheTerminalsSet) {
  const CharsetCase& c = GetParam();
  EXPECT_EQ(Run(ChildPath(), "caf\x82 \xC9\xCD\xBB", "args", c.charset), DosError::kNone);
  const std::vector<std::string> expected = {ChildPath(), c.word, c.frame, "ENV=viewer's own"};
  EXPECT_EQ(Reported(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostProgramsCharset,
    ::testing::Values(CharsetCase{"Utf8", TerminalCharset::Utf8, "caf\xC3\xA9", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},
                      CharsetCase{"Latin1", TerminalCharset::Latin1, "caf\xE9", "+=+"},
                      CharsetCase{"Latin9", TerminalCharset::Latin9, "caf\xE9", "+=+"},
                      CharsetCase{"Ascii", TerminalCharset::Ascii, "cafe", "+=+"},
                      CharsetCase{"Cp437", TerminalCharset::Cp437, "caf\x82", "\xC9\xCD\xBB"}),
    [](const ::testing::TestParamInfo<CharsetCase>& info) { return std::string(info.param.name); });

TEST_F(HostProgramsTest, AProgramEndedBySignalHasRun) {
  EXPECT_EQ(Run(ChildPath(), "", "signal"), DosError::kNone);
  EXPECT_EQ(handover_.calls, "give take ");
}

TEST_F(HostProgramsTest, RelativePathRunsFromTheCurrentDirectory) {
  fs::path before = fs::current_path();
  fs::current_path(TestProgramDirectory());
  DosError result = Run("./exec_child", "x");
  fs::current_path(before);
  EXPECT_EQ(result, DosError::kNone);
  EXPECT_EQ(Reported(), (std::vector<std::string>{"./exec_child", "x", "ENV=viewer's own"}));
}

TEST_F(HostProgramsTest, DosNamesOnDriveCAreHostPaths) {
  // Drive C is the host's file system; both separators work.
  std::string dosName = "C:" + ChildPath();
  for (char& c : dosName) {
    if (c == '/') c = '\\';
  }
  EXPECT_EQ(Run(dosName, "x"), DosError::kNone);
  EXPECT_EQ(Reported(), (std::vector<std::string>{ChildPath(), "x", "ENV=viewer's own"}));
  // No other drive exists: nothing is run, the terminal is not even lent.
  handover_.calls.clear();
  EXPECT_EQ(Run("D:\\PROG.EXE", ""), DosError::kPathNotFound);
  EXPECT_EQ(Run("", ""), DosError::kFileNotFound);
  EXPECT_EQ(handover_.calls, "");
}

struct RefusalCase {
  const char* name;      // test name
  DosError code;         // what DOS answers
};

class HostProgramsRefusal : public HostProgramsTest, public ::testing::WithParamInterface<RefusalCase> {
 protected:
  // The program path of each case, made in the test's directory.
  std::string Prepare(const std::string& name) {
    const fs::perms runnable = fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read;
    if (name == "MissingFile") return dir_ + "/nothing";
    if (name == "MissingDirectory") return dir_ + "/no/such/program";
    if (name == "PathThroughAFile") return MakeFile("plain", "x", fs::perms::owner_read) + "/program";
    if (name == "NotExecutable") return MakeFile("data.com", "\x7F" "ELF but not runnable", fs::perms::owner_read);
    if (name == "Directory") {
      fs::create_directory(dir_ + "/sub.exe");
      return dir_ + "/sub.exe";
    }
    if (name == "NotAProgram") return MakeFile("text.exe", "just some text\r\n", runnable);
    if (name == "EmptyFile") return MakeFile("empty.com", "", runnable);
    if (name == "MissingInterpreter") return MakeFile("script", "#!/no/such/interpreter\n", runnable);
    return "";
  }
};

TEST_P(HostProgramsRefusal, ComesBackAsTheDosCodeWithNothingRun) {
  std::string path = Prepare(GetParam().name);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(Run(path, "a b"), GetParam().code);
  EXPECT_EQ(ReadAll(report_), "");
  // The terminal was lent and is taken again on a refusal too.
  EXPECT_EQ(handover_.calls, "give take ");
}

INSTANTIATE_TEST_SUITE_P(Table, HostProgramsRefusal,
                         ::testing::Values(RefusalCase{"MissingFile", DosError::kFileNotFound},
                                           RefusalCase{"MissingDirectory", DosError::kPathNotFound},
                                           RefusalCase{"PathThroughAFile", DosError::kPathNotFound},
                                           RefusalCase{"NotExecutable", DosError::kAccessDenied},
                                           RefusalCase{"Directory", DosError::kAccessDenied},
                                           RefusalCase{"NotAProgram", DosError::kBadFormat},
                                           RefusalCase{"EmptyFile", DosError::kBadFormat},
                                           RefusalCase{"MissingInterpreter", DosError::kBadFormat}),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

}  // namespace
