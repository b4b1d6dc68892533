#pragma once
// Document images made by hand, byte for byte: a header with plain settings
// and the given lines in their encoded form (without the closing CR), so a
// test can put emphasis codes, phrase codes, prefixes and run lines exactly
// where it wants.

#include <cstdint>
#include <string>
#include <vector>

#include "docstore/document_header.h"
#include "docstore/document_image.h"

// The builder's fill byte: what the header fields a hand image does not set hold.
inline constexpr std::uint8_t kHandFill = 0x49;

struct HandImage {
  std::vector<std::uint8_t> bytes;  // header, then the chunks

  DocumentHeader& header() { return *reinterpret_cast<DocumentHeader*>(bytes.data()); }
  std::uint8_t* chunk(std::size_t k) { return bytes.data() + kHeaderBytes + k * kChunkBytes; }
  DocumentImage view() const { return *ViewImageBytes(bytes.data(), bytes.size()); }
};

// lines go into the first chunk; with firstChunkLines nonzero, the lines
// after that many go into a second chunk from offset 0. The header has no
// title, menu, sections or info, colour scheme 0, menu style 1, output level
// 0, block limit 10 and the page-break mark 7E; its other fields hold
// unsetFill, the chunks blanks after the lines. Throws std::invalid_argument
// when the lines do not fit the header or a chunk.
HandImage MakeHandImage(const std::vector<std::string>& lines, bool phraseCoded = true,
                        std::size_t firstChunkLines = 0, std::uint8_t unsetFill = kHandFill);
