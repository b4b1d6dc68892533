#include "docstore/document_validator.h"

#include "docstore/document_image.h"
#include "docstore/line_decoder.h"
#include "docstore/line_measure.h"

namespace {

// Collects problems up to the listing limit and counts the rest.
struct Problems {
  std::vector<std::string> list;  // problems in words
  std::size_t leftOut = 0;        // problems past the limit

  void Add(std::string text) {
    if (list.size() < kMaxProblemsListed)
      list.push_back(std::move(text));
    else
      ++leftOut;
  }
  std::vector<std::string> Finish() {
    if (leftOut > 0) list.push_back("and " + std::to_string(leftOut) + " more problems");
    return std::move(list);
  }
};

std::string Hex(unsigned value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[(value >> 4) & 15], kDigits[value & 15]};
}

// name gives the string's name in words, made only for a problem.
template <std::size_t N, typename Name>
void CheckString(Problems& problems, const PString<N>& s, const Name& name) {
  if (s.length > N)
    problems.Add(name() + " has length " + std::to_string(s.length) + ", over its capacity of " + std::to_string(N));
}

void CheckOptions(Problems& problems, const DocumentHeader& h) {
  if (h.colourScheme > 18) problems.Add("the colour scheme is " + std::to_string(h.colourScheme) + ", not 0..18");
  if (h.menuStyle < 1 || h.menuStyle > 50)
    problems.Add("the menu style is " + std::to_string(h.menuStyle) + ", not 1..50");
  if (h.outputLevel > 3) problems.Add("the output level is " + std::to_string(h.outputLevel) + ", not 0..3");
  if (h.outputLevel == 3 && h.blockLimit < 1) problems.Add("output level 3 needs a block limit of at least 1");
  std::uint8_t hidden = h.hiddenChar;
  if (IsEmphasisCode(hidden) || IsPhraseCode(hidden) || hidden == kTab || hidden == kCR)
    problems.Add("the hidden character " + Hex(hidden) + " is an emphasis code, a phrase code, TAB or CR");
}

void CheckStrings(Problems& problems, const DocumentHeader& h) {
  CheckString(problems, h.title, [] { return std::string("the title"); });
  if (h.headingCount > kMaxHeadings)
    problems.Add("the heading count is " + std::to_string(h.headingCount) + ", over 3");
  for (std::size_t t = 1; t <= h.headingCount && t <= kMaxHeadings; ++t)
    CheckString(problems, h.heading[t], [t] { return "heading " + std::to_string(t); });
  if (h.menuCount > kMaxMenuEntries)
    problems.Add("the menu count is " + std::to_string(h.menuCount) + ", over 56");
  for (std::size_t i = 1; i <= h.menuCount && i <= kMaxMenuEntries; ++i)
    CheckString(problems, h.menuEntry[i], [i] { return "menu entry " + std::to_string(i); });
  if (h.infoCount > kMaxInfoLines) problems.Add("the info count is " + std::to_string(h.infoCount) + ", over 10");
  for (std::size_t i = 1; i <= h.infoCount && i <= kMaxInfoLines; ++i)
    CheckString(problems, h.infoLine[i], [i] { return "info line " + std::to_string(i); });
}

void CheckSections(Problems& problems, const DocumentHeader& h) {
  if (h.sectionCount > kMaxSections) {
    problems.Add("the section count is " + std::to_string(h.sectionCount) + ", over 140");
    return;
  }
  for (std::size_t i = 1; i <= h.sectionCount; ++i) {
    std::uint16_t start = h.sectionStart[i];
    if (start < 1 || start > h.lineCount)
      problems.Add("section " + std::to_string(i) + " starts at line " + std::to_string(start) +
                   ", outside the text lines 1.." + std::to_string(h.lineCount));
    if (i > 1 && start <= h.sectionStart[i - 1])
      problems.Add("section " + std::to_string(i) + " does not start after section " + std::to_string(i - 1));
  }
  // Only a document with a menu (two entries or more) has one entry per
  // section; a single entry names the title row's section and needs one.
  if ((h.menuCount > 1 && h.menuCount != h.sectionCount) || h.menuCount > h.sectionCount)
    problems.Add("the menu has " + std::to_string(h.menuCount) + " entries but the document has " +
                 std::to_string(h.sectionCount) + " sections");
}

// The chunk (0 or 1) that holds a line, as the viewer chooses it.
std::size_t ChunkOf(const DocumentHeader& h, std::size_t chunkCount, std::size_t line) {
  return (chunkCount == 2 && line > h.chunkLastLine[1]) ? 1 : 0;
}

void CheckChunkTable(Problems& problems, const DocumentHeader& h, std::size_t chunkCount, std::size_t lastLine) {
  if (chunkCount == 1 && h.chunkLastLine[1] != lastLine)
    problems.Add("the first chunk's last line is " + std::to_string(h.chunkLastLine[1]) + ", not the document's last line " +
                 std::to_string(lastLine));
  if (chunkCount == 2) {
    if (h.chunkLastLine[1] < 1 || h.chunkLastLine[1] >= lastLine)
      problems.Add("the first chunk's last line " + std::to_string(h.chunkLastLine[1]) +
                   " leaves no lines for the second chunk");
    if (h.chunkLastLine[2] != lastLine)
      problems.Add("the second chunk's last line is " + std::to_string(h.chunkLastLine[2]) + ", not " +
                   std::to_string(lastLine));
  }
  for (std::size_t k = chunkCount + 1; k <= kChunkTableEntries; ++k)
    if (h.chunkLastLine[k] != 0) problems.Add("chunk table entry " + std::to_string(k) + " is not 0");
}

void CheckLines(Problems& problems, const DocumentImage& image, std::size_t lastLine) {
  const DocumentHeader& h = *image.header;
  const LineCosts costs(h);
  std::size_t previousChunk = 0;
  std::uint32_t previousEnd = 0;  // offset after the previous line's CR in its chunk
  for (std::size_t n = 1; n <= lastLine; ++n) {
    auto name = [n] { return "line " + std::to_string(n); };  // made only for a problem
    std::size_t k = ChunkOf(h, image.chunkCount, n);
    std::uint32_t start = h.lineStart[n];
    if (n > 1 && k != previousChunk && start != 0) problems.Add(name() + " starts the second chunk but not at offset 0");
    const bool overlaps = n > 1 && k == previousChunk && start < previousEnd;
    previousChunk = k;
    if (overlaps) {
      // Not measured again: bytes already read stay read once, so a hostile
      // line table costs no more than the chunks' own size.
      problems.Add(name() + " does not follow line " + std::to_string(n - 1) + " in its chunk");
      continue;
    }
    if (start >= kChunkBytes) {
      problems.Add(name() + " starts at " + std::to_string(start) + ", past the end of its chunk");
      continue;
    }
    const std::uint8_t* chunk = image.chunks[k]->data();
    std::uint32_t crPos = 0;
    if (IsSurelySound(chunk, kChunkBytes, start, h, costs, crPos)) {
      previousEnd = crPos + 1;
      continue;
    }
    LineMeasure m = MeasureLineWith(chunk, kChunkBytes, start, h, costs);
    if (!m.fault.empty()) problems.Add(name() + ": " + m.fault);
    if (!m.ended) {
      problems.Add(name() + " has no CR before the end of its chunk");
      previousEnd = kChunkBytes;
      continue;
    }
    previousEnd = m.crPos + 1;
    if (m.characters > kMaxLineText)
      problems.Add(name() + " has " + std::to_string(m.characters) + " characters, over 255");
    if (m.columns + h.leftMargin > 255)
      problems.Add(name() + " takes " + std::to_string(m.columns + h.leftMargin) + " columns with the margin, over 255");
  }
}

}  // namespace

std::vector<std::string> ValidateDocument(const DocumentImage& image) {
  Problems problems;
  if (image.header == nullptr || image.chunkCount < 1 || image.chunkCount > kMaxChunks) {
    problems.Add("the image has no header or not one or two chunks");
    return problems.Finish();
  }
  for (std::size_t k = 0; k < image.chunkCount; ++k)
    if (image.chunks[k] == nullptr) {
      problems.Add("chunk " + std::to_string(k + 1) + " is missing");
      return problems.Finish();
    }
  const DocumentHeader& h = *image.header;
  if (h.chunkCount != image.chunkCount)
    problems.Add("the header counts " + std::to_string(h.chunkCount) + " chunks but the image holds " +
                 std::to_string(image.chunkCount));
  CheckOptions(problems, h);
  CheckStrings(problems, h);
  std::size_t pictures = h.menuPicture != 0 ? h.pictureLines : 0;
  std::size_t lastLine = h.lineCount + pictures;
  if (h.lineCount < 1) problems.Add("the document has no lines");
  if (lastLine > kMaxLines) {
    problems.Add("the document has " + std::to_string(lastLine) + " lines, over 16800");
    return problems.Finish();
  }
  CheckSections(problems, h);
  CheckChunkTable(problems, h, image.chunkCount, lastLine);
  CheckLines(problems, image, lastLine);
  return problems.Finish();
}

std::vector<std::string> ValidateImageBytes(const std::uint8_t* bytes, std::size_t size) {
  if (bytes == nullptr || size < kHeaderBytes)
    return {"the image has " + std::to_string(bytes == nullptr ? 0 : size) + " bytes, fewer than its header's " +
            std::to_string(kHeaderBytes)};
  std::uint8_t chunkCount = bytes[offsetof(DocumentHeader, chunkCount)];
  if (chunkCount < 1 || chunkCount > kMaxChunks)
    return {"the header counts " + std::to_string(chunkCount) + " chunks, not 1 or 2"};
  if (size != ImageBytes(chunkCount))
    return {"the image has " + std::to_string(size) + " bytes, but a header and " + std::to_string(chunkCount) +
            " chunk" + (chunkCount == 1 ? "" : "s") + " take " + std::to_string(ImageBytes(chunkCount))};
  std::optional<DocumentImage> image = ViewImageBytes(bytes, size);
  return ValidateDocument(*image);
}