#pragma once
// A document image attached to the end of a program file, and the trailer
// that marks it. The generic viewer program carries no document of its own;
// docbuild --attach-to appends one:
//
//   program bytes | image (header, chunks) | trailer
//
// Trailer, 16 bytes at the very end of the file:
//   offset 0  4 bytes  image length, little-endian
//   offset 4  4 bytes  CRC-32 (IEEE, as zlib computes it) of the image
//   offset 8  8 bytes  the magic "VIEWDOC1"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docstore/crc32.h"  // the trailer's checksum
#include "docstore/document_header.h"

class FileSystem;

inline constexpr std::size_t kTrailerBytes = 16;
inline constexpr std::string_view kTrailerMagic = "VIEWDOC1";

enum class AttachedStatus {
  kNone,     // the file carries no attached document
  kDamaged,  // it does, but the image is cut short, altered or invalid
  kChangedAfterAttaching,  // a whole attachment, but bytes were added after its trailer
  kFound,    // a valid image
};

// The outcome of looking for an attached image.
struct AttachedImage {
  AttachedStatus status = AttachedStatus::kNone;  // which of the three
  std::vector<std::string> problems;              // what is wrong, in words, when damaged or changed
  std::vector<std::uint8_t> bytes;                // the image, when found

  // The header and chunks inside bytes; only when found. Valid as long as
  // bytes is neither changed nor destroyed.
  std::optional<DocumentImage> View() const;
};

// The trailer that follows an image of these bytes.
std::string MakeTrailer(const std::uint8_t* image, std::size_t size);

// Looks for an image at the end of a whole file's bytes.
AttachedImage FindAttachedImage(std::string_view fileBytes);

// Reads a file and looks for an image at its end; a file that cannot be
// read is reported as damaged, saying so.
AttachedImage LoadAttachedImage(FileSystem& files, const std::string& path);
// The host file, read directly: only a regular file; of one that ends in a
// sound trailer, only the trailer and the image.
AttachedImage LoadAttachedImage(const std::string& path);
