#include "docstore/document_validator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "docstore/document_image.h"
#include "docstore/line_decoder.h"
#include "docstore/phrase_table.h"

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

// What the page display hides at the start of a line: the screen-only
// marker "-C-", or a program tag "[X...]" with the columns it takes up to its
// "]". Fed the line's decoded characters (codes kept) in order while
// Watching(), so that no line is copied on the way.
class HiddenPrefix {
 public:
  explicit HiddenPrefix(const DocumentHeader& header) : header_(header) {}

  bool Watching() const { return seen_ < sizeof first_ || inTag_; }
  void Append(std::uint8_t c) {
    if (seen_ < sizeof first_) first_[seen_] = c;
    if (seen_ == 1 && first_[0] == '[' && c == 'X') {
      inTag_ = true;
      tagColumns_ = Shown(first_[0]) + Shown(c);
    } else if (inTag_) {
      tagColumns_ += Shown(c);
      if (c == ']') {
        inTag_ = false;
        tagClosed_ = true;
      }
    }
    ++seen_;
  }
  void Append(std::string_view part) {
    for (std::size_t i = 0; i < part.size() && Watching(); ++i) Append(static_cast<std::uint8_t>(part[i]));
  }

  bool IsScreenOnlyMarker() const { return seen_ >= 3 && first_[0] == '-' && first_[1] == 'C' && first_[2] == '-'; }
  bool IsProgramTag() const { return seen_ >= 2 && first_[0] == '[' && first_[1] == 'X'; }
  bool ProgramTagClosed() const { return tagClosed_; }
  std::size_t ProgramTagColumns() const { return tagColumns_; }

 private:
  std::size_t Shown(std::uint8_t c) const { return !IsEmphasisCode(c) && c != header_.hiddenChar ? 1 : 0; }

  const DocumentHeader& header_;  // its hidden character
  std::size_t seen_ = 0;          // characters fed so far
  std::uint8_t first_[3] = {};    // the first three characters
  bool inTag_ = false;            // the text starts a program tag whose "]" has not come yet
  bool tagClosed_ = false;        // the program tag's "]" came
  std::size_t tagColumns_ = 0;    // columns of the tag up to and with its "]"
};

// The emphasis codes as a table: the validator looks at every byte of an
// attached image at each start of the generic viewer.
constexpr std::array<bool, 256> MakeEmphasisTable() {
  std::array<bool, 256> table{};
  for (std::uint8_t b : {kEmphasis1On, kEmphasis1Off, kEmphasis2On, kEmphasis2Off, kEmphasis3On, kEmphasis3Off})
    table[b] = true;
  return table;
}
constexpr std::array<bool, 256> kIsEmphasis = MakeEmphasisTable();
constexpr std::string_view kTabBlanks = "        ";
static_assert(kTabBlanks.size() == kTabWidth);

// What each byte of a text line adds to its characters (codes kept) and to
// its screen columns, for the lines of one document: a table instead of
// tests, so that measuring a line takes no branch per byte.
struct ByteCosts {
  std::array<std::uint8_t, 256> characters;  // characters a byte stands for
  std::array<std::uint8_t, 256> columns;     // columns it takes on the screen
  std::array<bool, 256> opensPrefix;         // it stands for a text that starts with "-" or "["
};

ByteCosts MakeByteCosts(const DocumentHeader& header, bool phrasesExpand) {
  ByteCosts costs{};
  const PhraseTable& phrases = ThePhraseTable();
  for (unsigned b = 0; b < 256; ++b) {
    const auto c = static_cast<std::uint8_t>(b);
    std::size_t characters = 1, columns = kIsEmphasis[c] || c == header.hiddenChar ? 0 : 1;
    if (c == kTab) {
      characters = columns = kTabWidth;
    } else if (phrasesExpand && c >= kFirstPhraseCode && c <= kLastPhraseCode) {
      characters = columns = phrases[c - kFirstPhraseCode].length;
    }
    const char self = static_cast<char>(c);
    const std::string_view text = c == kTab ? kTabBlanks
                                  : phrasesExpand && c >= kFirstPhraseCode && c <= kLastPhraseCode
                                      ? phrases[c - kFirstPhraseCode].view()
                                      : std::string_view(&self, 1);
    // An empty phrase leaves the start to the next byte: looked at closely too.
    costs.opensPrefix[b] = text.empty() || text[0] == '-' || text[0] == '[';
    costs.characters[b] = static_cast<std::uint8_t>(characters);
    costs.columns[b] = static_cast<std::uint8_t>(columns);
  }
  return costs;
}

// The costs of the bytes of a document's lines: in a phrase-coded document
// phrase codes stand for their phrases, except in its literal lines.
struct LineCosts {
  ByteCosts coded;  // lines whose phrase codes expand
  ByteCosts plain;  // literal lines, and every line of a document without phrase codes
  // A first byte after which the line is plain text with nothing hidden:
  // neither a run line, a literal line nor a screen-only marker or program tag.
  std::array<bool, 256> plainStart;
  // The characters a TAB and the most a byte from 7F up stand for beyond
  // the one of every other byte, when no other byte stands for more than
  // one (boundedByKind); a line's bytes then bound its characters by kind.
  std::uint8_t tabExtra = 0;
  std::uint8_t highExtra = 0;
  bool boundedByKind = true;
  // The bytes a line may have and still be within the limits with the
  // margin, whatever they stand for.
  std::size_t surelyShortBytes = 0;

  explicit LineCosts(const DocumentHeader& header)
      : coded(MakeByteCosts(header, header.phraseCoded != 0)), plain(MakeByteCosts(header, false)) {
    std::size_t mostPerByte = 1;
    for (unsigned b = 0; b < 256; ++b) {
      plainStart[b] = b != kRunPlainKind && b != kRunColouredKind && !(header.phraseCoded != 0 && b == kLiteralMarker) &&
                      !coded.opensPrefix[b];
      const std::uint8_t characters = coded.characters[b];
      const auto beyondOne = static_cast<std::uint8_t>(characters > 1 ? characters - 1 : 0);
      if (b == kTab)
        tabExtra = beyondOne;
      else if (b >= kFirstHighByte)
        highExtra = std::max(highExtra, beyondOne);
      else if (characters > 1)
        boundedByKind = false;
      mostPerByte = std::max<std::size_t>(mostPerByte, characters);
    }
    surelyShortBytes = (kMaxLineText - header.leftMargin) / mostPerByte;
  }

  static constexpr std::uint8_t kFirstHighByte = kFirstPhraseCode;
};

// Where a line ends: the offset of its CR (the chunk's size when it has
// none), and a number its characters do not exceed.
struct LineEnd {
  std::size_t cr;
  std::size_t mostCharacters;
};

#if defined(__SSE2__)
// Loaded from 16 - n: n lanes kept, the rest cleared.
constexpr std::uint8_t kFirstLanes[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
#endif

// The end of the line at pos in a chunk of size bytes. Sixteen bytes a step
// where the machine can, counting TABs and high bytes on the way for the
// bound: every line of an attached image is looked at, at every start.
LineEnd FindLineEnd(const std::uint8_t* chunk, std::size_t size, std::size_t pos, const LineCosts& costs) {
  [[maybe_unused]] const std::size_t start = pos;  // used by the sixteen-byte steps only
  std::size_t characters = 0;  // of the bytes before pos
#if defined(__SSE2__)
  if (costs.boundedByKind) {
    const __m128i cr = _mm_set1_epi8(static_cast<char>(kCR));
    const __m128i tab = _mm_set1_epi8(static_cast<char>(kTab));
    const __m128i firstHigh = _mm_set1_epi8(static_cast<char>(LineCosts::kFirstHighByte));
    const __m128i tabExtra = _mm_set1_epi8(static_cast<char>(costs.tabExtra));
    const __m128i highExtra = _mm_set1_epi8(static_cast<char>(costs.highExtra));
    const __m128i zero = _mm_setzero_si128();
    __m128i extra = zero;  // two sums of the extra characters
    auto total = [&](std::size_t end) {
      const __m128i both = _mm_add_epi64(extra, _mm_srli_si128(extra, 8));
      return end - start + static_cast<std::uint32_t>(_mm_cvtsi128_si32(both));
    };
    // The extra characters of sixteen bytes, one sum a lane.
    auto extraOf = [&](__m128i bytes) {
      const __m128i isHigh = _mm_cmpeq_epi8(_mm_max_epu8(bytes, firstHigh), bytes);
      return _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(bytes, tab), tabExtra), _mm_and_si128(isHigh, highExtra));
    };
    for (; pos + 16 <= size; pos += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk + pos));
      const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)));
      if (found != 0) {
        const auto n = static_cast<std::size_t>(std::countr_zero(found));
        const __m128i kept = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kFirstLanes + 16 - n));
        extra = _mm_add_epi64(extra, _mm_sad_epu8(_mm_and_si128(extraOf(bytes), kept), zero));
        return {pos + n, total(pos + n)};
      }
      extra = _mm_add_epi64(extra, _mm_sad_epu8(extraOf(bytes), zero));
    }
    characters = total(pos);
  }
#endif
  for (; pos < size && chunk[pos] != kCR; ++pos) characters += costs.coded.characters[chunk[pos]];
  return {pos, characters};
}

// Whether the line at pos is plain text within the limits, told without
// measuring it in full; crPos is then set to its CR. False says only that
// the line must be measured.
bool IsSurelySound(const std::uint8_t* chunk, std::size_t chunkSize, std::uint32_t pos, const DocumentHeader& header,
                   const LineCosts& costs, std::uint32_t& crPos) {
  if (!costs.plainStart[chunk[pos]]) return false;
#if defined(__SSE2__)
  // Most lines end within sixteen bytes, short enough to be within the
  // limits whatever their bytes stand for.
  if (pos + 16 <= chunkSize) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk + pos));
    const auto found =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(kCR)))));
    const auto length = static_cast<std::size_t>(std::countr_zero(found));
    if (found != 0 && length <= costs.surelyShortBytes) {
      crPos = pos + static_cast<std::uint32_t>(length);
      return true;
    }
  }
#endif
  const LineEnd end = FindLineEnd(chunk, chunkSize, pos, costs);
  if (end.cr == chunkSize) return false;
  // Columns never exceed characters, so the characters with the margin decide.
  if (end.mostCharacters + header.leftMargin > kMaxLineText) {
    std::size_t characters = 0;
    for (std::size_t p = pos; p < end.cr; ++p) characters += costs.coded.characters[chunk[p]];
    if (characters + header.leftMargin > kMaxLineText) return false;
  }
  crPos = static_cast<std::uint32_t>(end.cr);
  return true;
}

LineMeasure MeasureLineWith(const std::uint8_t* chunk, std::size_t chunkSize, std::uint32_t pos,
                            const DocumentHeader& header, const LineCosts& costs);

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

LineMeasure MeasureLineWith(const std::uint8_t* chunk, std::size_t chunkSize, std::uint32_t pos,
                            const DocumentHeader& header, const LineCosts& costs) {
  LineMeasure m;
  auto at = [&](std::uint32_t p) -> int { return p < chunkSize ? chunk[p] : -1; };
  std::uint8_t kind = pos < chunkSize ? chunk[pos] : kCR;
  if (kind == kRunColouredKind || kind == kRunPlainKind) {
    const int fields = kind == kRunColouredKind ? 3 : 2;
    ++pos;
    while (at(pos) >= 0 && at(pos) != kCR) {
      std::uint8_t values[3] = {0, 0, 0};
      for (int f = 0; f < fields; ++f) {
        int b = at(pos);
        if (b < 0) return m;
        if (b == kCR) {
          m.fault = "a run item is cut short by the line's CR";
          m.ended = true;
          m.crPos = pos;
          return m;
        }
        if (b == 0 && at(pos + 1) == 0) {
          int digit = at(pos + 2);
          if (digit < 0) return m;
          if (digit == kCR) {
            m.fault = "a run escape ends in a CR";
            m.ended = true;
            m.crPos = pos + 2;
            return m;
          }
          values[f] = RunEscapeValue(static_cast<std::uint8_t>(digit));
          pos += 3;
        } else {
          values[f] = static_cast<std::uint8_t>(b);
          pos += 1;
        }
      }
      m.characters += values[fields - 1];
      m.columns += values[fields - 1];
    }
    m.ended = at(pos) == kCR;
    m.crPos = pos;
    return m;
  }

  const bool phrased = header.phraseCoded != 0;
  const bool literal = phrased && kind == kLiteralMarker;
  if (literal) ++pos;
  if (pos >= chunkSize) return m;
  // Lines are short: one walk to the CR that sums the costs on the way.
  const std::uint8_t* const end = chunk + chunkSize;
  const std::uint8_t* cr = chunk + pos;
  std::size_t characters = 0, columns = 0;
  const bool expands = phrased && !literal;
  const ByteCosts& cost = expands ? costs.coded : costs.plain;
  for (; cr < end && *cr != kCR; ++cr) {
    characters += cost.characters[*cr];
    columns += cost.columns[*cr];
  }
  if (cr == end) return m;
  const PhraseTable& phrases = ThePhraseTable();
  HiddenPrefix prefix(header);
  // Most lines start with neither "-C-" nor "[X": only those are looked at closely.
  for (const std::uint8_t* p = chunk + pos; p < cr && cost.opensPrefix[chunk[pos]] && prefix.Watching(); ++p) {
    const std::uint8_t c = *p;
    if (c == kTab)
      prefix.Append(kTabBlanks);
    else if (expands && c >= kFirstPhraseCode && c <= kLastPhraseCode)
      prefix.Append(phrases[c - kFirstPhraseCode].view());
    else
      prefix.Append(c);
  }
  m.ended = true;
  m.crPos = static_cast<std::uint32_t>(cr - chunk);
  m.characters = characters;
  // The page display hides the screen-only marker and a program tag.
  std::size_t hidden = 0;
  if (prefix.IsScreenOnlyMarker()) {
    hidden = 3;
  } else if (prefix.IsProgramTag()) {
    if (!prefix.ProgramTagClosed())
      m.fault = "its program tag has no closing ]";
    else
      hidden = prefix.ProgramTagColumns();
  }
  m.columns = columns >= hidden ? columns - hidden : 0;
  return m;
}

}  // namespace

LineMeasure MeasureLine(const std::uint8_t* chunk, std::size_t chunkSize, std::uint32_t pos,
                        const DocumentHeader& header) {
  return MeasureLineWith(chunk, chunkSize, pos, header, LineCosts(header));
}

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
