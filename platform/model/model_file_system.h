#pragma once
// The disks of the model DOS, for tests: drives with a media byte, free
// space and a current directory, files with bytes, attributes and packed
// dates, directories, and the date of today. A test puts files in, reads
// what the viewer wrote, and arranges failures: a full disk (writes come
// out short), writes or reads that fail after so many bytes, a file that
// cannot be opened, a drive that is not ready.
//
//   t.dos.AddFile("C:\\DOCS\\OLD.TXT", "abc");
//   t.dos.SetFreeBytes('C', 10);           // the eleventh byte no longer fits
//   t.dos.FailWritesAfter(100);            // the write that passes 100 bytes fails
//   EXPECT_EQ(t.dos.Contents("C:\\OUT.TXT"), "\r\n\r\n...");
//
// Names match without case, "/" and "\" both separate, "." and ".." work.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/dos.h"

struct ModelFile {
  std::string name;                       // the entry's name as created
  std::uint8_t attributes = 0;            // dos_attr bits (kDirectory for a directory)
  std::uint16_t date = 0;                 // packed date of the last change
  std::uint16_t time = 0;                 // packed time of the last change
  std::vector<std::uint8_t> bytes;        // the contents of a file
  std::optional<DosError> openError;      // what every open answers instead, when set
};

// Where a path leads: the drive, the directory that holds the entry and
// the entry's key, or the error DOS gives for the path.
struct ModelPath {
  char drive = 'C';         // the drive letter
  std::string key;          // "C:\DIR\NAME" in capitals: the entry
  std::string parentKey;    // the directory that holds it ("C:" for the root)
  std::string name;         // the last component as written
  DosError error = DosError::kNone;  // kPathNotFound, kNotReady, ...
  bool isRoot() const { return name.empty(); }
};

class ModelFileSystem {
 public:
  // Drive C, a fixed disk (F8h) with 10 MB free and its root as the current
  // directory; today 15 June 1995, 12:00:00.
  ModelFileSystem();

  // Drives.
  void AddDrive(char letter, std::optional<std::uint8_t> media, std::uint64_t freeBytes);
  void SetMedia(char letter, std::optional<std::uint8_t> media);
  std::optional<std::uint8_t> MediaOf(char letter) const;
  void SetFreeBytes(char letter, std::uint64_t freeBytes);
  std::uint64_t FreeBytesOf(char letter) const;
  void SetNotReady(char letter, bool notReady);  // every access to the drive answers kNotReady
  bool HasDrive(char letter) const;
  bool NotReady(char letter) const;
  char currentDrive() const { return current_; }
  void SetCurrentDrive(char letter) { current_ = UpperCasedChar(letter); }
  // The current directory of a drive, "" for its root, "\" separated, no leading "\".
  std::string CurrentDirectoryOf(char letter) const;
  void SetCurrentDirectory(char letter, std::string directory);

  // Entries. Paths as DOS takes them; missing directories on the way are
  // made. A path on a drive that is missing or not ready is refused (throws).
  ModelFile& AddFile(std::string_view path, std::string_view bytes, std::uint8_t attributes = dos_attr::kArchive);
  ModelFile* AddDirectory(std::string_view path);  // null for a root
  bool Exists(std::string_view path) const;
  std::optional<std::string> Contents(std::string_view path) const;  // empty for none or a directory
  ModelFile* Entry(std::string_view path);  // null when there is none
  void MakeUnopenable(std::string_view path, DosError error = DosError::kAccessDenied);
  std::vector<std::string> Names() const;  // every entry's key, in order

  // The clock: today's date and the time stamped on files that change.
  void SetToday(std::uint16_t year, std::uint8_t month, std::uint8_t day);
  void SetTime(std::uint8_t hours, std::uint8_t minutes, std::uint8_t seconds);
  DosDate Today() const { return today_; }
  std::uint16_t PackedToday() const;
  std::uint16_t PackedNow() const { return now_; }

  // Failures part way: the write (read) that passes this many more bytes, on
  // any handle, takes the bytes up to there and answers error; so do all after it.
  void FailWritesAfter(std::uint32_t bytes, DosError error = DosError::kWriteFault);
  void FailReadsAfter(std::uint32_t bytes, DosError error = DosError::kReadFault);

  // For the model services.
  ModelPath Resolve(std::string_view path) const;
  std::shared_ptr<ModelFile> Find(const std::string& key) const;
  std::shared_ptr<ModelFile> Insert(const ModelPath& where, std::uint8_t attributes);
  void Remove(const std::string& key);
  bool HasChildren(const std::string& key) const;
  // Bytes of this write (at most wanted) that the budget lets through, and
  // the error that follows them, if any.
  std::uint32_t WriteBudget(std::uint32_t wanted, DosError& error);
  std::uint32_t ReadBudget(std::uint32_t wanted, DosError& error);
  void Consume(char letter, std::int64_t bytes);  // free space taken (negative: given back)

 private:
  struct Drive {
    std::optional<std::uint8_t> media;  // the media descriptor, empty when the drive gives none
    std::uint64_t freeBytes = 0;        // space left
    std::string currentDirectory;       // "" the root; "\" separated, capitals as given
    bool notReady = false;              // no medium, door open
  };
  struct Budget {
    std::optional<std::uint32_t> bytesLeft;  // empty: no failure arranged
    DosError error = DosError::kNone;        // answered once they are used up
  };
  static std::uint32_t Take(Budget& budget, std::uint32_t wanted, DosError& error);
  const Drive* DriveOf(char letter) const;

  std::map<char, Drive> drives_;                                // by letter
  char current_ = 'C';                                          // the current drive
  std::map<std::string, std::shared_ptr<ModelFile>> entries_;  // by key, files and directories
  DosDate today_;                                               // the date DOS reports
  std::uint16_t now_ = 0;                                       // the packed time files get
  Budget writes_;                                               // write failure arranged
  Budget reads_;                                                // read failure arranged
};
