#include "viewer/line_layout.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "docstore/line_prefix.h"
#include "docstore/phrase_table.h"

namespace {

constexpr std::uint8_t kBlank = ' ';
constexpr int kTabColumns = static_cast<int>(kTabWidth);

// What a byte of a text line puts on the row when it is a character or a
// phrase: its characters (a form feed shows a blank), blanks after them to
// the phrase capacity, and how many there are. Tabs and emphasis codes are
// left to the walk. The table is built once from the constant phrase table,
// for lines whose phrases are coded or not.
struct ByteCells {
  char chars[kPhraseCapacity];  // the characters, then blanks
  std::uint8_t length;          // characters in use
  bool special;                 // a tab or an emphasis code: not drawn from here
};
using ByteCellsTable = std::array<ByteCells, 256>;

ByteCellsTable MakeByteCells(const std::array<TextByteKind, 256>& kinds) {
  const PhraseTable& phrases = ThePhraseTable();
  ByteCellsTable table{};
  for (unsigned b = 0; b < 256; ++b) {
    ByteCells& cells = table[b];
    std::fill(std::begin(cells.chars), std::end(cells.chars), static_cast<char>(kBlank));
    switch (kinds[b]) {
      case TextByteKind::kCharacter:
        cells.chars[0] = static_cast<char>(b == kFormFeed ? kBlank : b);
        cells.length = 1;
        break;
      case TextByteKind::kPhrase: {
        const Phrase& phrase = phrases[b - kFirstPhraseCode];
        std::copy_n(phrase.chars, phrase.length, cells.chars);
        cells.length = phrase.length;
        break;
      }
      case TextByteKind::kEmphasis:
      case TextByteKind::kTab:
        cells.special = true;
        break;
    }
  }
  return table;
}

// The colour an emphasis code switches to.
CellAttr EmphasisColour(std::uint8_t code, const ColourSet& colours, CellAttr current) {
  switch (code) {
    case kEmphasis1On: return colours.emphasis1;
    case kEmphasis2On: return colours.emphasis2;
    case kEmphasis3On: return colours.emphasis3;
    case kEmphasis1Off:
    case kEmphasis2Off:
    case kEmphasis3Off: return colours.text;
    default: return current;
  }
}

// Writes into columns 1..80 only.
class RowWriter {
 public:
  explicit RowWriter(RowCells& cells) : cells_(cells) {}
  void Put(int col, std::uint8_t ch, CellAttr attr) {
    if (col < 1 || col > kScreenColumns) return;
    cells_.chars[col - 1] = ch;
    cells_.attrs[col - 1] = attr;
  }
  void Fill(int from, int count, std::uint8_t ch, CellAttr attr) {
    FillChars(from, count, ch);
    FillAttrs(from, count, attr);
  }
  // Characters or attributes alone, in the columns of from..from + count - 1 that lie in 1..80.
  void FillChars(int from, int count, std::uint8_t ch) {
    const int first = std::max(from, 1), end = std::min(from + count, kScreenColumns + 1);
    if (first < end) std::fill(cells_.chars.begin() + (first - 1), cells_.chars.begin() + (end - 1), ch);
  }
  void FillAttrs(int from, int count, CellAttr attr) {
    const int first = std::max(from, 1), end = std::min(from + count, kScreenColumns + 1);
    if (first < end) std::fill(cells_.attrs.begin() + (first - 1), cells_.attrs.begin() + (end - 1), attr);
  }
  // The character of column col, which lies in 1..80.
  std::uint8_t* CharsAt(int col) { return cells_.chars.data() + (col - 1); }

 private:
  RowCells& cells_;
};

// One line's layout, step by step: where the walk stands in the line's
// bytes, the column it has reached and the colour in force. A text line's
// bytes are walked in place, up to its CR, each sorted by one look-up.
class LineLayout {
 public:
  LineLayout(LineDecoder& decoder, const ViewerState& run, std::uint16_t n, RowCells& cells)
      : decoder_(decoder),
        run_(run),
        header_(run.header),
        view_(run.view),
        colours_(run.colours),
        ds_(decoder.state()),
        row_(cells),
        n_(n),
        inBlock_(view_.marking && view_.blockFirst <= n && n <= view_.blockLast),
        colour_(inBlock_ ? colours_.block : colours_.text),
        lineColour_(colour_) {
    ds_.runAttr = colour_;
    ds_.runChar = kBlank;
  }

  void LayOut() {
    if (!Exists()) return row_.Fill(1, kScreenColumns, kBlank, colour_);
    Begin();
    if (view_.hOffset > 0 ? SkipOffset() : StartAtMargin()) {
      DrawMargin();
      DrawPhraseTail();
      if (isRun_) {
        DrawRuns();
      } else {
        DrawTextElements();
      }
    }
    Finish();
  }

 private:
  // Lines past the text are blank, unless the picture lines are drawn.
  bool Exists() const { return !((n_ > run_.lineCount && !run_.drawPastEnd) || n_ < 1 || n_ > kMaxLines); }

  // The line's kind, and its first byte of text after the literal marker and the prefix.
  void Begin() {
    decoder_.SelectChunk(n_);
    pos_ = header_.lineStart[n_];
    // A line with the literal marker is a text line whatever follows the marker.
    decoder_.ClassifyLine(pos_);
    isRun_ = ds_.lineIsRun;
    ds_.literalLine = false;
    if (isRun_) {
      ++pos_;
      return;
    }
    text_ = decoder_.BytesToCR(pos_);
    if (header_.phraseCoded != 0 && !text_.empty() && static_cast<std::uint8_t>(text_[0]) == kLiteralMarker) {
      ds_.literalLine = true;
      text_.remove_prefix(1);
    }
    // The prefix is plain bytes, so its length in bytes is what is hidden.
    text_.remove_prefix(HiddenPrefixLength(text_));
    indent_ = header_.leftMargin;
    phrases_ = header_.phraseCoded != 0 && !ds_.literalLine;
  }

  bool StartAtMargin() {
    col_ = indent_ + 1;
    return true;
  }

  // Walks past what the offset hides; emphasis met on the way carries into
  // the visible part. False when nothing of the line is left to show.
  bool SkipOffset() {
    int width = indent_;
    std::uint8_t straddlePhrase = 0;  // a phrase code stepped last, to draw its visible tail
    int straddleStart = 0;            // display width before that phrase
    bool ended = false;               // the walk reached the CR
    if (isRun_) {
      while (!(ended = decoder_.Byte(pos_) == kCR) && width <= view_.hOffset) {
        decoder_.ReadRunItem(pos_);
        if (ds_.runBytes == 0) break;
        width += ds_.runCount;
      }
    } else {
      while (!(ended = next_ == text_.size()) && width <= view_.hOffset) {
        straddlePhrase = 0;
        const auto b = static_cast<std::uint8_t>(text_[next_]);
        switch (KindOf(b)) {
          case TextByteKind::kEmphasis:
            SwitchEmphasis(b);
            break;
          case TextByteKind::kTab:
            width += kTabColumns;
            break;
          case TextByteKind::kPhrase:
            straddleStart = width;
            straddlePhrase = b;
            width += static_cast<int>(PhraseOf(b).length);
            break;
          case TextByteKind::kCharacter:
            if (b != header_.hiddenChar) width += 1;
            break;
        }
        ++next_;
      }
    }
    if (ended && width <= view_.hOffset) return false;
    col_ = width - view_.hOffset + 1;
    row_.Fill(1, std::min(col_ - 1, static_cast<int>(kScreenColumns)), ds_.runChar, RunColour());
    if (straddlePhrase != 0) {
      tailPhrase_ = straddlePhrase;
      tailStart_ = straddleStart;
    }
    return true;
  }

  void DrawMargin() {
    if (isRun_) return;
    row_.Fill(1, static_cast<int>(run_.marginString.size()), kBlank, lineColour_);
  }

  // A phrase cut by the left edge: the characters right of the offset show,
  // as they would if the line held them one by one.
  void DrawPhraseTail() {
    if (tailPhrase_ == 0) return;
    const std::string_view phrase = PhraseOf(tailPhrase_).view();
    for (std::size_t k = 0; k < phrase.size(); ++k) {
      const int position = tailStart_ + static_cast<int>(k) + 1;
      if (position > view_.hOffset) row_.Put(position - view_.hOffset, static_cast<std::uint8_t>(phrase[k]), colour_);
    }
  }

  void DrawRuns() {
    while (decoder_.Byte(pos_) != kCR) {
      decoder_.ReadRunItem(pos_);
      if (ds_.runBytes == 0) break;
      if (col_ <= kScreenColumns) {
        const int k = std::min<int>(ds_.runCount, kScreenColumns + 1 - col_);
        row_.Fill(col_, k, ds_.runChar, RunColour());
        col_ += k;
      }
    }
    more_ = decoder_.Byte(pos_) != kCR;
  }

  // The text's elements up to the CR or the right edge. A character past
  // the edge stops it; so does a phrase that does not fit. The cells take
  // their colour a stretch at a time, as the colour changes.
  void DrawTextElements() {
    const PhraseTable& phrases = ThePhraseTable();
    const std::uint8_t hidden = header_.hiddenChar;
    const TextByteKind* const kinds = Kinds();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text_.data());
    const std::size_t end = text_.size();
    std::size_t i = next_;
    int col = col_;
    int coloured = col;  // the cells from col_ up to here have their colour
    auto colourUpTo = [&](int to) {
      row_.FillAttrs(coloured, to - coloured, colour_);
      coloured = to;
    };
    auto stop = [&] {
      colourUpTo(col);
      col_ = col;
      more_ = i < end;
    };
    // Away from the right edge a character and a phrase are the same step,
    // taken without a branch on which it is: the row takes the whole entry
    // (what follows is drawn over the blanks after it) and the column moves
    // on by its length, none for the hidden character.
    const ByteCellsTable& table = ByteCellsOf();
    const int hiddenCharacter = kinds[hidden] == TextByteKind::kCharacter ? hidden : -1;
    while (i < end) {
      const std::uint8_t b = bytes[i];
      const ByteCells& cells = table[b];
      if (!cells.special && col + static_cast<int>(kPhraseCapacity) <= kScreenColumns + 1) {
        std::memcpy(row_.CharsAt(col), cells.chars, kPhraseCapacity);
        col += b == hiddenCharacter ? 0 : cells.length;
        ++i;
        continue;
      }
      ++i;
      switch (kinds[b]) {
        case TextByteKind::kCharacter:
          if (col > kScreenColumns) return stop();
          if (b != hidden) *row_.CharsAt(col++) = b == kFormFeed ? kBlank : b;
          break;
        case TextByteKind::kEmphasis:
          colourUpTo(col);
          SwitchEmphasis(b);
          break;
        case TextByteKind::kTab:
          row_.FillChars(col, kTabColumns, kBlank);
          col += kTabColumns;
          break;
        case TextByteKind::kPhrase: {
          // Drawn as its characters would be, so the screen shows the text
          // the phrase stands for, cut at the edge like any other text.
          const Phrase& phrase = phrases[b - kFirstPhraseCode];
          if (col + static_cast<int>(kPhraseCapacity) <= kScreenColumns + 1) {
            // The whole entry, its unused characters too: what follows is drawn over them.
            std::memcpy(row_.CharsAt(col), phrase.chars, kPhraseCapacity);
            col += phrase.length;
            break;
          }
          const int shown = std::clamp(kScreenColumns + 1 - col, 0, static_cast<int>(phrase.length));
          if (shown > 0) std::memcpy(row_.CharsAt(col), phrase.chars, static_cast<std::size_t>(shown));
          col += shown;
          if (shown < phrase.length) {
            forceCut_ = shown + 1 < phrase.length;
            return stop();
          }
          break;
        }
      }
    }
    colourUpTo(col);
    col_ = col;
    more_ = false;
  }

  // The cut marks at both edges and blanks to the right edge.
  void Finish() {
    const bool cutRight = col_ > kScreenColumns && (forceCut_ || more_);
    if (cutRight) row_.Put(kScreenColumns, kCutMarkRight, colour_);
    col_ = std::min(col_, kScreenColumns + 1);
    row_.Fill(col_, kScreenColumns + 1 - col_, kBlank, colour_);
    if (view_.hOffset > 0) row_.Put(1, kCutMarkLeft, colour_);
  }

  void SwitchEmphasis(std::uint8_t code) {
    if (!inBlock_) colour_ = EmphasisColour(code, colours_, colour_);
  }
  // Phrase codes are characters in a line whose phrases are not coded.
  const TextByteKind* Kinds() const { return phrases_ ? kTextByteKinds.data() : kUnphrasedTextByteKinds.data(); }
  TextByteKind KindOf(std::uint8_t b) const { return Kinds()[b]; }
  const ByteCellsTable& ByteCellsOf() const {
    static const ByteCellsTable phrased = MakeByteCells(kTextByteKinds);
    static const ByteCellsTable unphrased = MakeByteCells(kUnphrasedTextByteKinds);
    return phrases_ ? phrased : unphrased;
  }
  // Lines in the block ignore the runs' own colours.
  CellAttr RunColour() const { return inBlock_ ? lineColour_ : ds_.runAttr; }

  LineDecoder& decoder_;
  const ViewerState& run_;
  const DocumentHeader& header_;
  const ViewState& view_;
  const ColourSet& colours_;
  DecoderState& ds_;
  RowWriter row_;
  const std::uint16_t n_;        // the line
  const bool inBlock_;           // it lies in the marked block
  CellAttr colour_;              // the colour in force
  const CellAttr lineColour_;    // the colour the line starts in
  std::uint16_t pos_ = 0;        // a run line: the byte the walk stands at
  std::string_view text_;        // a text line: its bytes after the marker and the prefix, up to the CR
  std::size_t next_ = 0;         // a text line: the byte of text_ the walk stands at
  bool more_ = false;            // bytes were left when the right edge stopped the line
  bool isRun_ = false;           // a run line
  bool phrases_ = false;         // phrase codes stand for phrases in this line
  int indent_ = 0;               // the left margin, for text lines
  int col_ = 1;                  // the column the next cell goes to
  std::uint8_t tailPhrase_ = 0;  // a phrase the left edge cut, whose tail shows
  int tailStart_ = 0;            // display width before that phrase
  bool forceCut_ = false;        // characters of a phrase were left past the right edge
};

}  // namespace

RowCells LayOutLine(LineDecoder& decoder, const ViewerState& run, std::uint16_t n) {
  RowCells cells;
  LineLayout(decoder, run, n, cells).LayOut();
  return cells;
}
