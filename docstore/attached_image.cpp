#include "docstore/attached_image.h"

#include <array>
#include <fstream>
#include <iterator>

#include "docstore/document_image.h"
#include "docstore/document_validator.h"
#include "platform/process.h"

namespace {

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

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

}  // namespace

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) c = kCrcTable[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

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
  std::ifstream in(path, std::ios::binary);
  if (!in) return Damaged("the program file " + path + " cannot be read");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return Damaged("the program file " + path + " cannot be read");
  return FindAttachedImage(bytes);
}
