// The attached document image, as the generic viewer takes it from its own
// program file: validation, then every line of an accepted image decoded and
// drawn through the modelled PC.
//
// Input: the header's bytes, then the chunk bytes (shorter inputs are padded
// as the builder pads: header with 49h, chunks with blanks). With the header's
// chunk count 2 the bytes after the header are halved between the chunks, so
// that small inputs reach two-chunk images too.
//
// The same bytes are also read as the end of a program file, for a trailer.
//
// Properties of an accepted image:
// - no line holds more than 255 characters or takes more than 255 columns
//   (measured here by walking its bytes, apart from the validator's measure),
//   and LineText gives all of its characters;
// - drawn at any sideways offset, a line writes its own row only: no cell
//   outside that row, or outside the screen, changes;
// - at offset 255 nothing of any line is left to show;
// - start-up, the page and the status rows write nothing outside the screen.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "docstore/attached_image.h"
#include "docstore/document_image.h"
#include "docstore/document_validator.h"
#include "docstore/line_decoder.h"
#include "docstore/phrase_table.h"
#include "fuzz/fuzz_pc.h"
#include "app/viewer.h"
#include "viewer/line_layout.h"

namespace {

constexpr std::uint8_t kHeaderFill = 0x49;
constexpr std::uint8_t kChunkFill = ' ';
constexpr std::size_t kMost = 255;
constexpr std::uint8_t kDrawRow = 2;
constexpr std::uint8_t kOffsets[] = {0, 1, 75, 193};

std::vector<std::uint8_t> ImageFrom(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> header(data, data + std::min(size, kHeaderBytes));
  header.resize(kHeaderBytes, kHeaderFill);
  const std::size_t chunks = header[0] == 2 ? 2 : 1;
  const std::uint8_t* body = data + std::min(size, kHeaderBytes);
  std::size_t bodySize = size > kHeaderBytes ? size - kHeaderBytes : 0;
  std::vector<std::uint8_t> image = header;
  image.resize(ImageBytes(chunks), kChunkFill);
  const std::size_t perChunk = chunks == 2 ? (bodySize + 1) / 2 : bodySize;
  for (std::size_t k = 0; k < chunks && bodySize > 0; ++k) {
    const std::size_t take = std::min({perChunk, bodySize, kChunkBytes});
    std::copy(body, body + take, image.begin() + static_cast<long>(kHeaderBytes + k * kChunkBytes));
    body += take;
    bodySize -= take;
  }
  return image;
}

struct Measure {
  std::size_t characters = 0;  // of its text, prefixes and emphasis codes counted
  std::size_t columns = 0;     // on screen, left margin included
};

// A stored line walked byte by byte through the decoder's reads only.
Measure MeasureStoredLine(LineDecoder& decoder, std::uint16_t n) {
  const DocumentHeader& header = decoder.header();
  DecoderState& ds = decoder.state();
  decoder.SelectChunk(n);
  std::uint16_t pos = decoder.LineStart(n);
  decoder.ClassifyLine(pos);
  Measure m;
  if (ds.lineIsRun) {
    ++pos;
    for (int guard = 0; guard < static_cast<int>(kChunkBytes); ++guard) {
      decoder.ReadRunItem(pos);
      if (ds.runBytes == 0) break;
      m.characters += ds.runCount;
    }
    m.columns = m.characters;
    return m;
  }
  bool phrases = header.phraseCoded != 0;
  if (phrases && decoder.Byte(pos) == kLiteralMarker) {
    phrases = false;
    ++pos;
  }
  // The prefixes are part of the text but take no column.
  std::size_t prefixEnd = pos;
  if (decoder.Byte(pos) == '-' && decoder.Byte(pos + 1u) == 'C' && decoder.Byte(pos + 2u) == '-') {
    prefixEnd = pos + 3u;
  } else if (decoder.Byte(pos) == '[' && decoder.Byte(pos + 1u) == 'X') {
    prefixEnd = pos + 2u;
    while (decoder.Byte(static_cast<std::uint32_t>(prefixEnd)) != ']' &&
           decoder.Byte(static_cast<std::uint32_t>(prefixEnd)) != kCR)
      ++prefixEnd;
    if (decoder.Byte(static_cast<std::uint32_t>(prefixEnd)) == ']') ++prefixEnd;
  }
  m.columns = header.leftMargin;
  for (std::uint32_t p = pos; decoder.Byte(p) != kCR; ++p) {
    const std::uint8_t b = decoder.Byte(p);
    std::size_t chars = 1, cols = 1;
    if (phrases && IsPhraseCode(b)) chars = cols = PhraseOf(b).length;
    else if (b == kTab) chars = cols = kTabWidth;
    else if (IsEmphasisCode(b) || b == header.hiddenChar) cols = 0;
    m.characters += chars;
    if (p >= prefixEnd) m.columns += cols;
  }
  return m;
}

void CheckNoChange(FuzzPc& pc, const TextMemory& before, std::size_t from, std::size_t to, const char* what,
                   unsigned line, unsigned offset) {
  const auto change = ChangeOutside(pc.pc, before, CopyTextMemory(pc.pc), from, to);
  FUZZ_CHECK(!change, "%s (line %u, offset %u) wrote %s byte %zu, outside bytes %zu..%zu", what, line, offset,
             change->colourSegment ? "B800h" : "B000h", change->offset, from, to);
}

}  // namespace

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

// Most of a header is the line table's unused end and string tails: a
// mutation there changes nothing, and one that inserts or removes bytes
// shifts every field behind it. So two mutations in five go to the chunk
// bytes, two in place to a window of the fields that matter (the settings,
// menu and chunk table with the first lines' starts, or the section table
// and the fields behind it), and one anywhere.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                                unsigned int seed) {
  std::minstd_rand random(seed);
  if (size < kHeaderBytes || maxSize <= kHeaderBytes) return LLVMFuzzerMutate(data, size, maxSize);
  struct Region {
    std::size_t from, to;  // bytes [from, to) of the header
  };
  constexpr std::size_t kFirstLines = 64;
  constexpr Region kFields[] = {{0, offsetof(DocumentHeader, lineStart) + 2 * kFirstLines},
                                {offsetof(DocumentHeader, sectionCount), kHeaderBytes}};
  const unsigned pick = random() % 5;
  if (pick == 4) return LLVMFuzzerMutate(data, size, maxSize);  // anywhere, for the validator's refusals
  if (pick < 2) {
    std::size_t body = size - kHeaderBytes;
    if (body == 0) data[kHeaderBytes] = static_cast<std::uint8_t>(random()), body = 1;
    return kHeaderBytes + LLVMFuzzerMutate(data + kHeaderBytes, body, maxSize - kHeaderBytes);
  }
  const Region r = kFields[pick - 2];
  const std::size_t width = std::min<std::size_t>(r.to - r.from, 32);
  const std::size_t start = r.from + random() % (r.to - r.from - width + 1);
  std::vector<std::uint8_t> window(data + start, data + start + width);
  const std::size_t changed = LLVMFuzzerMutate(window.data(), width, width);
  std::copy(window.begin(), window.begin() + static_cast<long>(std::min(changed, width)), data + start);
  return size;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The raw bytes as a program file's end: a trailer that is found must hold
  // a valid image.
  const AttachedImage attached = FindAttachedImage(std::string_view(reinterpret_cast<const char*>(data), size));
  FUZZ_CHECK(attached.status != AttachedStatus::kFound || attached.View().has_value(), "a found image cannot be viewed");
  FUZZ_CHECK(attached.status == AttachedStatus::kFound || attached.bytes.empty(), "bytes kept for a refused image");

  const std::vector<std::uint8_t> bytes = ImageFrom(data, size);
  if (!ValidateImageBytes(bytes.data(), bytes.size()).empty()) return 0;
  const std::optional<DocumentImage> image = ViewImageBytes(bytes.data(), bytes.size());
  FUZZ_CHECK(image.has_value(), "an accepted image cannot be viewed");

  FuzzPc pc;
  Viewer viewer(pc.machine(), *image);
  TextMemory before = CopyTextMemory(pc.pc);
  viewer.StartServices();
  pc.keys.Type("C");  // a document with a menu starts on it: C goes on to the page
  viewer.Start();
  CheckNoChange(pc, before, 0, ScreenBytes(pc.pc), "start-up", 0, 0);

  ViewerState& run = viewer.run();
  LineDecoder& decoder = viewer.context().decoder;
  const std::uint16_t last = decoder.LastStoredLine();
  for (std::uint16_t n = 1; n <= last; ++n) {
    const Measure m = MeasureStoredLine(decoder, n);
    FUZZ_CHECK(m.characters <= kMost, "line %u has %zu characters", n, m.characters);
    FUZZ_CHECK(m.columns <= kMost, "line %u takes %zu columns", n, m.columns);
    if (n <= run.lineCount) {
      const std::size_t got = decoder.LineText(n, EmphasisCodes::kKept).size();
      FUZZ_CHECK(got == m.characters, "line %u: LineText gives %zu characters of %zu", n, got, m.characters);
    }
  }

  run.drawPastEnd = true;  // the picture lines too
  const std::size_t rowFrom = (kDrawRow - 1u) * 160u, rowTo = kDrawRow * 160u;
  for (std::uint8_t offset : kOffsets) {
    run.view.hOffset = offset;
    before = CopyTextMemory(pc.pc);
    for (std::uint16_t n = 1; n <= last; ++n) viewer.display().DrawLine(n, kDrawRow);
    CheckNoChange(pc, before, rowFrom, rowTo, "DrawLine", last, offset);
  }
  // Past every line's last column the row holds only the left cut mark.
  run.view.hOffset = kMost;
  for (std::uint16_t n = 1; n <= last; ++n) {
    const RowCells cells = LayOutLine(decoder, run, n);
    for (std::size_t col = 1; col < kScreenColumns; ++col)
      FUZZ_CHECK(cells.chars[col] == ' ', "line %u shows %02X in column %zu at offset 255", n, cells.chars[col],
                 col + 1);
  }
  run.drawPastEnd = false;

  // A page at a few places, with the status rows.
  run.view.hOffset = 0;
  for (std::uint16_t top : {std::uint16_t{1}, static_cast<std::uint16_t>(run.lineCount / 2 + 1), run.lineCount}) {
    if (top < 1) continue;
    run.view.topLine = top;
    run.view.linesAbove = static_cast<std::uint16_t>(top - 1);
    before = CopyTextMemory(pc.pc);
    viewer.display().DrawPage();
    viewer.display().DrawStatusLines();
    CheckNoChange(pc, before, 0, ScreenBytes(pc.pc), "DrawPage", top, 0);
  }
  return 0;
}
