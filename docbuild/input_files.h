#pragma once
// The files docbuild reads (the source document, read whole, and the generic
// viewer program, looked through in pieces), with their identity so that no
// output may be written over them.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A file as the file system knows it, whatever name reaches it.
struct FileIdentity {
  dev_t device = 0;  // the device that holds it
  ino_t inode = 0;   // its number on that device

  bool operator==(const FileIdentity&) const = default;
};

// A file read whole.
struct InputFile {
  std::string bytes;      // its contents
  FileIdentity identity;  // which file it was
};

// The largest source document read: far beyond any document that fits the
// image, small enough that a wrong file (a disk image, /dev/zero) is refused.
inline constexpr std::size_t kMaxSourceBytes = std::size_t{64} << 20;
// The largest program file read for --attach-to.
inline constexpr std::size_t kMaxProgramBytes = std::size_t{256} << 20;

// Reads path whole. A directory, an unreadable file or one of more than
// limit bytes gives no file and error says why in words.
std::optional<InputFile> ReadInputFile(const std::string& path, std::size_t limit, std::string& error);

// A program file looked through in pieces, never held whole: a program of
// megabytes is copied later in pieces too (OutputFile's copy).
struct ScannedFile {
  FileIdentity identity;      // which file it was
  std::uint64_t size = 0;     // its bytes
  bool holdsMark = false;     // the mark asked for stands somewhere in it
  std::string tail;           // its last bytes (as many as asked for, or all of a shorter file)
};

// Reads path in pieces, looking for mark and keeping the last tailBytes
// bytes. Fails as ReadInputFile does.
std::optional<ScannedFile> ScanInputFile(const std::string& path, std::size_t limit, std::string_view mark,
                                         std::size_t tailBytes, std::string& error);
