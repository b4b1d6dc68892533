// The tool's outputs on real files: it never writes over a file it was not
// asked to write, puts every output in place or none, writes through links
// into their targets and straight into devices and FIFOs, keeps an existing
// file's permissions, and answers bad inputs in words.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "docbuild/build_outputs.h"
#include "docbuild/document_builder.h"
#include "tests/support/built_tree.h"
#include "tests/support/temp_files.h"

namespace {

namespace fs = std::filesystem;

const char* const kSource = "title: Outputs\n---\nThe only line.\n";
// Contents of files that exist before a run; finding them again afterwards shows that the file was
// not written.
const std::string kPrecious = "precious\n";

struct Outcome {
  // Stays -1 when the tool could not be started or was ended by a signal, which no exit status can
  // be mistaken for.
  int status = -1;     // exit status
  std::string output;  // standard output and error together
};

// The build tree's docbuild and docview, run in a fresh directory.
class ToolOutputs : public ::testing::Test {
 protected:
  // A skip here keeps the test body from running, but TearDown still runs. The directory must
  // exist before the source is written into it.
  void SetUp() override {
    const BuiltTree found = FindBuiltTree({"docbuild/docbuild", "docview"});
    if (!found.missing.empty()) GTEST_SKIP() << found.missing;
    tree_ = found.dir;
    tool_ = tree_ / "docbuild" / "docbuild";
    // The process id and the test's name keep tests that run side by side apart. The name of a
    // parameterised test contains a slash, so this can be a path of more than one level, which
    // create_directories makes in full.
    dir_ = fs::path(::testing::TempDir()) /
           ("docbuild_outputs_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    source_ = Write("doc.txt", kSource);
    // The same source is built in this process too, which gives the bytes that the tool's image
    // file must hold.
    BuildResult built = BuildDocument(kSource, "doc.txt");
    ASSERT_TRUE(built.ok()) << built.Messages();
    image_.assign(built.image.begin(), built.image.end());
  }
  void TearDown() override {
    // The path is still empty when SetUp skipped before choosing it.
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  fs::path Write(const std::string& name, const std::string& text) {
    fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Runs docbuild in the test's directory with the arguments (a shell line).
  Outcome Run(const std::string& args) {
    Outcome o;
    // The tool starts inside the directory, so the cases can use short relative names. Standard
    // input is /dev/null, so it cannot wait for a terminal. The arguments go through the shell
    // unquoted, so a case quotes them itself where it must.
    std::string command = "cd '" + dir_.string() + "' && '" + tool_.string() + "' " + args + " 2>&1 </dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return o;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) o.output.append(buffer.data(), n);
    // Called once the output has been read to its end; a tool still blocked on a full pipe could
    // not exit. The result is a wait status, from which the exit status has to be taken.
    int raw = pclose(pipe);
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return o;
  }
  // Tests that aim an output at the viewer work on this copy, which leaves the build tree's
  // program alone. copy_file throws if the name already exists, so a test makes each copy once.
  fs::path CopyOfDocview(const std::string& name) {
    fs::path copy = dir_ / name;
    fs::copy_file(tree_ / "docview", copy);
    return copy;
  }
  // All of these stay empty until SetUp has found the programs.
  fs::path tree_, tool_, dir_, source_;
  std::string image_;  // what doc.txt builds to
};

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  // The mask drops the file type and keeps the permission, set-id and sticky bits.
  return info.st_mode & 07777;
}

// An output that reaches the source or the program, by whatever name, is
// refused and the file stays as it was.
struct Overlap {
  const char* name;       // how the output reaches the file
  const char* prepare;    // shell commands run first in the directory
  const char* arguments;  // docbuild's arguments
  const char* kept;       // the file that must be unchanged
};

// gtest uses this to print the parameter; without it a failure would show the raw bytes of the
// struct.
void PrintTo(const Overlap& o, std::ostream* os) { *os << o.name; }

// ToolOutputs is already a Test, so just the parameter interface is added; TestWithParam would
// bring in a second Test base.
class OutputOverlaps : public ToolOutputs, public ::testing::WithParamInterface<Overlap> {};

TEST_P(OutputOverlaps, AreRefusedAndTheFileIsKept) {
  // Made for every case, ahead of the preparation, because some cases name docview as an output or
  // as the file to keep.
  CopyOfDocview("docview");
  const Overlap& o = GetParam();
  ASSERT_EQ(std::system(("cd '" + dir_.string() + "' && " + o.prepare).c_str()), 0);
  // Read after the preparation, which may itself create the file, as in the case with "both".
  const std::string before = ReadAll(dir_ / o.kept);
  Outcome out = Run(o.arguments);
  EXPECT_EQ(out.status, 1) << out.output;
  EXPECT_NE(out.output.find("docbuild: the output"), std::string::npos) << out.output;
  EXPECT_EQ(ReadAll(dir_ / o.kept), before);
  // Where a case asks for other.cpp, that output has no conflict of its own, so its absence shows
  // that the overlap is found before anything is written.
  EXPECT_FALSE(fs::exists(dir_ / "other.cpp")) << "no other output is written either";
}

// The preparation "true" does nothing but completes the shell line. The directory sub has to exist
// for sub/../doc.txt to resolve. A hard link has a path of its own that leads to the same file, so
// comparing resolved names would not find it.
INSTANTIATE_TEST_SUITE_P(
    Names, OutputOverlaps,
    ::testing::Values(
        Overlap{"ImageIsTheSource", "true", "doc.txt --image doc.txt", "doc.txt"},
        Overlap{"ImageIsTheSourceByAnotherSpelling", "mkdir sub", "doc.txt --cpp other.cpp --image sub/../doc.txt",
                "doc.txt"},
        Overlap{"ImageIsAHardLinkToTheSource", "ln doc.txt alias.txt", "doc.txt --cpp other.cpp --image alias.txt",
                "doc.txt"},
        Overlap{"CppIsALinkToTheSource", "ln -s doc.txt link.cpp", "doc.txt --cpp link.cpp", "doc.txt"},
        Overlap{"ProgramOverTheSource", "true", "doc.txt --attach-to docview -o doc.txt", "doc.txt"},
        Overlap{"ProgramOverItself", "true", "doc.txt --cpp other.cpp --attach-to docview -o ./docview", "docview"},
        Overlap{"ImageOverTheProgram", "true", "doc.txt --attach-to docview -o out --image docview", "docview"},
        Overlap{"TwoOutputsOneFile", "echo kept > both", "doc.txt --image both --cpp ./both", "both"}),
    [](const ::testing::TestParamInfo<Overlap>& info) { return std::string(info.param.name); });

// Neither file exists yet, so there is nothing on disk to compare and the two spellings themselves
// must be seen to name one file.
TEST_F(ToolOutputs, TwoNewOutputsOfOneNameAreRefused) {
  Outcome out = Run("doc.txt --image new.out --cpp ./new.out");
  EXPECT_EQ(out.status, 1) << out.output;
  EXPECT_NE(out.output.find("are the same file"), std::string::npos) << out.output;
  EXPECT_FALSE(fs::exists(dir_ / "new.out"));
}

// A later output that fails leaves every earlier one as it was.
struct LaterFailure {
  const char* name;     // what fails
  const char* prepare;  // shell commands run first
  const char* cpp;      // the --cpp output that cannot be written
  const char* message;  // words of the refusal
};

void PrintTo(const LaterFailure& f, std::ostream* os) { *os << f.name; }

class LaterOutputFails : public ToolOutputs, public ::testing::WithParamInterface<LaterFailure> {};

TEST_P(LaterOutputFails, LeavesTheEarlierFilesAsTheyWere) {
  Write("old.img", kPrecious);
  Write("old.prog", kPrecious);
  CopyOfDocview("docview");
  const LaterFailure& f = GetParam();
  ASSERT_EQ(std::system(("cd '" + dir_.string() + "' && " + f.prepare).c_str()), 0);
  // The image and the program could both be written; only the --cpp output fails, so the two old
  // files show whether they were touched before that was known.
  Outcome out = Run(std::string("doc.txt --image old.img --attach-to docview -o old.prog --cpp ") + f.cpp);
  EXPECT_EQ(out.status, 1) << out.output;
  EXPECT_NE(out.output.find(f.message), std::string::npos) << out.output;
  EXPECT_EQ(ReadAll(dir_ / "old.img"), kPrecious);
  EXPECT_EQ(ReadAll(dir_ / "old.prog"), kPrecious);
  // Temporaries carry ".docbuild" in their names, and a failed run must clear them away.
  for (const fs::directory_entry& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find(".docbuild"), std::string::npos) << "temporary left: " << e.path();
}

// Each cause fails in its own way: a name taken by a directory, a directory that does not exist,
// and /dev/full, which opens normally but answers writes with "No space left on device".
INSTANTIATE_TEST_SUITE_P(
    Causes, LaterOutputFails,
    ::testing::Values(LaterFailure{"ADirectory", "mkdir d", "d", "is a directory"},
                      LaterFailure{"AMissingDirectory", "true", "missing/doc.cpp", "missing/doc.cpp"},
                      LaterFailure{"AFullDevice", "true", "/dev/full", "No space left"}),
    [](const ::testing::TestParamInfo<LaterFailure>& info) { return std::string(info.param.name); });

// The last file cannot be put in place although everything before it went
// well: an immutable file (root on a file system with attributes) refuses
// the rename. The files already put in place are taken back.
TEST_F(ToolOutputs, AFileThatCannotBeReplacedTakesTheOthersBack) {
  Write("old.img", kPrecious);
  Write("locked.cpp", kPrecious);
  const std::string lock = "cd '" + dir_.string() + "' && chattr +i locked.cpp 2>/dev/null";
  // Setting the attribute needs privileges and a file system that supports it, so the test is
  // skipped where chattr fails.
  if (std::system(lock.c_str()) != 0) GTEST_SKIP() << "files cannot be made immutable here";
  Outcome out = Run("doc.txt --image old.img --cpp locked.cpp");
  // Unlocked right after the run, before any check, because TearDown could not remove an immutable
  // file.
  std::system(("cd '" + dir_.string() + "' && chattr -i locked.cpp").c_str());
  EXPECT_EQ(out.status, 1) << out.output;
  EXPECT_NE(out.output.find("cannot put locked.cpp in place"), std::string::npos) << out.output;
  EXPECT_EQ(ReadAll(dir_ / "old.img"), kPrecious);
  EXPECT_EQ(ReadAll(dir_ / "locked.cpp"), kPrecious);
  for (const fs::directory_entry& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find(".docbuild"), std::string::npos) << "temporary left: " << e.path();
}

TEST_F(ToolOutputs, WritesThroughASymbolicLinkToItsTarget) {
  Write("real.img", kPrecious);
  // Link targets are relative, so they resolve in the test's directory. The second target does not
  // exist yet and has to be created by the run.
  fs::create_symlink("real.img", dir_ / "link.img");
  fs::create_symlink("made.img", dir_ / "dangling.img");
  Outcome out = Run("doc.txt --image link.img --cpp dangling.img");
  ASSERT_EQ(out.status, 0) << out.output;
  // Renaming a new file onto the link's name would have replaced the link with a plain file; the
  // checks on both the link and its target rule that out.
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.img"));
  EXPECT_EQ(ReadAll(dir_ / "real.img"), image_);
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.img"));
  EXPECT_NE(ReadAll(dir_ / "made.img").find("TheEmbeddedDocument"), std::string::npos);
}

TEST_F(ToolOutputs, WritesStraightIntoADeviceAndLeavesItOne) {
  // Two outputs to one regular file are refused, but a device may be named twice.
  Outcome out = Run("doc.txt --image /dev/null --cpp /dev/null");
  ASSERT_EQ(out.status, 0) << "a device takes one output after the other: " << out.output;
  // A file renamed over the device's name would leave a regular file in its place.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  out = Run("doc.txt --image /dev/full");
  EXPECT_EQ(out.status, 1);
  EXPECT_NE(out.output.find("cannot write /dev/full"), std::string::npos) << out.output;
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(ToolOutputs, WritesToStandardOutputThroughAPipe) {
  Write("expected.img", image_);
  // The shell gives the status of the last command in the pipe, which is cmp. It is 0 only when
  // standard output carried exactly the image, so a message mixed into it would fail the test.
  const std::string command = "cd '" + dir_.string() + "' && '" + tool_.string() +
                              "' doc.txt --image /dev/stdout | cmp -s - expected.img";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

TEST_F(ToolOutputs, WritesStraightIntoAFifo) {
  const fs::path fifo = dir_ / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The reading end is open before docbuild starts, so that a docbuild that
  // never opens the FIFO cannot leave the test waiting.
  int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  std::string received;
  std::atomic<bool> finished{false};
  // Read in a thread of its own while docbuild runs: a FIFO holds a limited amount, and a writer
  // would block once it is full.
  std::thread reader([&] {
    std::array<char, 65536> buffer{};
    for (bool last = false;;) {
      // The flag is taken before the read, not after. Bytes that arrive between an empty read and
      // the end of docbuild are then still fetched, since the loop ends only on an empty read that
      // began after the flag was set.
      last = finished;
      ssize_t n = read(fd, buffer.data(), buffer.size());
      if (n > 0) {
        received.append(buffer.data(), static_cast<std::size_t>(n));
      } else if (last) {
        break;
      } else {
        // An empty read means either that no writer has the FIFO open or that there is nothing in
        // it yet; both are answered by a short wait.
        usleep(1000);
      }
    }
  });
  Outcome out = Run("doc.txt --image pipe");
  finished = true;
  // The thread is joined before received is compared and before the descriptor it reads from is
  // closed.
  reader.join();
  close(fd);
  EXPECT_EQ(out.status, 0) << out.output;
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(received, image_);
}

TEST_F(ToolOutputs, KeepsAnExistingFilesPermissions) {
  Write("kept.img", kPrecious);
  // Modes are set explicitly because those of a newly made file depend on the umask.
  ASSERT_EQ(chmod((dir_ / "kept.img").c_str(), 0640), 0);
  Write("private.prog", kPrecious);
  ASSERT_EQ(chmod((dir_ / "private.prog").c_str(), 0700), 0);
  Write("readable.prog", kPrecious);
  ASSERT_EQ(chmod((dir_ / "readable.prog").c_str(), 0644), 0);
  CopyOfDocview("docview");
  ASSERT_EQ(Run("doc.txt --image kept.img --attach-to docview -o private.prog").status, 0);
  ASSERT_EQ(Run("doc.txt --attach-to docview -o readable.prog").status, 0);
  EXPECT_EQ(ModeOf(dir_ / "kept.img"), 0640u);
  EXPECT_EQ(ReadAll(dir_ / "kept.img"), image_);
  EXPECT_EQ(ModeOf(dir_ / "private.prog"), 0700u);
  // Execute is added for those who may read: 0644 is readable by all three classes and becomes
  // 0755, while 0700 is readable by its owner alone and stays. The image is no program and keeps
  // 0640.
  EXPECT_EQ(ModeOf(dir_ / "readable.prog"), 0755u) << "a program is made executable where it is readable";
}

// Inputs that are not what they must be are answered in words, exit 1.
struct BadInput {
  const char* name;       // what is wrong
  const char* prepare;    // shell commands run first
  const char* arguments;  // docbuild's arguments
  const char* message;    // words of the answer
};

void PrintTo(const BadInput& b, std::ostream* os) { *os << b.name; }

class BadInputs : public ToolOutputs, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadInputs, AreAnsweredInWords) {
  const BadInput& b = GetParam();
  ASSERT_EQ(std::system(("cd '" + dir_.string() + "' && " + b.prepare).c_str()), 0);
  Outcome out = Run(b.arguments);
  EXPECT_EQ(out.status, 1) << out.output;
  EXPECT_NE(out.output.find(b.message), std::string::npos) << out.output;
  // The cases all name "out" as their output, so this one check serves them all.
  EXPECT_FALSE(fs::exists(dir_ / "out")) << "nothing is written";
}

// /bin/true is a real executable, so that case shows that being a program is not enough to take a
// document.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BadInputs,
    ::testing::Values(
        BadInput{"SourceIsADirectory", "mkdir src", "src --image out", "docbuild: src is a directory, not a file"},
        BadInput{"ProgramIsADirectory", "mkdir prog", "doc.txt --attach-to prog -o out",
                 "docbuild: prog is a directory, not a file"},
        BadInput{"ProgramIsAText", "printf 'echo hello\\n' > prog", "doc.txt --attach-to prog -o out",
                 "prog is not the generic viewer docview"},
        BadInput{"ProgramIsAnotherProgram", "cp /bin/true prog", "doc.txt --attach-to prog -o out",
                 "prog is not the generic viewer docview"}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

// The generic viewer's mark: docview carries it, the document programs and
// docbuild itself do not.
TEST_F(ToolOutputs, OnlyTheGenericViewerTakesADocument) {
  EXPECT_TRUE(IsGenericViewer(ReadAll(tree_ / "docview")));
  EXPECT_FALSE(IsGenericViewer(ReadAll(tool_)));
  for (const char* program : {"indexview", "manualview"}) {
    // SetUp asks just for docbuild and docview, so the document programs may not have been built.
    if (!fs::exists(tree_ / program)) continue;
    EXPECT_FALSE(IsGenericViewer(ReadAll(tree_ / program))) << program;
    Outcome out = Run("doc.txt --attach-to '" + (tree_ / program).string() + "' -o out");
    EXPECT_EQ(out.status, 1) << program;
    EXPECT_NE(out.output.find("is not the generic viewer docview"), std::string::npos) << out.output;
  }
  CopyOfDocview("docview");
  Outcome once = Run("doc.txt --attach-to docview -o first");
  ASSERT_EQ(once.status, 0) << once.output;
  Outcome again = Run("doc.txt --attach-to first -o second");
  EXPECT_EQ(again.status, 0) << "a viewer with a document attached is still the generic viewer: " << again.output;
  // Equal bytes show that the second attachment takes the place of the first and is not added
  // after it.
  EXPECT_EQ(ReadAll(dir_ / "second"), ReadAll(dir_ / "first"));
}

TEST_F(ToolOutputs, EmptyFileNamesAreRefused) {
  CopyOfDocview("docview");
  // The shell passes '' as an empty argument, so the option does have a value, though an empty
  // one.
  for (const char* args : {"doc.txt --image ''", "doc.txt --cpp ''", "doc.txt --attach-to docview -o ''",
                           "doc.txt --attach-to '' -o out", "--empty-cpp ''", "'' --image out"}) {
    Outcome out = Run(args);
    // A fault in the command line gives status 2, unlike the 1 of a refused file.
    EXPECT_EQ(out.status, 2) << args << "\n" << out.output;
  }
  EXPECT_FALSE(fs::exists(dir_ / "out"));
}

}  // namespace
