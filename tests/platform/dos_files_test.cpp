// DOS file handles: the same behaviour from the model DOS and from the host
// (real files in a temporary directory), then what only one of them has.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/host/host_dos_files.h"
#include "platform/model/model_dos.h"

namespace {

// Views the text's bytes without copying them, so the text must outlive the span. The callers here
// use it within a single Write call.
std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Hands back Write's own result, so a test can check either the count or the error. The text goes
// wherever the handle's pointer stands.
DosResult<std::uint32_t> WriteText(DosFiles& files, DosHandle handle, std::string_view text) {
  return files.Write(handle, Bytes(text));
}

// Everything from the file pointer to the end.
std::string ReadRest(DosFiles& files, DosHandle handle) {
  // Collects block after block until a read gives nothing. For the 13 bytes of "hello, file\r\n",
  // full reads would give 7, then 6, then 0.
  std::string text;
  std::uint8_t buffer[7];  // small, so that reads end part way
  for (;;) {
    auto got = files.Read(handle, buffer);
    // An error ends the loop just as the end of the file does, and the text so far is returned. A
    // test that cares about the error has to call Read itself.
    if (!got.ok() || got.value == 0) return text;
    text.append(reinterpret_cast<char*>(buffer), got.value);
  }
}

// A place to try DOS file handles: the model DOS or a host directory.
class FilesWorld {
 public:
  // Virtual because the fixture destroys its world through a FilesWorld pointer, and the host
  // world has a directory to remove.
  virtual ~FilesWorld() = default;
  virtual DosFiles& files() = 0;
  virtual std::string Path(const std::string& name) = 0;  // a name in the world's directory
  virtual void MakeDirectory(const std::string& name) = 0;
  // Looks at the file without going through the DosFiles under test. The tests count on nullopt
  // for a missing file being distinct from an empty string for an empty one.
  virtual std::optional<std::string> Contents(const std::string& name) = 0;
  // Both worlds print to a model printer, so the LPT1 tests can read back the bytes, count the
  // jobs and make the printer fail.
  virtual ModelPrinter& printer() = 0;
};

// Files, disks and printer all belong to one ModelDos, so a new world starts with nothing left
// from an earlier test.
class ModelWorld : public FilesWorld {
 public:
  ModelWorld() { dos.disks.AddDirectory("C:\\WORK"); }
  DosFiles& files() override { return dos.files; }
  std::string Path(const std::string& name) override { return "C:\\WORK\\" + name; }
  void MakeDirectory(const std::string& name) override { dos.disks.AddDirectory(Path(name)); }
  std::optional<std::string> Contents(const std::string& name) override { return dos.disks.Contents(Path(name)); }
  ModelPrinter& printer() override { return dos.printer; }
  ModelDos dos;
};

class HostWorld : public FilesWorld {
 public:
  HostWorld() {
    // mkdtemp writes the directory's real name over the X's, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/dosfiles_XXXXXX";
    if (::mkdtemp(pattern) != nullptr) dir = pattern;
  }
  // Takes whatever the test left in the directory along with it. This body runs before the members
  // are destroyed, so a file may still be open when its name goes, which POSIX allows.
  ~HostWorld() override { std::filesystem::remove_all(dir); }
  DosFiles& files() override { return host; }
  std::string Path(const std::string& name) override { return dir + "/" + name; }
  void MakeDirectory(const std::string& name) override { std::filesystem::create_directory(Path(name)); }
  std::optional<std::string> Contents(const std::string& name) override {
    std::ifstream in(Path(name), std::ios::binary);
    if (!in) return std::nullopt;
    // Stream buffer iterators copy each byte as it is, where formatted reading would skip blanks
    // and line ends.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  ModelPrinter& printer() override { return lpt1; }
  std::string dir;
  // Must stay declared before host, which is constructed with it: members are built in this order
  // and destroyed in reverse, so the printer is there for the whole life of host.
  ModelPrinter lpt1;
  HostDosFiles host{lpt1, true};
};

// Holds a factory and not a world, because the parameters are shared by the whole suite while each
// test needs a world of its own.
struct WorldKind {
  const char* name;                             // for the test name
  std::function<std::unique_ptr<FilesWorld>()> make;  // a fresh world
};

// GoogleTest finds this overload by argument type and prints the world's name for the parameter
// instead of its raw bytes.
void PrintTo(const WorldKind& kind, std::ostream* out) { *out << kind.name; }

// GoogleTest makes a new fixture object for each test, and SetUp gives it a new world, so open
// handles, files and job counts do not carry over between tests.
class DosFilesBoth : public ::testing::TestWithParam<WorldKind> {
 protected:
  void SetUp() override { world = GetParam().make(); }
  DosFiles& files() { return world->files(); }
  std::string Path(const std::string& name) { return world->Path(name); }
  std::unique_ptr<FilesWorld> world;
};

TEST_P(DosFilesBoth, CreateWritesAndOpenReadsItBack) {
  auto created = files().Create(Path("NEW.TXT"), 0);
  ASSERT_TRUE(created.ok());
  EXPECT_GE(created.value, 5) << "handles 0..4 are DOS's own";
  // Eleven characters plus carriage return and line feed make 13: the count is of bytes as given,
  // with no line end translation.
  EXPECT_EQ(WriteText(files(), created.value, "hello, file\r\n").value, 13u);
  EXPECT_EQ(files().Close(created.value), DosError::kNone);
  EXPECT_EQ(world->Contents("NEW.TXT"), "hello, file\r\n");

  auto opened = files().Open(Path("NEW.TXT"), DosAccess::kRead);
  ASSERT_TRUE(opened.ok());
  EXPECT_EQ(ReadRest(files(), opened.value), "hello, file\r\n");
  std::uint8_t byte[1];
  EXPECT_EQ(files().Read(opened.value, byte).value, 0u) << "past the end";
  EXPECT_EQ(files().Close(opened.value), DosError::kNone);
  EXPECT_EQ(files().Close(opened.value), DosError::kInvalidHandle) << "closed twice";
}

// Append must move to the end before writing: "+more" lands after the eight bytes of "old text",
// where a plain open would start at offset 0.
TEST_P(DosFilesBoth, CreateTruncatesAnExistingFileAndAppendGoesToItsEnd) {
  auto first = files().Create(Path("OUT.TXT"), 0);
  WriteText(files(), first.value, "old text");
  files().Close(first.value);

  auto append = files().OpenForAppend(Path("OUT.TXT"));
  ASSERT_TRUE(append.ok());
  WriteText(files(), append.value, "+more");
  files().Close(append.value);
  EXPECT_EQ(world->Contents("OUT.TXT"), "old text+more");

  auto again = files().Create(Path("OUT.TXT"), 0);
  ASSERT_TRUE(again.ok());
  // Checked while the handle is still open and unused, so it is Create itself that must empty the
  // file, not the first write or the close.
  EXPECT_EQ(world->Contents("OUT.TXT"), "") << "truncated before anything is written";
  WriteText(files(), again.value, "new");
  files().Close(again.value);
  EXPECT_EQ(world->Contents("OUT.TXT"), "new");
}

// A DOS write of no bytes sets the file's length to the pointer. Ten digits are written, the
// pointer goes back to 4, and the empty write leaves "0123". It reports success with a count of 0.
TEST_P(DosFilesBoth, ZeroByteWriteCutsTheFileAtThePointer) {
  auto handle = files().Create(Path("CUT.TXT"), 0).value;
  WriteText(files(), handle, "0123456789");
  EXPECT_EQ(files().Seek(handle, 4, DosSeekFrom::kStart).value, 4u);
  auto cut = files().Write(handle, {});
  EXPECT_TRUE(cut.ok());
  EXPECT_EQ(cut.value, 0u);
  files().Close(handle);
  EXPECT_EQ(world->Contents("CUT.TXT"), "0123");
}

// The steps build on each other: 0 from the start, 0 + 3 = 3 from the current place, 10 - 2 = 8
// from the end, which leaves "ij" to read.
TEST_P(DosFilesBoth, SeekFromEachOriginGivesTheNewPosition) {
  auto handle = files().Create(Path("SEEK.TXT"), 0).value;
  WriteText(files(), handle, "abcdefghij");
  EXPECT_EQ(files().Seek(handle, 0, DosSeekFrom::kStart).value, 0u);
  EXPECT_EQ(files().Seek(handle, 3, DosSeekFrom::kCurrent).value, 3u);
  EXPECT_EQ(files().Seek(handle, -2, DosSeekFrom::kEnd).value, 8u);
  EXPECT_EQ(ReadRest(files(), handle), "ij");
  // ReadRest has left the pointer at 10, so this would land at -10; a position before the start is
  // refused.
  EXPECT_FALSE(files().Seek(handle, -20, DosSeekFrom::kCurrent).ok());
  files().Close(handle);
}

// With one shared pointer "one," moves it to 4 and "two" follows there; a pointer of its own would
// make the duplicate write over offset 0. Closing the original must leave the file open for
// ",three".
TEST_P(DosFilesBoth, DuplicateSharesThePointerAndOutlivesTheOriginal) {
  auto handle = files().Create(Path("DUP.TXT"), 0).value;
  auto dup = files().Duplicate(handle);
  ASSERT_TRUE(dup.ok());
  EXPECT_NE(dup.value, handle);
  WriteText(files(), handle, "one,");
  WriteText(files(), dup.value, "two");
  EXPECT_EQ(files().Close(handle), DosError::kNone);
  WriteText(files(), dup.value, ",three");
  EXPECT_EQ(files().Close(dup.value), DosError::kNone);
  EXPECT_EQ(world->Contents("DUP.TXT"), "one,two,three");
  // Both handles are closed by now, so the old number names nothing.
  EXPECT_EQ(files().Duplicate(handle).error, DosError::kInvalidHandle);
}

// The mode given at opening decides, not the file's attributes: the file itself is an ordinary one
// that could be both read and written.
TEST_P(DosFilesBoth, AccessModesAreEnforced) {
  auto handle = files().Create(Path("RW.TXT"), 0).value;
  WriteText(files(), handle, "x");
  files().Close(handle);
  auto reading = files().Open(Path("RW.TXT"), DosAccess::kRead).value;
  EXPECT_EQ(WriteText(files(), reading, "y").error, DosError::kAccessDenied);
  files().Close(reading);
  auto writing = files().Open(Path("RW.TXT"), DosAccess::kWrite).value;
  std::uint8_t byte[1];
  EXPECT_EQ(files().Read(writing, byte).error, DosError::kAccessDenied);
  files().Close(writing);
  EXPECT_EQ(files().Read(0x1234, byte).error, DosError::kInvalidHandle);
}

TEST_P(DosFilesBoth, MissingFilesAndDirectoriesGiveTheirErrors) {
  EXPECT_EQ(files().Open(Path("NONE.TXT"), DosAccess::kRead).error, DosError::kFileNotFound);
  EXPECT_EQ(files().OpenForAppend(Path("NONE.TXT")).error, DosError::kFileNotFound);
  // A missing directory on the way is a different error from a missing name in a directory that
  // exists, and callers can tell them apart.
  EXPECT_EQ(files().Open(Path("NODIR/X.TXT"), DosAccess::kRead).error, DosError::kPathNotFound);
  EXPECT_EQ(files().Create(Path("NODIR/X.TXT"), 0).error, DosError::kPathNotFound);
  EXPECT_EQ(files().Delete(Path("NONE.TXT")), DosError::kFileNotFound);
  world->MakeDirectory("SUB");
  EXPECT_EQ(files().Open(Path("SUB"), DosAccess::kRead).error, DosError::kAccessDenied)
      << "a directory is not a file to open";
  EXPECT_EQ(files().Create(Path("SUB"), 0).error, DosError::kAccessDenied);
  EXPECT_EQ(files().Delete(Path("SUB")), DosError::kAccessDenied);
}

// A directory counts as a taken name too and gives kFileExists, where Create on a directory gives
// kAccessDenied. The first file is hidden and system, which must not make its name look free.
TEST_P(DosFilesBoth, CreateNewRefusesAnyNameThatIsTaken) {
  auto made = files().CreateNew(Path("NEW.$$$"), dos_attr::kHidden | dos_attr::kSystem);
  ASSERT_TRUE(made.ok());
  EXPECT_EQ(files().Write(made.value, Bytes("swap")).value, 4u);
  files().Close(made.value);
  EXPECT_EQ(files().CreateNew(Path("NEW.$$$"), 0).error, DosError::kFileExists);
  EXPECT_EQ(world->Contents("NEW.$$$"), "swap") << "the file that is there is left alone";
  world->MakeDirectory("SUB");
  EXPECT_EQ(files().CreateNew(Path("SUB"), 0).error, DosError::kFileExists);
  EXPECT_EQ(files().CreateNew(Path("NODIR/X.TXT"), 0).error, DosError::kPathNotFound);
}

TEST_P(DosFilesBoth, DeleteRemovesTheFileButNotAReadOnlyOne) {
  files().Close(files().Create(Path("GONE.TXT"), 0).value);
  EXPECT_EQ(files().Delete(Path("GONE.TXT")), DosError::kNone);
  EXPECT_FALSE(world->Contents("GONE.TXT"));
  EXPECT_EQ(files().Open(Path("GONE.TXT"), DosAccess::kRead).error, DosError::kFileNotFound);

  // The read-only attribute stops both deleting and opening for writing. Setting the attributes
  // back to 0 is what lets the last Delete succeed.
  files().Close(files().Create(Path("KEEP.TXT"), 0).value);
  ASSERT_EQ(files().SetAttributes(Path("KEEP.TXT"), dos_attr::kReadOnly), DosError::kNone);
  EXPECT_EQ(files().Delete(Path("KEEP.TXT")), DosError::kAccessDenied);
  EXPECT_EQ(files().Open(Path("KEEP.TXT"), DosAccess::kWrite).error, DosError::kAccessDenied);
  ASSERT_EQ(files().SetAttributes(Path("KEEP.TXT"), 0), DosError::kNone);
  EXPECT_EQ(files().Delete(Path("KEEP.TXT")), DosError::kNone);
}

TEST_P(DosFilesBoth, HiddenSystemAndReadOnlyAttributesComeBack) {
  auto swap = files().Create(Path("VWSWAP1.$$$"), dos_attr::kHidden | dos_attr::kSystem);
  ASSERT_TRUE(swap.ok());
  files().Close(swap.value);
  auto attributes = files().GetAttributes(Path("VWSWAP1.$$$"));
  ASSERT_TRUE(attributes.ok());
  // Only the bits in question are compared, since other attribute bits may be set as well.
  EXPECT_EQ(attributes.value & (dos_attr::kHidden | dos_attr::kSystem), dos_attr::kHidden | dos_attr::kSystem);
  EXPECT_EQ(attributes.value & dos_attr::kReadOnly, 0);

  ASSERT_EQ(files().SetAttributes(Path("VWSWAP1.$$$"), 0), DosError::kNone);
  EXPECT_EQ(files().GetAttributes(Path("VWSWAP1.$$$")).value & (dos_attr::kHidden | dos_attr::kSystem), 0);
  ASSERT_EQ(files().SetAttributes(Path("VWSWAP1.$$$"), dos_attr::kReadOnly), DosError::kNone);
  EXPECT_EQ(files().GetAttributes(Path("VWSWAP1.$$$")).value & dos_attr::kReadOnly, dos_attr::kReadOnly);
  // The directory bit describes what an entry is and cannot be given to a file.
  EXPECT_EQ(files().SetAttributes(Path("VWSWAP1.$$$"), dos_attr::kDirectory), DosError::kAccessDenied);
  files().SetAttributes(Path("VWSWAP1.$$$"), 0);

  world->MakeDirectory("SUB");
  EXPECT_EQ(files().GetAttributes(Path("SUB")).value & dos_attr::kDirectory, dos_attr::kDirectory);
  EXPECT_EQ(files().GetAttributes(Path("NONE")).error, DosError::kFileNotFound);
}

// With a mask of 0 only ordinary files are found. A hidden file or a directory that the mask
// leaves out gives the same error as a name that does not exist.
TEST_P(DosFilesBoth, FindFirstHonoursTheAttributeMask) {
  auto handle = files().Create(Path("PLAIN.TXT"), 0).value;
  WriteText(files(), handle, "12345");
  files().Close(handle);
  files().Close(files().Create(Path("HIDDEN.TXT"), dos_attr::kHidden | dos_attr::kSystem).value);
  world->MakeDirectory("SUB");

  auto plain = files().FindFirst(Path("PLAIN.TXT"), 0);
  ASSERT_TRUE(plain.ok());
  EXPECT_EQ(plain.value.name, "PLAIN.TXT");
  EXPECT_EQ(plain.value.size, 5u);
  EXPECT_EQ(plain.value.attributes & dos_attr::kDirectory, 0);

  EXPECT_EQ(files().FindFirst(Path("HIDDEN.TXT"), 0).error, DosError::kFileNotFound)
      << "hidden entries only for a mask that asks for them";
  EXPECT_TRUE(files().FindFirst(Path("HIDDEN.TXT"), dos_attr::kAnyAttribute).ok());
  EXPECT_EQ(files().FindFirst(Path("SUB"), 0).error, DosError::kFileNotFound);
  auto sub = files().FindFirst(Path("SUB"), dos_attr::kAnyAttribute);
  ASSERT_TRUE(sub.ok());
  EXPECT_EQ(sub.value.attributes & dos_attr::kDirectory, dos_attr::kDirectory);
  EXPECT_EQ(files().FindFirst(Path("NONE.TXT"), dos_attr::kAnyAttribute).error, DosError::kFileNotFound);
}

TEST_P(DosFilesBoth, Lpt1TakesEveryByteRawAndEndsAJobAtEachClose) {
  auto lpt = files().Open("LPT1", DosAccess::kWrite);
  ASSERT_TRUE(lpt.ok());
  // The length is given because the text holds a NUL. The literal is split after \x1B because E is
  // a hex digit and would be read as part of the escape. The 0x1A, the DOS end-of-file character,
  // must go through like the rest.
  const std::string raw("\x1B" "E\r\n\x0C\x1A\x00\xFF", 8);
  EXPECT_EQ(WriteText(files(), lpt.value, raw).value, 8u);
  EXPECT_EQ(world->printer().Text(), raw) << "no translation in raw mode";
  // Duplicate and close flushes: the job ends, the handle stays open.
  auto dup = files().Duplicate(lpt.value);
  ASSERT_TRUE(dup.ok());
  EXPECT_EQ(files().Close(dup.value), DosError::kNone);
  EXPECT_EQ(world->printer().jobsEnded, 1u);
  EXPECT_TRUE(WriteText(files(), lpt.value, "x").ok());
  // From here on ending a job fails: Close returns a write fault and DeviceReport gives the
  // printer's text. The job still counts as ended, the second after the duplicate's.
  world->printer().jobEndReport = "lp: no such queue";
  EXPECT_EQ(files().Close(lpt.value), DosError::kWriteFault);
  EXPECT_EQ(files().DeviceReport(), "lp: no such queue");
  EXPECT_EQ(world->printer().jobsEnded, 2u);
  EXPECT_FALSE(world->Contents("LPT1")) << "the device, never a file";
}

// Lower case, a trailing colon, PRN, and even a directory and an extension around LPT1 all lead to
// the printer. Each of the four names sends one asterisk, so a name taken for a file would leave
// the text short.
TEST_P(DosFilesBoth, Lpt1IsTheDeviceByAnyOfItsNames) {
  for (const std::string& name : std::vector<std::string>{"lpt1", "LPT1:", "PRN", Path("LPT1.TXT")}) {
    SCOPED_TRACE(name);
    auto lpt = files().Create(name, 0);
    ASSERT_TRUE(lpt.ok());
    WriteText(files(), lpt.value, "*");
    files().Close(lpt.value);
  }
  EXPECT_EQ(world->printer().Text(), "****");
}

// The printer takes three of the six bytes. The short write comes back as an error, but the bytes
// already taken stay printed.
TEST_P(DosFilesBoth, APrinterThatTakesFewerBytesGivesAWriteFault) {
  auto lpt = files().Open("LPT1", DosAccess::kWrite).value;
  world->printer().acceptLimit = 3;
  EXPECT_EQ(WriteText(files(), lpt, "abcdef").error, DosError::kWriteFault);
  EXPECT_EQ(world->printer().Text(), "abc");
  files().Close(lpt);
}

// The printer is opened again and again because that uses up handles without making files. The
// five handles DOS keeps for itself are not available, so a limit of twenty leaves 15.
TEST_P(DosFilesBoth, HandlesRunOutAtTwenty) {
  std::vector<DosHandle> open;
  for (;;) {
    auto handle = files().Open("LPT1", DosAccess::kWrite);
    if (!handle.ok()) {
      EXPECT_EQ(handle.error, DosError::kTooManyOpenFiles);
      break;
    }
    open.push_back(handle.value);
    // Stops the loop if the handles never run out.
    ASSERT_LT(open.size(), 30u);
  }
  EXPECT_EQ(open.size(), static_cast<std::size_t>(DosFiles::kMaxHandles - 5));
  EXPECT_EQ(files().Create(Path("ONE.TXT"), 0).error, DosError::kTooManyOpenFiles);
  // One closed handle is enough: the same Create that has just failed now succeeds.
  files().Close(open.back());
  EXPECT_TRUE(files().Create(Path("ONE.TXT"), 0).ok());
}

// The free handle has to be found before the file is touched. If Create truncated first and looked
// for a handle afterwards, the call would fail and "kept text" would be lost all the same.
TEST_P(DosFilesBoth, WithNoHandleFreeNothingIsOpenedCreatedOrTruncated) {
  auto kept = files().Create(Path("KEEP.TXT"), 0);
  WriteText(files(), kept.value, "kept text");
  files().Close(kept.value);
  auto first = files().Open("LPT1", DosAccess::kWrite);
  ASSERT_TRUE(first.ok());
  // The loop needs no body: each successful open uses up one more handle, until none is left.
  while (files().Open("PRN", DosAccess::kWrite).ok()) {
  }
  EXPECT_EQ(files().Create(Path("KEEP.TXT"), 0).error, DosError::kTooManyOpenFiles);
  EXPECT_EQ(world->Contents("KEEP.TXT"), "kept text") << "not truncated";
  EXPECT_EQ(files().CreateNew(Path("NEW.TXT"), 0).error, DosError::kTooManyOpenFiles);
  EXPECT_EQ(world->Contents("NEW.TXT"), std::nullopt) << "not created";
  EXPECT_EQ(files().OpenForAppend(Path("KEEP.TXT")).error, DosError::kTooManyOpenFiles);
  EXPECT_EQ(files().Duplicate(first.value).error, DosError::kTooManyOpenFiles);
  EXPECT_EQ(world->printer().jobsEnded, 0u) << "a refused handle ends no print job";
}

// Every DosFilesBoth test runs once for each row, so another DosFiles implementation is held to
// the same behaviour by adding a world and a row here.
INSTANTIATE_TEST_SUITE_P(
    ModelAndHost, DosFilesBoth,
    ::testing::Values(WorldKind{"Model", [] { return std::unique_ptr<FilesWorld>(new ModelWorld); }},
                      WorldKind{"Host", [] { return std::unique_ptr<FilesWorld>(new HostWorld); }}),
    [](const ::testing::TestParamInfo<WorldKind>& info) { return std::string(info.param.name); });

}  // namespace
