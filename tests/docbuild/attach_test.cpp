// The generic viewer gets its document attached to its program file: the
// builder's attach and the store's loader agree, through real files.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "docbuild/build_outputs.h"
#include "docbuild/output_files.h"
#include "docbuild/document_builder.h"
#include "docstore/attached_image.h"
#include "tests/support/built_tree.h"
#include "tests/support/temp_files.h"

namespace {

// Gives each test an empty place for its files. The process id in the name keeps test programs
// running at the same time apart, and TearDown removes the directory with all that was written
// there.
class Attach : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(::testing::TempDir()) / ("attach_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

// One test hands this to BuildDocument in memory, the other writes it to a file for the tool.
const char* const kSource = "title: Attached\n---\nThe first line of the attached document.\nAnd the second.\n";

TEST_F(Attach, LibraryRoundTripReplacesAnEarlierImage) {
  BuildResult built = BuildDocument(kSource, "a.txt");
  ASSERT_TRUE(built.ok()) << built.Messages();
  // These bytes serve only as something to attach to; neither they nor the result are run in this
  // test.
  const std::string program = ReadAll("/bin/true");
  ASSERT_FALSE(program.empty());
  std::string once = AttachToProgram(program, built.image);
  // The program must come through unchanged at the front, with the image behind it.
  EXPECT_EQ(once.substr(0, program.size()), program);
  std::string twice = AttachToProgram(once, built.image);
  // A second image added behind the first would make the result longer, so equality shows that the
  // old one was taken off.
  EXPECT_EQ(twice, once) << "attaching again replaces the image";
  std::string path = (dir_ / "viewer").string();
  std::string error;
  ASSERT_TRUE(WriteAllOrNothing({{path, twice, true}}, error)) << error;
  AttachedImage loaded = LoadAttachedImage(path);
  ASSERT_EQ(loaded.status, AttachedStatus::kFound);
  EXPECT_EQ(loaded.bytes, built.image);
  // The bare program must report no image, or the kFound above would prove nothing about
  // attaching.
  EXPECT_EQ(FindAttachedImage(program).status, AttachedStatus::kNone);
}

TEST_F(Attach, ToolMakesARunnableProgram) {
  const BuiltTree found = FindBuiltTree({"docbuild/docbuild"});
  // A missing build tree skips the test instead of failing it, as does a missing docview below.
  if (!found.missing.empty()) GTEST_SKIP() << found.missing;
  const std::string tree = found.dir.string();
  std::string tool = tree + "/docbuild/docbuild";
  std::filesystem::path source = dir_ / "doc.txt";
  std::ofstream(source) << kSource;
  std::filesystem::path program = dir_ / "docview";
  if (!std::filesystem::exists(std::string(tree) + "/docview")) GTEST_SKIP() << "docview is not built";
  // The tool gets a copy, so the docview in the build tree is not put at risk.
  std::filesystem::copy_file(std::string(tree) + "/docview", program);
  std::filesystem::path viewer = dir_ / "myviewer", image = dir_ / "doc.img", cpp = dir_ / "doc.cpp";
  // One run writes the viewer, the bare image and the C++ source, so the checks below can compare
  // three outputs of the same build.
  std::string command = tool + " " + source.string() + " --attach-to " + program.string() + " -o " +
                        viewer.string() + " --image " + image.string() + " --cpp " + cpp.string();
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  struct stat info {};
  ASSERT_EQ(stat(viewer.c_str(), &info), 0);
  EXPECT_TRUE(info.st_mode & S_IXUSR) << "the new program is executable";
  // Off a terminal the program finds its document and then refuses to run.
  std::string said = (dir_ / "said").string();
  // Redirecting input and output takes the terminal away. WIFEXITED tells a regular exit with
  // status 1 from a death by signal, which a broken executable could cause.
  int status = std::system((viewer.string() + " </dev/null >" + said + " 2>&1").c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "the program still runs with its attachment";
  EXPECT_NE(ReadAll(said).find("terminal"), std::string::npos) << ReadAll(said);
  // Status 1 alone could also come from a failed load, so the messages about an absent or damaged
  // document are ruled out too.
  EXPECT_EQ(ReadAll(said).find("no document attached"), std::string::npos) << ReadAll(said);
  EXPECT_EQ(ReadAll(said).find("damaged"), std::string::npos) << ReadAll(said);

  std::string imageBytes = ReadAll(image);
  AttachedImage loaded = LoadAttachedImage(viewer.string());
  ASSERT_EQ(loaded.status, AttachedStatus::kFound);
  EXPECT_EQ(std::string(loaded.bytes.begin(), loaded.bytes.end()), imageBytes);
  std::string generated = ReadAll(cpp);
  EXPECT_NE(generated.find("EmbeddedDocument TheEmbeddedDocument()"), std::string::npos);
  // The array size in the generated source must equal the length of the image file: 1200 bytes
  // would need kImage[1200].
  EXPECT_NE(generated.find("kImage[" + std::to_string(imageBytes.size()) + "]"), std::string::npos);
}

}  // namespace
