#include "docstore/line_measure.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "docstore/line_decoder.h"
#include "docstore/line_prefix.h"
#include "docstore/phrase_table.h"

namespace {

// What the page display hides at the start of a line (the rule of
// line_prefix.h), fed the line's decoded characters (codes kept) in order
// while Watching(), so that no line is copied on the way. It counts the
// tag's screen columns rather than its characters: the validator measures
// lines in columns.
class HiddenPrefix {
 public:
  explicit HiddenPrefix(const DocumentHeader& header) : header_(header) {}

  bool Watching() const { return seen_ < sizeof first_ || inTag_; }
  void Append(std::uint8_t c) {
    if (seen_ < sizeof first_) first_[seen_] = static_cast<char>(c);
    ++seen_;
    if (seen_ == kProgramTagStart.size() && StartsProgramTag(Seen())) {
      inTag_ = true;
      for (char t : kProgramTagStart) tagColumns_ += Shown(static_cast<std::uint8_t>(t));
    } else if (inTag_) {
      tagColumns_ += Shown(c);
      if (c == kProgramTagEnd) {
        inTag_ = false;
        tagClosed_ = true;
      }
    }
  }
  void Append(std::string_view part) {
    for (std::size_t i = 0; i < part.size() && Watching(); ++i) Append(static_cast<std::uint8_t>(part[i]));
  }

  // A program tag whose "]" never came: the line is damaged.
  bool TagLeftOpen() const { return PrefixOf(Seen()) == LinePrefix::kProgramTag && !tagClosed_; }
  // The columns the page display hides; none for a tag left open.
  std::size_t HiddenColumns() const {
    switch (PrefixOf(Seen())) {
      case LinePrefix::kScreenOnly:
        return kScreenOnlyMarker.size();
      case LinePrefix::kProgramTag:
        return tagClosed_ ? tagColumns_ : 0;
      case LinePrefix::kNone:
        break;
    }
    return 0;
  }

 private:
  std::size_t Shown(std::uint8_t c) const { return !IsEmphasisCode(c) && c != header_.hiddenChar ? 1 : 0; }
  std::string_view Seen() const { return std::string_view(first_, std::min(seen_, sizeof first_)); }

  const DocumentHeader& header_;  // its hidden character
  std::size_t seen_ = 0;          // characters fed so far
  char first_[kScreenOnlyMarker.size()] = {};  // the first characters, enough to tell the prefix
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

// What bytes 7Fh to FEh are to MakeByteCosts: phrase codes that stand for
// their phrase, or characters of their own (a literal line, a document
// without phrase coding).
enum class PhraseBytes { kExpanded, kLiteral };

ByteCosts MakeByteCosts(const DocumentHeader& header, PhraseBytes phraseBytes) {
  const bool phrasesExpand = phraseBytes == PhraseBytes::kExpanded;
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
    costs.opensPrefix[b] = text.empty() || text[0] == kScreenOnlyMarker[0] || text[0] == kProgramTagStart[0];
    costs.characters[b] = static_cast<std::uint8_t>(characters);
    costs.columns[b] = static_cast<std::uint8_t>(columns);
  }
  return costs;
}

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

}  // namespace

LineCosts::LineCosts(const DocumentHeader& header)
    : coded(MakeByteCosts(header, header.phraseCoded != 0 ? PhraseBytes::kExpanded : PhraseBytes::kLiteral)),
      plain(MakeByteCosts(header, PhraseBytes::kLiteral)) {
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
namespace {

// One field of a run item at pos, a raw byte or a run escape, into value;
// pos goes past it. False when the line or the chunk ends inside it; m then
// says how.
bool ReadRunField(const std::uint8_t* chunk, std::size_t chunkSize, std::uint32_t& pos, std::uint8_t& value,
                  LineMeasure& m) {
  auto at = [&](std::uint32_t p) -> int { return p < chunkSize ? chunk[p] : -1; };
  const int b = at(pos);
  if (b < 0) return false;
  if (b == kCR) {
    m.fault = "a run item is cut short by the line's CR";
    m.ended = true;
    m.crPos = pos;
    return false;
  }
  if (b != 0 || at(pos + 1) != 0) {
    value = static_cast<std::uint8_t>(b);
    pos += 1;
    return true;
  }
  const int digit = at(pos + 2);
  if (digit < 0) return false;
  if (digit == kCR) {
    m.fault = "a run escape ends in a CR";
    m.ended = true;
    m.crPos = pos + 2;
    return false;
  }
  value = RunEscapeValue(static_cast<std::uint8_t>(digit));
  pos += 3;
  return true;
}

// A run line: the counts of its items are its characters and its columns.
LineMeasure MeasureRunLine(const std::uint8_t* chunk, std::size_t chunkSize, std::uint32_t pos) {
  LineMeasure m;
  const int fields = chunk[pos] == kRunColouredKind ? 3 : 2;
  ++pos;
  while (pos < chunkSize && chunk[pos] != kCR) {
    std::uint8_t values[3] = {0, 0, 0};
    for (int f = 0; f < fields; ++f) {
      if (!ReadRunField(chunk, chunkSize, pos, values[f], m)) return m;
    }
    m.characters += values[fields - 1];
    m.columns += values[fields - 1];
  }
  m.ended = pos < chunkSize && chunk[pos] == kCR;
  m.crPos = pos;
  return m;
}

// The prefix of the text from `from` up to the CR, fed its decoded characters.
HiddenPrefix ReadPrefix(const std::uint8_t* from, const std::uint8_t* cr, const DocumentHeader& header,
                        const ByteCosts& cost, bool expands) {
  const PhraseTable& phrases = ThePhraseTable();
  HiddenPrefix prefix(header);
  // Most lines start with no prefix: only those that may are looked at closely.
  if (from == cr || !cost.opensPrefix[*from]) return prefix;
  for (const std::uint8_t* p = from; p < cr && prefix.Watching(); ++p) {
    const std::uint8_t c = *p;
    if (c == kTab)
      prefix.Append(kTabBlanks);
    else if (expands && c >= kFirstPhraseCode && c <= kLastPhraseCode)
      prefix.Append(phrases[c - kFirstPhraseCode].view());
    else
      prefix.Append(c);
  }
  return prefix;
}

// A text line: its characters with the codes kept, and the columns it takes
// once the page display has hidden its prefix.
LineMeasure MeasureTextLine(const std::uint8_t* chunk, std::size_t chunkSize, std::uint32_t pos,
                            const DocumentHeader& header, const LineCosts& costs) {
  LineMeasure m;
  const bool phrased = header.phraseCoded != 0;
  const bool literal = phrased && pos < chunkSize && chunk[pos] == kLiteralMarker;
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
  const HiddenPrefix prefix = ReadPrefix(chunk + pos, cr, header, cost, expands);
  m.ended = true;
  m.crPos = static_cast<std::uint32_t>(cr - chunk);
  m.characters = characters;
  if (prefix.TagLeftOpen()) m.fault = "its program tag has no closing ]";
  const std::size_t hidden = prefix.HiddenColumns();
  m.columns = columns >= hidden ? columns - hidden : 0;
  return m;
}

}  // namespace

LineMeasure MeasureLineWith(const std::uint8_t* chunk, std::size_t chunkSize, std::uint32_t pos,
                            const DocumentHeader& header, const LineCosts& costs) {
  const std::uint8_t kind = pos < chunkSize ? chunk[pos] : kCR;
  if (kind == kRunColouredKind || kind == kRunPlainKind) return MeasureRunLine(chunk, chunkSize, pos);
  return MeasureTextLine(chunk, chunkSize, pos, header, costs);
}

LineMeasure MeasureLine(const std::uint8_t* chunk, std::size_t chunkSize, std::uint32_t pos,
                        const DocumentHeader& header) {
  return MeasureLineWith(chunk, chunkSize, pos, header, LineCosts(header));
}

