/*
 * Lays a parsed document out as the bytes of an image: a header followed by fixed-size chunks of
 * encoded lines. LayOutDocument first encodes the lines into strings, one per chunk, noting where
 * each line starts and which line ends a chunk. Only when everything fits does it allocate the
 * image, have FillHeader copy settings and figures into the header, and copy the chunks in behind
 * it.
 */
#include "docbuild/document_layout.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "docstore/document_image.h"
#include "docstore/line_decoder.h"

namespace {

// Sets a string field's length and characters, leaving the fill behind them.
template <std::size_t N>
void PutString(PString<N>& field, std::string_view text) {
  // Text longer than the field is cut to N characters.
  field.length = static_cast<std::uint8_t>(std::min(text.size(), N));
  std::memcpy(field.chars, text.data(), field.length);
}

// The characters a line takes once decoded, for the statistics: a tab counts as kTabWidth, and a
// run line's cells are capped at kMaxLineText. The caller adds one for the line end.
std::size_t DecodedSize(const SourceLine& line) {
  if (line.isRun) {
    std::size_t cells = 0;
    for (const RunItem& item : line.runs) cells += item.count;
    return std::min<std::size_t>(cells, kMaxLineText);
  }
  std::size_t n = 0;
  for (char c : line.text) n += c == '\t' ? kTabWidth : 1;
  return n;
}

// The header's tables count from 1 while the vectors count from 0, hence the i + 1; entry 0 isn't
// written here and keeps the fill.
void FillHeader(DocumentHeader& h, const SourceDocument& doc, const LayoutStats& stats) {
  const BuildSettings& s = doc.settings;
  h.chunkCount = stats.chunkCount;
  h.leftMargin = s.leftMargin;
  h.colourScheme = s.colourScheme;
  h.ownBarColour = s.ownColours[0];
  h.ownTextColour = s.ownColours[1];
  h.ownEmphasis1Colour = s.ownColours[2];
  h.ownEmphasis2Colour = s.ownColours[3];
  h.ownEmphasis3Colour = s.ownColours[4];
  h.menuBoxColour = s.menuBoxColour;
  h.menuBarColour = s.menuBarColour;
  PutString(h.title, s.title.view());
  h.headingCount = s.headingCount;
  for (std::size_t t = 0; t < s.headingCount; ++t) PutString(h.heading[t + 1], s.heading[t].view());
  h.menuStyle = s.menuStyle;
  // Without a menu the count is 0 and no entry is written, though the sections themselves are
  // still recorded below.
  h.menuCount = s.menu ? static_cast<std::uint8_t>(doc.sections.size()) : 0;
  for (std::size_t i = 0; i < h.menuCount; ++i) PutString(h.menuEntry[i + 1], doc.sections[i].name.view());
  for (std::size_t k = 1; k <= kChunkTableEntries; ++k) h.chunkLastLine[k] = 0;
  for (std::size_t k = 0; k < stats.chunkCount; ++k) h.chunkLastLine[k + 1] = stats.chunkLastLine[k];
  // Text lines only. The picture's lines are stored after them and counted in pictureLines, but
  // chunkLastLine and lineStart number both kinds in one sequence.
  h.lineCount = static_cast<std::uint16_t>(doc.textLines.size());
  h.sectionCount = static_cast<std::uint8_t>(doc.sections.size());
  for (std::size_t i = 0; i < doc.sections.size(); ++i) h.sectionStart[i + 1] = doc.sections[i].firstLine;
  h.phraseCoded = s.phraseCoding ? 1 : 0;
  h.infoCount = s.infoCount;
  for (std::size_t i = 0; i < s.infoCount; ++i) PutString(h.infoLine[i + 1], s.infoLine[i].view());
  h.outputLevel = s.outputLevel;
  h.hiddenChar = s.hiddenChar;
  h.menuPicture = s.menuPicture ? 1 : 0;
  h.pictureLines = static_cast<std::uint8_t>(doc.pictureLines.size());
  h.blockLimit = s.blockLimit;
  h.reserved = 0;
}

}  // namespace

std::optional<LayoutResult> LayOutDocument(const SourceDocument& doc, Diagnostics& diags, PhraseParse parse) {
  const BuildSettings& s = doc.settings;
  const PhraseChoice phrases = UsablePhrases(s.hiddenChar);
  std::vector<const SourceLine*> lines;
  for (const SourceLine& line : doc.textLines) lines.push_back(&line);
  for (const SourceLine& line : doc.pictureLines) lines.push_back(&line);
  if (lines.size() > kMaxLines) {
    diags.Error(lines[kMaxLines]->where, "the document has more than 16800 lines");
    return std::nullopt;
  }

  LayoutStats stats;
  stats.lines = lines.size();
  stats.chunkCount = 1;
  std::vector<std::string> chunks(1);
  std::vector<std::uint16_t> starts;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const SourceLine& line = *lines[n];
    std::string bytes = line.isRun ? EncodeRunLine(line.runs, line.runsColoured)
                                   : EncodeTextLine(line.text, s.phraseCoding, phrases, parse);
    if (!line.isRun && s.phraseCoding && NeedsLiteralMarker(line.text)) ++stats.literalLines;
    // Added before the size checks, so the line end counts towards the chunk's space and the next
    // line's start.
    bytes.push_back(static_cast<char>(kCR));
    // Only a run line of many empty runs can get this long; it fits no chunk.
    if (bytes.size() > kChunkBytes) {
      diags.Error(line.where, "the line takes " + std::to_string(bytes.size()) +
                                  " bytes stored, more than a chunk of 64512 bytes holds");
      return std::nullopt;
    }
    // A line is never split between chunks. One that fills the chunk exactly still fits: after
    // 64500 bytes, 12 more stay and 13 start the next chunk.
    if (chunks.back().size() + bytes.size() > kChunkBytes) {
      if (chunks.size() == kMaxChunks) {
        diags.Error(line.where, "the text does not fit into two chunks of 64512 bytes: this line would start a third");
        return std::nullopt;
      }
      stats.chunkLastLine[0] = static_cast<std::uint16_t>(n);
      chunks.emplace_back();
      stats.chunkCount = 2;
    }
    // Taken before the line is appended, and relative to its own chunk, so it fits 16 bits.
    starts.push_back(static_cast<std::uint16_t>(chunks.back().size()));
    chunks.back() += bytes;
    stats.decodedBytes += DecodedSize(line) + 1;
    stats.encodedBytes += bytes.size();
  }
  // Closes the last chunk, which the loop doesn't do; with a single chunk this is entry 0.
  stats.chunkLastLine[stats.chunkCount - 1] = static_cast<std::uint16_t>(lines.size());
  for (std::size_t k = 0; k < chunks.size(); ++k) stats.chunkUsed[k] = chunks[k].size();

  LayoutResult result;
  result.stats = stats;
  // Header bytes that nothing sets later keep this fill; the chunk areas are overwritten with
  // their own below.
  result.image.assign(ImageBytes(stats.chunkCount), kHeaderFill);
  // Points into the image's own buffer, so the vector must not be resized while header is in use.
  auto* header = reinterpret_cast<DocumentHeader*>(result.image.data());
  FillHeader(*header, doc, stats);
  for (std::size_t n = 0; n < starts.size(); ++n) header->lineStart[n + 1] = starts[n];
  for (std::size_t k = 0; k < chunks.size(); ++k) {
    std::uint8_t* chunk = result.image.data() + kHeaderBytes + k * kChunkBytes;
    std::memset(chunk, kChunkFill, kChunkBytes);
    std::memcpy(chunk, chunks[k].data(), chunks[k].size());
  }
  return result;
}
