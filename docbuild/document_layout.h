#pragma once
// Laying out a read document as an image: encode every line, pack the lines
// greedily into one or two chunks, fill the header.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "docbuild/document_source.h"
#include "docbuild/line_encoder.h"

// Figures of one layout.
struct LayoutStats {
  std::size_t lines = 0;            // text and picture lines
  std::size_t decodedBytes = 0;     // characters of every line's text (TAB as 8), plus one per line end
  std::size_t encodedBytes = 0;     // stored bytes of every line, its CR included
  std::size_t literalLines = 0;     // text lines stored with the literal marker
  std::uint8_t chunkCount = 0;      // chunks used
  std::size_t chunkUsed[2] = {0, 0};       // bytes of lines in each chunk
  std::uint16_t chunkLastLine[2] = {0, 0}; // last line in each chunk
};

struct LayoutResult {
  std::vector<std::uint8_t> image;  // header, then the chunks
  LayoutStats stats;                // what it holds
};

// Unused header bytes and string tails are filled with this byte, chunk
// tails with blanks, as in the shipped documents.
inline constexpr std::uint8_t kHeaderFill = 0x49;
inline constexpr std::uint8_t kChunkFill = 0x20;

// The image, or empty with the refusal (a document that does not fit in two chunks).
std::optional<LayoutResult> LayOutDocument(const SourceDocument& doc, Diagnostics& diags,
                                           PhraseParse parse = PhraseParse::kOptimal);
