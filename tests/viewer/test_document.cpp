/*
 * Builds a one-chunk document in memory from lines that are already encoded. The constructor packs
 * the lines back to back into the chunk, closes each with byte 13, notes in the header where each
 * begins, and points the image at header and chunk. The image holds plain pointers to blocks this
 * object owns, so a later change by a setter shows through it. SetSections sets menuCount to zero,
 * so a test wanting both calls SetMenu after it.
 */
#include "tests/viewer/test_document.h"

#include <cstring>
#include <stdexcept>

TestDocument::TestDocument(const std::vector<std::string>& encodedLines)
    : header_(std::make_unique<DocumentHeader>()), chunk_(std::make_unique<TextChunk>()) {
  chunk_->fill(' ');
  if (encodedLines.empty() || encodedLines.size() > kMaxLines) throw std::invalid_argument("line count");
  std::size_t offset = 0;
  for (std::size_t i = 0; i < encodedLines.size(); ++i) {
    const std::string& line = encodedLines[i];
    // The extra 1 is room for the closing byte 13.
    if (offset + line.size() + 1 > kChunkBytes) throw std::invalid_argument("lines do not fit one chunk");
    // Lines count from 1: for "ab" and "c", lineStart[1] is 0 and lineStart[2] is 3.
    header_->lineStart[i + 1] = static_cast<std::uint16_t>(offset);
    std::memcpy(chunk_->data() + offset, line.data(), line.size());
    offset += line.size();
    (*chunk_)[offset++] = 13;
  }
  DocumentHeader& h = *header_;
  h.chunkCount = 1;
  h.lineCount = static_cast<std::uint16_t>(encodedLines.size());
  h.chunkLastLine[1] = static_cast<std::uint16_t>(encodedLines.size());
  h.colourScheme = 0;
  h.ownBarColour = 0x80;
  h.ownTextColour = 0x07;
  h.ownEmphasis1Colour = 0x0C;
  h.ownEmphasis2Colour = 0x0A;
  h.ownEmphasis3Colour = 0x0E;
  h.menuStyle = 1;
  h.hiddenChar = 0x7E;
  h.title = PString<30>("Test");
  image_.header = header_.get();
  image_.chunks[0] = chunk_.get();
  image_.chunkCount = 1;
}

void TestDocument::SetSections(const std::vector<std::uint16_t>& starts) {
  header_->sectionCount = static_cast<std::uint8_t>(starts.size());
  for (std::size_t i = 0; i < starts.size(); ++i) header_->sectionStart[i + 1] = starts[i];
  header_->menuCount = 0;
}

void TestDocument::SetMenu(const std::vector<std::string>& entries) {
  header_->menuCount = static_cast<std::uint8_t>(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) header_->menuEntry[i + 1] = PString<40>(entries[i]);
}

void TestDocument::SetTitle(const std::string& title) { header_->title = PString<30>(title); }

std::vector<std::string> NumberedLines(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("Line " + std::to_string(i));
  return lines;
}
