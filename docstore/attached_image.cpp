#include "docstore/attached_image.h"

#include <cstdio>
#include <memory>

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

// Reads size bytes at offset of an open file; false when it cannot.
bool ReadAt(std::FILE* file, std::size_t offset, void* into, std::size_t size) {
  return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 && std::fread(into, 1, size, file) == size;
}

// The image of a file of fileSize bytes that ends in a sound trailer, read
// without the rest of the file: found, or damaged when the image breaks a
// rule of the document. Nothing when the file ends otherwise.
std::optional<AttachedImage> ReadWholeAttachment(std::FILE* file, std::size_t fileSize) {
  if (fileSize < kTrailerBytes) return std::nullopt;
  unsigned char trailer[kTrailerBytes];
  if (!ReadAt(file, fileSize - kTrailerBytes, trailer, kTrailerBytes)) return std::nullopt;
  if (std::string_view(reinterpret_cast<const char*>(trailer) + 8, kTrailerMagic.size()) != kTrailerMagic)
    return std::nullopt;
  const std::uint32_t length = ReadLe32(trailer);
  if (length > fileSize - kTrailerBytes || (length != ImageBytes(1) && length != ImageBytes(2))) return std::nullopt;
  AttachedImage result;
  result.bytes.resize(length);
  if (!ReadAt(file, fileSize - kTrailerBytes - length, result.bytes.data(), length)) return std::nullopt;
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

// Closes the file when the load ends, whichever way.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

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
  // C's files rather than a stream: the generic viewer opens this one file
  // before anything else, and the stream library would double the code it
  // touches at start.
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return Damaged("the program file " + path + " cannot be read");
  const long size = std::ftell(file.get());
  if (size < 0) return Damaged("the program file " + path + " cannot be read");
  // The program's own bytes are megabytes and the image a small part at the
  // end: read the trailer, then only the image it points to. Anything else
  // (no trailer, a damaged one, bytes after it) is told by the whole file.
  if (std::optional<AttachedImage> found = ReadWholeAttachment(file.get(), static_cast<std::size_t>(size)))
    return *found;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (!ReadAt(file.get(), 0, bytes.data(), bytes.size()))
    return Damaged("the program file " + path + " cannot be read");
  return FindAttachedImage(bytes);
}
