/*
 * Builds a document image in one byte buffer: the header fields are set first, then the lines are
 * packed into one or two chunks while the line and chunk tables are filled in beside them. Both
 * tables are used from index 1, and a line's start is its offset within its own chunk.
 */
#include "tests/support/hand_image.h"

#include <cstring>
#include <stdexcept>

HandImage MakeHandImage(const std::vector<std::string>& lines, bool phraseCoded, std::size_t firstChunkLines,
                        std::uint8_t unsetFill) {
  if (lines.size() > kMaxLines) throw std::invalid_argument("more lines than the line table holds");
  const std::size_t chunks = firstChunkLines == 0 ? 1 : 2;
  HandImage image;
  // The buffer gets its full size before header() and chunk() are used, since both point into it.
  image.bytes.assign(ImageBytes(chunks), unsetFill);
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
    // The extra 1 is for the closing CR. Lines "ab" and "c" start at 0 and 3.
    if (pos + lines[n].size() + 1 > kChunkBytes) throw std::invalid_argument("the lines do not fit the chunk");
    h.lineStart[n + 1] = static_cast<std::uint16_t>(pos);
    std::memcpy(image.chunk(k) + pos, lines[n].data(), lines[n].size());
    pos += lines[n].size();
    image.chunk(k)[pos++] = 13;
  }
  h.chunkLastLine[chunks] = static_cast<std::uint16_t>(lines.size());
  return image;
}
