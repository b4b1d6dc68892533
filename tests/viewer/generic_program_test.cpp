// The generic program docview as a real process: without a document it says
// how to make one, with a damaged one it says what is wrong; both end with
// status 1 before the terminal is touched.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/built_tree.h"
#include "tests/support/shell_command.h"

namespace {

using Outcome = CommandOutcome;  // standard output and error together

Outcome RunProgram(const std::string& command) { return RunShellCommand(command, ShellOutput::kOutputAndError); }

// SetUp finds the build tree and makes a scratch directory, Attached builds a program there on
// request, and TearDown deletes the directory. A skip in SetUp keeps the test body from running,
// but TearDown still runs.
class GenericProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    const BuiltTree found = FindBuiltTree({"docview"});
    if (!found.missing.empty()) GTEST_SKIP() << found.missing;
    build_ = found.dir;
    // The process id keeps test processes running at the same time out of each other's files.
    work_ = std::filesystem::temp_directory_path() / ("viewer-generic-" + std::to_string(getpid()));
    std::filesystem::create_directories(work_);
  }
  void TearDown() override {
    // work_ is still empty when SetUp skipped before naming the directory, so there is nothing to
    // remove.
    if (!work_.empty()) std::filesystem::remove_all(work_);
  }

  // docview with a small document attached, as docbuild makes it.
  std::filesystem::path Attached() {
    const std::filesystem::path docbuild = build_ / "docbuild" / "docbuild";
    // docbuild is not among the programs SetUp asks for, so the test without a document can run
    // when it is absent. An empty path tells the other tests to skip.
    if (!std::filesystem::exists(docbuild)) return {};
    const std::filesystem::path source = work_ / "small.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // docbuild reads it.
    std::ofstream(source) << "title: Small\n---\nOne line\nTwo lines\n";
    const std::filesystem::path program = work_ / "small";
    const Outcome built = RunProgram(docbuild.string() + " " + source.string() + " --attach-to " +
                                     (build_ / "docview").string() + " -o " + program.string());
    // ASSERT_EQ needs a function returning void, so a failed build is recorded here and the caller
    // still gets the path.
    EXPECT_EQ(built.status, 0) << built.output;
    return program;
  }

  std::filesystem::path build_, work_;
};

TEST_F(GenericProgram, WithoutADocumentSaysHowToMakeOne) {
  const Outcome o = RunProgram((build_ / "docview").string());
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.output.find("no document attached"), std::string::npos) << o.output;
  EXPECT_NE(o.output.find("docbuild"), std::string::npos) << o.output;
}

TEST_F(GenericProgram, WithADamagedDocumentSaysWhatIsWrong) {
  const std::filesystem::path program = Attached();
  if (program.empty()) GTEST_SKIP() << "docbuild is not built";
  std::vector<char> bytes;
  {
    std::ifstream in(program, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // This also keeps the subtraction below from wrapping round on a short or empty file.
  ASSERT_GT(bytes.size(), 40000u);
  // XOR with a nonzero mask always changes the byte, and the file keeps its length: only the
  // content is damaged.
  bytes[bytes.size() - 1000] ^= 0x5A;  // inside the attached chunk
  const std::filesystem::path damaged = work_ / "damaged";
  std::ofstream(damaged, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file made by ofstream has no execute permission, and without it the shell could not start
  // the copy.
  std::filesystem::permissions(damaged, std::filesystem::perms::owner_all);
  const Outcome o = RunProgram(damaged.string());
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.output.find("damaged"), std::string::npos) << o.output;
}

TEST_F(GenericProgram, WithBytesAddedAfterItsDocumentSaysTheFileWasChanged) {
  const std::filesystem::path program = Attached();
  if (program.empty()) GTEST_SKIP() << "docbuild is not built";
  // Append mode keeps the program's bytes and its permissions, so 1 byte at the end is the only
  // difference.
  std::ofstream(program, std::ios::binary | std::ios::app) << '\n';
  const Outcome o = RunProgram(program.string());
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.output.find("was changed after the document was attached"), std::string::npos) << o.output;
  EXPECT_EQ(o.output.find("no document attached"), std::string::npos) << o.output;
}

TEST_F(GenericProgram, WithAGoodDocumentGoesOnToTheTerminal) {
  const std::filesystem::path program = Attached();
  if (program.empty()) GTEST_SKIP() << "docbuild is not built";
  // Not on a terminal here: the document is accepted, the terminal refused.
  const Outcome o = RunProgram(program.string());
  EXPECT_EQ(o.status, 1);
  // Status 1 is also what the refused documents give, so only the message shows how far the
  // program got.
  EXPECT_EQ(o.output.find("damaged"), std::string::npos) << o.output;
  EXPECT_EQ(o.output.find("no document attached"), std::string::npos) << o.output;
  EXPECT_NE(o.output.find("terminal"), std::string::npos) << o.output;
}

}  // namespace
