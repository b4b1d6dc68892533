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
#include "docbuild/input_files.h"
#include "docbuild/output_files.h"
#include "docbuild/document_builder.h"
#include "docstore/attached_image.h"
#include "tests/support/built_tree.h"
#include "tests/support/temp_files.h"

namespace {

// Checks that a document image put after a program's bytes is found again, both through the
// library calls and through the built docbuild tool. A short source is built into an image,
// attached, written to a file and loaded back, and the bytes must be equal. The later tests take
// the program from a file: the scan gives its size, tail and mark, ProgramBytesKept works out from
// size and tail how much to copy, and the result must match AttachToProgram on the whole string.
class Attach : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart. Tests in one process share
    // the name, which works because TearDown removes the directory with all it holds.
    dir_ = std::filesystem::path(::testing::TempDir()) / ("attach_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

const char* const kSource = "title: Attached\n---\nThe first line of the attached document.\nAnd the second.\n";

TEST_F(Attach, LibraryRoundTripReplacesAnEarlierImage) {
  BuildResult built = BuildDocument(kSource, "a.txt");
  ASSERT_TRUE(built.ok()) << built.Messages();
  const std::string program = ReadAll("/bin/true");
  // An empty program would let the prefix check below pass without testing anything.
  ASSERT_FALSE(program.empty());
  std::string once = AttachToProgram(program, built.image);
  EXPECT_EQ(once.substr(0, program.size()), program);
  // once already carries an image, so this call must drop it before adding the new one; plain
  // appending would make twice longer than once.
  std::string twice = AttachToProgram(once, built.image);
  EXPECT_EQ(twice, once) << "attaching again replaces the image";
  std::string path = (dir_ / "viewer").string();
  std::string error;
  ASSERT_TRUE(WriteAllOrNothing({{path, twice, true}}, error)) << error;
  AttachedImage loaded = LoadAttachedImage(path);
  ASSERT_EQ(loaded.status, AttachedStatus::kFound);
  EXPECT_EQ(loaded.bytes, built.image);
  EXPECT_EQ(FindAttachedImage(program).status, AttachedStatus::kNone);
}

TEST_F(Attach, ToolMakesARunnableProgram) {
  const BuiltTree found = FindBuiltTree({"docbuild/docbuild"});
  if (!found.missing.empty()) GTEST_SKIP() << found.missing;
  const std::string tree = found.dir.string();
  std::string tool = tree + "/docbuild/docbuild";
  std::filesystem::path source = dir_ / "doc.txt";
  std::ofstream(source) << kSource;
  std::filesystem::path program = dir_ / "docview";
  if (!std::filesystem::exists(std::string(tree) + "/docview")) GTEST_SKIP() << "docview is not built";
  // The tool is given a copy, so the docview in the build tree is not at stake.
  std::filesystem::copy_file(std::string(tree) + "/docview", program);
  std::filesystem::path viewer = dir_ / "myviewer", image = dir_ / "doc.img", cpp = dir_ / "doc.cpp";
  std::string command = tool + " " + source.string() + " --attach-to " + program.string() + " -o " +
                        viewer.string() + " --image " + image.string() + " --cpp " + cpp.string();
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  struct stat info {};
  ASSERT_EQ(stat(viewer.c_str(), &info), 0);
  EXPECT_TRUE(info.st_mode & S_IXUSR) << "the new program is executable";
  // Off a terminal the program finds its document and then refuses to run.
  std::string said = (dir_ / "said").string();
  // None of the three standard streams is a terminal here. Status 1 together with the word
  // "terminal", and without the two complaints about the document, tells that the viewer got past
  // loading its attachment.
  int status = std::system((viewer.string() + " </dev/null >" + said + " 2>&1").c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "the program still runs with its attachment";
  EXPECT_NE(ReadAll(said).find("terminal"), std::string::npos) << ReadAll(said);
  EXPECT_EQ(ReadAll(said).find("no document attached"), std::string::npos) << ReadAll(said);
  EXPECT_EQ(ReadAll(said).find("damaged"), std::string::npos) << ReadAll(said);

  std::string imageBytes = ReadAll(image);
  AttachedImage loaded = LoadAttachedImage(viewer.string());
  ASSERT_EQ(loaded.status, AttachedStatus::kFound);
  EXPECT_EQ(std::string(loaded.bytes.begin(), loaded.bytes.end()), imageBytes);
  std::string generated = ReadAll(cpp);
  EXPECT_NE(generated.find("EmbeddedDocument TheEmbeddedDocument()"), std::string::npos);
  // The array's declared size ties the C++ output to the image file; the array's contents are not
  // compared here.
  EXPECT_NE(generated.find("kImage[" + std::to_string(imageBytes.size()) + "]"), std::string::npos);
}

}  // namespace

namespace {

// The program is looked through and copied in pieces of 64 KB: what it holds
// at a piece's edge, and what an earlier attachment left at its end, must
// read as they do when the program is held whole.
class AttachInPieces : public Attach {};

// Must follow the piece size that the scan and the copy use. With another value the cases below
// could still pass, but would no longer stand on an edge.
constexpr std::size_t kPiece = std::size_t{1} << 16;

TEST_F(AttachInPieces, TheMarkIsFoundWhereverItStands) {
  const std::string mark = GenericViewerMark();
  struct Case {
    const char* what;
    std::size_t at;  // where the mark starts
    bool whole;      // the whole mark is in the file
  };
  // Were the mark 20 bytes long, the case across the first edge would start at 65526 and reach 10
  // bytes into the second piece, and the one ending on the edge would start at 65516. The fourth
  // edge has three bytes of the mark before it.
  const Case cases[] = {
      {"in the first piece", 100, true},
      {"across the first edge", kPiece - mark.size() / 2, true},
      {"ending on the first edge", kPiece - mark.size(), true},
      {"starting on the second piece", kPiece, true},
      {"across the fourth edge", 4 * kPiece - 3, true},
      {"cut short at the end", 3 * kPiece, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cut file ends one byte before the mark would be complete, so a scan content with a
    // partial match is caught.
    std::string program(c.whole ? 5 * kPiece : c.at + mark.size() - 1, 'x');
    program.replace(c.at, c.whole ? mark.size() : mark.size() - 1, mark, 0, c.whole ? mark.size() : mark.size() - 1);
    const std::filesystem::path path = dir_ / "program";
    // The unnamed stream is closed at the end of this statement, so the bytes are written before
    // the scan opens the file. Opening it also clears what the previous case left.
    std::ofstream(path, std::ios::binary) << program;
    std::string error;
    const std::optional<ScannedFile> scanned = ScanInputFile(path.string(), kMaxProgramBytes, mark, kTrailerBytes, error);
    ASSERT_TRUE(scanned.has_value()) << error;
    EXPECT_EQ(scanned->holdsMark, c.whole);
    EXPECT_EQ(scanned->holdsMark, IsGenericViewer(program));
    EXPECT_EQ(scanned->size, program.size());
    EXPECT_EQ(scanned->tail, program.substr(program.size() - kTrailerBytes));
  }
}

TEST_F(AttachInPieces, CopiedProgramEqualsTheOneHeldWhole) {
  BuildResult built = BuildDocument(kSource, "a.txt");
  ASSERT_TRUE(built.ok()) << built.Messages();
  // A different document, so that leftovers of the earlier image cannot pass for the new one.
  BuildResult other = BuildDocument("title: Other\n---\nAnother document.\n", "b.txt");
  ASSERT_TRUE(other.ok()) << other.Messages();
  std::string bare(3 * kPiece + 123, '\0');
  // i * 7 alone repeats every 256 bytes and would look the same in each 64 KB piece. The i / 300
  // term adds 218 or 219 from one piece to the next, so a piece copied twice or out of order
  // shows.
  for (std::size_t i = 0; i < bare.size(); ++i) bare[i] = static_cast<char>(i * 7 + i / 300);
  const std::string attached = AttachToProgram(bare, other.image);
  std::string damaged = attached;
  damaged[bare.size() + 10] ^= 1;  // the trailer still says how long the image is
  struct Case {
    const char* what;
    std::string program;
  };
  const Case cases[] = {{"a program without an image", bare},
                        {"an image attached before", attached},
                        {"a damaged image attached before", damaged},
                        {"a program shorter than a trailer", "ab"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path from = dir_ / "from", to = dir_ / "to";
    std::ofstream(from, std::ios::binary) << c.program;
    std::string error;
    const std::optional<ScannedFile> scanned = ScanInputFile(from.string(), kMaxProgramBytes, "", kTrailerBytes, error);
    ASSERT_TRUE(scanned.has_value()) << error;
    // For the program with an earlier image this must come to 3 * 65536 + 123 = 196731, the length
    // of bare, which leaves the old attachment out of the copy.
    const std::uint64_t kept = ProgramBytesKept(scanned->size, scanned->tail);
    ASSERT_TRUE(WriteAllOrNothing({{to.string(), Attachment(built.image), true, from.string(), kept}}, error)) << error;
    EXPECT_EQ(ReadAll(to), AttachToProgram(c.program, built.image));
    // Compares with the input itself, so a cut made wrongly in the same way by both methods still
    // shows. The smaller length limits the check to the bare program, or to the two bytes of "ab".
    EXPECT_EQ(ReadAll(to).substr(0, std::min(bare.size(), c.program.size())),
              c.program.substr(0, std::min(bare.size(), c.program.size())));
  }
}

TEST_F(AttachInPieces, AProgramShorterThanSaidLeavesNothing) {
  const std::filesystem::path from = dir_ / "from", to = dir_ / "to";
  std::ofstream(from, std::ios::binary) << std::string(kPiece + 5, 'p');
  std::string error;
  // The entry promises 131072 bytes from a file of 65541, so the source runs out only five bytes
  // into the second piece.
  EXPECT_FALSE(WriteAllOrNothing({{to.string(), "image", true, from.string(), 2 * kPiece}}, error));
  EXPECT_NE(error.find("shorter"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(to));
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    // rfind from position 0 matches only at the start of the name, so npos means that no file with
    // this prefix was left behind.
    EXPECT_EQ(entry.path().filename().string().rfind(".docbuild-", 0), std::string::npos) << entry.path();
  }
}

}  // namespace
