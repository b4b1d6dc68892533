#include "docstore/attached_image.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "docstore/document_image.h"
#include "docstore/document_validator.h"
#include "platform/process.h"

namespace {

std::uint32_t ReadLe32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void AppendLe32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

AttachedImage Damaged(std::string why) {
  AttachedImage result;
  result.status = AttachedStatus::kDamaged;
  result.problems.push_back(std::move(why));
  return result;
}

// A trailer that ends at end (exclusive) and checks out: an image of a
// header and one or two chunks fits in front of it and has its checksum.
bool IsWholeAttachment(std::string_view file, std::size_t end) {
  if (end < kTrailerBytes) return false;
  const auto* trailer = reinterpret_cast<const unsigned char*>(file.data() + end - kTrailerBytes);
  std::uint32_t length = ReadLe32(trailer);
  if (length > end - kTrailerBytes || (length != ImageBytes(1) && length != ImageBytes(2))) return false;
  const auto* start = reinterpret_cast<const std::uint8_t*>(file.data() + end - kTrailerBytes - length);
  return Crc32(start, length) == ReadLe32(trailer + 4);
}

// When the file does not end in a sound trailer: the number of bytes after
// the last sound one, if there is one. The magic also stands in the code of
// every program that links the store, so each place it appears is checked.
std::optional<std::size_t> BytesAfterAnAttachment(std::string_view file) {
  for (std::size_t at = file.rfind(kTrailerMagic); at != std::string_view::npos;
       at = at == 0 ? std::string_view::npos : file.rfind(kTrailerMagic, at - 1)) {
    const std::size_t end = at + kTrailerMagic.size();
    if (end < file.size() && IsWholeAttachment(file, end)) return file.size() - end;
  }
  return std::nullopt;
}

AttachedImage ChangedAfterAttaching(std::size_t added) {
  AttachedImage result;
  result.status = AttachedStatus::kChangedAfterAttaching;
  result.problems.push_back("the program file was changed after the document was attached: " +
                            std::to_string(added) + (added == 1 ? " byte follows" : " bytes follow") +
                            " the attached document");
  return result;
}

// An open file, closed when the load ends, whichever way.
class OpenFile {
 public:
  explicit OpenFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  // The size of a regular file; empty when it is none or cannot be asked.
  std::optional<std::size_t> RegularFileSize() const {
    struct stat about {};
    if (fd_ < 0 || ::fstat(fd_, &about) != 0 || !S_ISREG(about.st_mode) || about.st_size < 0) return std::nullopt;
    return static_cast<std::size_t>(about.st_size);
  }

  // Reads size bytes at offset straight into place; false when it cannot.
  bool ReadAt(std::size_t offset, void* into, std::size_t size) const {
    auto* to = static_cast<char*>(into);
    while (size > 0) {
      const ssize_t got = ::pread(fd_, to, size, static_cast<off_t>(offset));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      to += got;
      offset += static_cast<std::size_t>(got);
      size -= static_cast<std::size_t>(got);
    }
    return true;
  }

 private:
  int fd_;  // the descriptor; negative when the file did not open
};

// Memory just allocated costs a page fault on the first touch of each page:
// a trap, then a cleared page. Asked for at once, the kernel maps them in
// one call (Linux 5.14 on; elsewhere they fault in as they are written).
void MapPagesInAdvance(std::uint8_t* from, std::size_t size) {
#if defined(MADV_POPULATE_WRITE)
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(from) + page - 1) & ~(page - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(from) + size) & ~(page - 1);
  if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
  (void)from;
  (void)size;
#endif
}

// The image of a file of fileSize bytes that ends in a sound trailer, read
// without the rest of the file: found, or damaged when the image breaks a
// rule of the document. Nothing when the file ends otherwise.
std::optional<AttachedImage> ReadWholeAttachment(const OpenFile& file, std::size_t fileSize) {
  if (fileSize < kTrailerBytes) return std::nullopt;
  unsigned char trailer[kTrailerBytes];
  if (!file.ReadAt(fileSize - kTrailerBytes, trailer, kTrailerBytes)) return std::nullopt;
  if (std::string_view(reinterpret_cast<const char*>(trailer) + 8, kTrailerMagic.size()) != kTrailerMagic)
    return std::nullopt;
  const std::uint32_t length = ReadLe32(trailer);
  if (length > fileSize - kTrailerBytes || (length != ImageBytes(1) && length != ImageBytes(2))) return std::nullopt;
  AttachedImage result;
  result.bytes.reserve(length);
  MapPagesInAdvance(result.bytes.data(), length);
  result.bytes.resize(length);
  if (!file.ReadAt(fileSize - kTrailerBytes - length, result.bytes.data(), length)) return std::nullopt;
  if (Crc32(result.bytes.data(), length) != ReadLe32(trailer + 4)) return std::nullopt;
  result.problems = ValidateImageBytes(result.bytes.data(), length);
  if (!result.problems.empty()) {
    result.bytes.clear();
    result.status = AttachedStatus::kDamaged;
    return result;
  }
  result.status = AttachedStatus::kFound;
  return result;
}

}  // namespace

std::string MakeTrailer(const std::uint8_t* image, std::size_t size) {
  std::string trailer;
  AppendLe32(trailer, static_cast<std::uint32_t>(size));
  AppendLe32(trailer, Crc32(image, size));
  trailer.append(kTrailerMagic);
  return trailer;
}

std::optional<DocumentImage> AttachedImage::View() const {
  if (status != AttachedStatus::kFound) return std::nullopt;
  return ViewImageBytes(bytes.data(), bytes.size());
}

AttachedImage FindAttachedImage(std::string_view file) {
  const bool endsInMagic = file.size() >= kTrailerBytes && file.ends_with(kTrailerMagic);
  if (!endsInMagic || !IsWholeAttachment(file, file.size())) {
    if (std::optional<std::size_t> added = BytesAfterAnAttachment(file)) return ChangedAfterAttaching(*added);
  }
  if (!endsInMagic) return {};
  const auto* trailer = reinterpret_cast<const unsigned char*>(file.data() + file.size() - kTrailerBytes);
  std::uint32_t length = ReadLe32(trailer);
  std::uint32_t crc = ReadLe32(trailer + 4);
  if (length > file.size() - kTrailerBytes)
    return Damaged("the attached document should have " + std::to_string(length) + " bytes but the file holds only " +
                   std::to_string(file.size() - kTrailerBytes) + " before its trailer");
  const auto* start = reinterpret_cast<const std::uint8_t*>(file.data() + file.size() - kTrailerBytes - length);
  if (Crc32(start, length) != crc) return Damaged("the attached document's checksum does not match: it was altered");
  AttachedImage result;
  result.problems = ValidateImageBytes(start, length);
  if (!result.problems.empty()) {
    result.status = AttachedStatus::kDamaged;
    return result;
  }
  result.status = AttachedStatus::kFound;
  result.bytes.assign(start, start + length);
  return result;
}

AttachedImage LoadAttachedImage(FileSystem& files, const std::string& path) {
  std::optional<std::string> bytes = files.ReadFile(path);
  if (!bytes) return Damaged("the program file " + path + " cannot be read");
  return FindAttachedImage(*bytes);
}

AttachedImage LoadAttachedImage(const std::string& path) {
  // The system's own calls rather than a stream or C's files: the generic
  // viewer opens this one file before anything else, and reads the image
  // straight into the memory it keeps, without a buffer between.
  const OpenFile file(path);
  const std::optional<std::size_t> size = file.RegularFileSize();
  if (!size) return Damaged("the program file " + path + " cannot be read");
  // The program's own bytes are megabytes and the image a small part at the
  // end: read the trailer, then only the image it points to. Anything else
  // (no trailer, a damaged one, bytes after it) is told by the whole file.
  // Moved out, not copied: a copy would be a second image's memory, page by page.
  if (std::optional<AttachedImage> found = ReadWholeAttachment(file, *size)) return std::move(*found);
  std::string bytes(*size, '\0');
  if (!file.ReadAt(0, bytes.data(), bytes.size())) return Damaged("the program file " + path + " cannot be read");
  return FindAttachedImage(bytes);
}
