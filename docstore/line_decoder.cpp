/*
 * Turns a line number into the line's bytes and then its plain text. The number picks a chunk, the
 * header's table gives the offset in it, and the first byte tells run items from coded text.
 * LineText joins these steps, expanding run items itself and passing coded text on to
 * TextOfEncoded. The steps share DecoderState, so a chunk must be selected before bytes are read,
 * and a line classified before its run items are.
 */
#include "docstore/line_decoder.h"

#include <algorithm>
#include <cstring>

#include "docstore/phrase_table.h"

namespace {

void AppendRepeated(String255& s, char c, std::size_t count) {
  while (count-- > 0 && !s.Full()) s.Append(c);
}

}  // namespace

std::uint8_t RunEscapeValue(std::uint8_t digit) {
  // The subtraction is unsigned, so a digit below '1' wraps to a huge index and gives 0, as one
  // above '5' does; '3' is index 2 and gives 13.
  unsigned index = static_cast<unsigned>(digit) - kRunEscapeDigitFirst;
  return index < sizeof kRunEscapeValues ? kRunEscapeValues[index] : 0;
}

std::uint8_t BlankIfControl(std::uint8_t ch) { return ch < 32 ? ' ' : ch; }

void TrimRight(String255& s) { TrimRightAny(s); }

LineDecoder::LineDecoder(const DocumentHeader& header, const DocumentImage& image, DecoderState& state,
                         const std::uint8_t& textColour)
    : header_(header), image_(image), state_(state), textColour_(textColour) {}

std::uint8_t LineDecoder::Byte(std::uint32_t pos) const {
  // A chunk index out of range or an absent chunk reads as CR too, so loops that run to the CR
  // still stop.
  const TextChunk* chunk = state_.currentChunk < kMaxChunks ? image_.chunks[state_.currentChunk] : nullptr;
  if (chunk == nullptr || pos >= kChunkBytes) return kCR;
  return (*chunk)[pos];
}

std::string_view LineDecoder::BytesToCR(std::uint32_t pos) const {
  const TextChunk* chunk = state_.currentChunk < kMaxChunks ? image_.chunks[state_.currentChunk] : nullptr;
  if (chunk == nullptr || pos >= kChunkBytes) return {};
  const char* from = reinterpret_cast<const char*>(chunk->data()) + pos;
  const void* cr = std::memchr(from, kCR, kChunkBytes - pos);
  const std::size_t length = cr != nullptr ? static_cast<std::size_t>(static_cast<const char*>(cr) - from) : kChunkBytes - pos;
  return std::string_view(from, length);
}

std::uint16_t LineDecoder::LineStart(std::uint16_t line) const {
  if (line < 1 || line > kMaxLines) return 0;
  return header_.lineStart[line];
}

std::uint16_t LineDecoder::LastStoredLine() const {
  std::uint32_t last = header_.lineCount;
  if (header_.menuPicture != 0) last += header_.pictureLines;
  return static_cast<std::uint16_t>(last > kMaxLines ? kMaxLines : last);
}

void LineDecoder::SelectChunk(std::uint16_t line) {
  state_.currentChunk = (image_.chunkCount == 2 && line > header_.chunkLastLine[1]) ? 1 : 0;
}

void LineDecoder::ClassifyLine(std::uint16_t pos) {
  std::uint8_t kind = Byte(pos);
  state_.runsColoured = kind == kRunColouredKind;
  state_.runsPlain = kind == kRunPlainKind;
  state_.lineIsRun = state_.runsColoured || state_.runsPlain;
}

void LineDecoder::ResetLineKind() {
  state_.lineIsRun = false;
  state_.runsColoured = false;
  state_.runsPlain = false;
}

bool LineDecoder::IsRunEscape(std::uint16_t pos) const {
  // One zero alone is a raw value of 0; it takes two in a row to start an escape.
  return Byte(pos) == 0 && Byte(static_cast<std::uint32_t>(pos) + 1) == 0;
}

std::uint8_t LineDecoder::ReadRunEscape(std::uint16_t& pos) {
  std::uint8_t value = RunEscapeValue(Byte(static_cast<std::uint32_t>(pos) + 2));
  pos = static_cast<std::uint16_t>(pos + 3);
  state_.runBytes = static_cast<std::uint8_t>(state_.runBytes + 3);
  return value;
}

void LineDecoder::ReadRunItem(std::uint16_t& pos) {
  state_.runBytes = 0;
  // At the CR nothing is read: runBytes stays 0, and the attribute, character and count keep the
  // previous item's values.
  if (Byte(pos) == kCR) return;
  auto field = [&]() -> std::uint8_t {
    if (IsRunEscape(pos)) return ReadRunEscape(pos);
    std::uint8_t value = Byte(pos);
    pos = static_cast<std::uint16_t>(pos + 1);
    state_.runBytes = static_cast<std::uint8_t>(state_.runBytes + 1);
    return value;
  };
  // The fields lie in this order, and a plain run spends no byte on its attribute. Coloured bytes
  // 7, 65, 0, 0, '2' give attribute 7, character 65, count 10 and runBytes 5.
  state_.runAttr = state_.runsColoured ? field() : textColour_;
  state_.runChar = field();
  state_.runCount = field();
}

std::string_view LineDecoder::EncodedText(std::uint16_t line) {
  if (line < 1 || line > header_.lineCount || line > kMaxLines) return {};
  SelectChunk(line);
  const std::uint16_t pos = LineStart(line);
  ClassifyLine(pos);
  if (state_.lineIsRun) return {};
  std::string_view bytes = BytesToCR(pos);
  // The marker counts only in a phrase-coded document; elsewhere a leading 0x01 stays in the text
  // as a character.
  state_.literalLine = header_.phraseCoded != 0 && !bytes.empty() && static_cast<std::uint8_t>(bytes[0]) == kLiteralMarker;
  if (state_.literalLine) bytes.remove_prefix(1);
  return bytes;
}

String255 LineDecoder::LineText(std::uint16_t line, EmphasisCodes codes) {
  String255 text;
  if (line < 1 || line > header_.lineCount || line > kMaxLines) return text;
  const std::string_view bytes = EncodedText(line);
  if (state_.lineIsRun) {
    std::uint16_t pos = static_cast<std::uint16_t>(LineStart(line) + 1);
    // Offsets stay below kChunkBytes + 9 here, so they never wrap.
    while (Byte(pos) != kCR) {
      ReadRunItem(pos);
      AppendRepeated(text, static_cast<char>(BlankIfControl(state_.runChar)), state_.runCount);
    }
    return text;
  }
  return TextOfEncoded(bytes, codes);
}

String255 LineDecoder::TextOfEncoded(std::string_view bytes, EmphasisCodes codes) const {
  // Into room for the longest text and one more tab or phrase, then cut:
  // what a full text would have dropped is what the cut drops.
  static_assert(kTabWidth >= kPhraseCapacity);
  // A step starts with at most 254 characters and adds at most 8, so no more than 262 of the 263
  // places are filled.
  char out[kMaxLineText + kTabWidth];
  std::size_t length = 0;
  const bool phrases = PhrasesCoded();
  const bool keepCodes = codes == EmphasisCodes::kKept;
  const PhraseTable& table = ThePhraseTable();
  for (std::size_t i = 0; i < bytes.size() && length < kMaxLineText; ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    switch (kTextByteKinds[b]) {
      case TextByteKind::kTab:
        std::memset(out + length, ' ', kTabWidth);
        length += kTabWidth;
        continue;
      case TextByteKind::kPhrase:
        // Leaves the switch, not the loop, so the byte is copied as a character below.
        if (!phrases) break;
        // Every entry holds kPhraseCapacity characters, the unused ones too.
        std::memcpy(out + length, table[b - kFirstPhraseCode].chars, kPhraseCapacity);
        length += table[b - kFirstPhraseCode].length;
        continue;
      case TextByteKind::kEmphasis:
        if (!keepCodes) continue;
        break;
      case TextByteKind::kCharacter:
        break;
    }
    out[length++] = static_cast<char>(b);
  }
  return String255(std::string_view(out, std::min(length, kMaxLineText)));
}
