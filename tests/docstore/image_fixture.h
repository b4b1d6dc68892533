#pragma once
// Document images made by hand, byte for byte, for the store's tests: a
// header with valid settings and the given encoded lines (without their CR).

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "docstore/document_header.h"
#include "docstore/document_image.h"

struct HandImage {
  std::vector<std::uint8_t> bytes;  // header, then the chunks

  DocumentHeader& header() { return *reinterpret_cast<DocumentHeader*>(bytes.data()); }
  std::uint8_t* chunk(std::size_t k) { return bytes.data() + kHeaderBytes + k * kChunkBytes; }
  DocumentImage view() const { return *ViewImageBytes(bytes.data(), bytes.size()); }
};

// lines go into the first chunk; with firstChunkLines nonzero, the lines
// after that many go into a second chunk from offset 0.
inline HandImage MakeHandImage(const std::vector<std::string>& lines, bool phraseCoded = true,
                               std::size_t firstChunkLines = 0) {
  const std::size_t chunks = firstChunkLines == 0 ? 1 : 2;
  HandImage image;
  image.bytes.assign(ImageBytes(chunks), 0x49);
  DocumentHeader& h = image.header();
  h.chunkCount = static_cast<std::uint8_t>(chunks);
  h.leftMargin = 0;
  h.colourScheme = 0;
  h.title.length = 0;
  h.headingCount = 0;
  h.menuStyle = 1;
  h.menuCount = 0;
  for (std::size_t k = 1; k <= kChunkTableEntries; ++k) h.chunkLastLine[k] = 0;
  h.lineCount = static_cast<std::uint16_t>(lines.size());
  h.sectionCount = 0;
  h.phraseCoded = phraseCoded ? 1 : 0;
  h.infoCount = 0;
  h.outputLevel = 0;
  h.hiddenChar = 0x7E;
  h.menuPicture = 0;
  h.pictureLines = 0;
  h.blockLimit = 10;
  h.reserved = 0;
  std::memset(image.chunk(0), ' ', chunks * kChunkBytes);
  std::size_t pos = 0, k = 0;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (chunks == 2 && n == firstChunkLines) {
      h.chunkLastLine[1] = static_cast<std::uint16_t>(n);
      k = 1;
      pos = 0;
    }
    h.lineStart[n + 1] = static_cast<std::uint16_t>(pos);
    std::memcpy(image.chunk(k) + pos, lines[n].data(), lines[n].size());
    pos += lines[n].size();
    image.chunk(k)[pos++] = 13;
  }
  h.chunkLastLine[chunks] = static_cast<std::uint16_t>(lines.size());
  return image;
}

// Bytes written as a string literal with embedded zeros.
inline std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}
