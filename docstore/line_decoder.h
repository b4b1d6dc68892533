#pragma once
// Finding a document line's bytes and turning them into plain text.
// The document is trusted by the viewer, but every read here stays inside
// the chunk: a byte past its end reads as CR, so a damaged line only ends early.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "docstore/document_header.h"
#include "platform/pstring.h"

inline constexpr std::uint8_t kCR = 13;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kFormFeed = 12;
inline constexpr std::uint8_t kLiteralMarker = 0x01;
inline constexpr std::uint8_t kRunColouredKind = 27;
inline constexpr std::uint8_t kRunPlainKind = 0;
// Emphasis switches: 6/5 emphasis 1, 16/17 emphasis 2, 3/4 emphasis 3.
inline constexpr std::uint8_t kEmphasis1On = 6, kEmphasis1Off = 5;
inline constexpr std::uint8_t kEmphasis2On = 16, kEmphasis2Off = 17;
inline constexpr std::uint8_t kEmphasis3On = 3, kEmphasis3Off = 4;
inline constexpr std::uint8_t kFirstPhraseCode = 0x7F, kLastPhraseCode = 0xFE;
// A run escape is 0, 0 and a digit; the digits stand for these values.
inline constexpr std::uint8_t kRunEscapeDigitFirst = '1';
inline constexpr std::uint8_t kRunEscapeValues[5] = {9, 10, 13, 26, 27};
inline constexpr std::size_t kMaxLineText = 255;  // characters LineText gives at most
inline constexpr std::size_t kTabWidth = 8;       // blanks a TAB stands for
inline constexpr std::string_view kTabBlanks = "        ";  // what a TAB stands for
static_assert(kTabBlanks.size() == kTabWidth);

// Whether LineText gives the emphasis switch codes with the characters
// (output marks emphasis) or leaves them out (find compares plain text).
enum class EmphasisCodes { kKept, kDropped };

// What a byte of a text line stands for, by its value: one look-up a byte
// for the page display and the find, which meet every byte of the text.
enum class TextByteKind : std::uint8_t {
  kCharacter,  // itself (the hidden character and the form feed are characters here too)
  kEmphasis,   // an emphasis switch
  kTab,        // kTabWidth blanks
  kPhrase,     // a phrase code, where the line's phrases are coded
};
inline constexpr std::array<TextByteKind, 256> kTextByteKinds = [] {
  std::array<TextByteKind, 256> kinds{};  // all characters
  for (std::uint8_t b : {kEmphasis1On, kEmphasis1Off, kEmphasis2On, kEmphasis2Off, kEmphasis3On, kEmphasis3Off})
    kinds[b] = TextByteKind::kEmphasis;
  kinds[kTab] = TextByteKind::kTab;
  for (unsigned b = kFirstPhraseCode; b <= kLastPhraseCode; ++b) kinds[b] = TextByteKind::kPhrase;
  return kinds;
}();

// The same where a line's phrases are not coded (a literal line, a document
// without phrase coding): the phrase codes are characters.
inline constexpr std::array<TextByteKind, 256> kUnphrasedTextByteKinds = [] {
  std::array<TextByteKind, 256> kinds = kTextByteKinds;
  for (TextByteKind& kind : kinds)
    if (kind == TextByteKind::kPhrase) kind = TextByteKind::kCharacter;
  return kinds;
}();

constexpr bool IsEmphasisCode(std::uint8_t b) { return kTextByteKinds[b] == TextByteKind::kEmphasis; }
constexpr bool IsPhraseCode(std::uint8_t b) { return kTextByteKinds[b] == TextByteKind::kPhrase; }

// The decoder's globals, kept from one call to the next.
struct DecoderState {
  std::uint8_t currentChunk = 0;  // index (0 or 1) of the chunk SelectChunk chose last
  bool lineIsRun = false;         // the line classified last is a run line
  bool runsColoured = false;      // ... with coloured runs
  bool runsPlain = false;         // ... with plain runs
  bool literalLine = false;       // the text line being decoded has the literal marker
  std::uint8_t runAttr = 0;       // attribute of the run item read last
  std::uint8_t runChar = 0;       // character of the run item read last
  std::uint8_t runCount = 0;      // count of the run item read last
  std::uint8_t runBytes = 0;      // bytes the last ReadRunItem consumed
};

class LineDecoder {
 public:
  // header is the in-memory copy the viewer uses; textColour is the ColourSet's
  // text colour, the attribute of plain runs (the caller keeps it current).
  LineDecoder(const DocumentHeader& header, const DocumentImage& image, DecoderState& state,
              const std::uint8_t& textColour);

  void SelectChunk(std::uint16_t line);
  void ClassifyLine(std::uint16_t pos);
  void ResetLineKind();
  bool IsRunEscape(std::uint16_t pos) const;
  std::uint8_t ReadRunEscape(std::uint16_t& pos);
  void ReadRunItem(std::uint16_t& pos);
  String255 LineText(std::uint16_t line, EmphasisCodes codes);
  // The bytes LineText decodes a text line from, after the literal marker,
  // with the chunk and the line's kind and literal flag set as LineText
  // sets them; none for a run line (lineIsRun tells) and for a line outside
  // the text (which, as in LineText, changes nothing).
  std::string_view EncodedText(std::uint16_t line);
  // The text LineText gives for a text line, from the bytes EncodedText gave
  // for it (the line EncodedText read last).
  String255 TextOfEncoded(std::string_view encoded, EmphasisCodes codes) const;
  // Whether the phrase codes of the text line EncodedText read last stand for phrases.
  bool PhrasesCoded() const { return header_.phraseCoded != 0 && !state_.literalLine; }

  // The byte at pos in the current chunk (past the chunk reads as CR).
  std::uint8_t Byte(std::uint32_t pos) const;
  // The bytes from pos up to the line's CR, in place in the current chunk;
  // they end with the chunk, as Byte reads CR past it.
  std::string_view BytesToCR(std::uint32_t pos) const;
  // Offset of line n in its chunk (0 for n outside the line table).
  std::uint16_t LineStart(std::uint16_t line) const;
  // Lines that exist in the chunks: text lines, then picture lines.
  std::uint16_t LastStoredLine() const;
  const DocumentHeader& header() const { return header_; }
  DecoderState& state() { return state_; }

 private:
  const DocumentHeader& header_;
  const DocumentImage& image_;
  DecoderState& state_;
  const std::uint8_t& textColour_;
};

// The value a run escape's third byte stands for.
std::uint8_t RunEscapeValue(std::uint8_t digit);
std::uint8_t BlankIfControl(std::uint8_t ch);
void TrimRight(String255& s);
template <std::size_t N>
void TrimRightAny(PString<N>& s) {
  while (!s.empty() && s.chars[s.length - 1] == ' ') --s.length;
}
