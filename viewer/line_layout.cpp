#include "viewer/line_layout.h"

#include <algorithm>
#include <string_view>

#include "docstore/line_prefix.h"
#include "docstore/phrase_table.h"

namespace {

constexpr std::uint8_t kBlank = ' ';
constexpr int kTabColumns = static_cast<int>(kTabWidth);

// Which colour each emphasis code switches to.
struct EmphasisSwitch {
  std::uint8_t code;              // emphasis code
  CellAttr ColourSet::*colour;    // colour that follows it
};
constexpr EmphasisSwitch kEmphasisSwitches[] = {
    {kEmphasis1On, &ColourSet::emphasis1}, {kEmphasis2On, &ColourSet::emphasis2},
    {kEmphasis3On, &ColourSet::emphasis3}, {kEmphasis1Off, &ColourSet::text},
    {kEmphasis2Off, &ColourSet::text},     {kEmphasis3Off, &ColourSet::text},
};

CellAttr EmphasisColour(std::uint8_t code, const ColourSet& colours, CellAttr current) {
  for (const EmphasisSwitch& s : kEmphasisSwitches) {
    if (s.code == code) return colours.*(s.colour);
  }
  return current;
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
    for (int i = 0; i < count; ++i) Put(from + i, ch, attr);
  }

 private:
  RowCells& cells_;
};

// One line's layout, step by step: where the walk stands in the line's
// bytes, the column it has reached and the colour in force.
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
    if (header_.phraseCoded != 0 && decoder_.Byte(pos_) == kLiteralMarker) {
      ds_.literalLine = true;
      ++pos_;
    }
    // The prefix is plain bytes, so its length in bytes is what is hidden.
    pos_ = static_cast<std::uint16_t>(pos_ + HiddenPrefixLength(decoder_.BytesToCR(pos_)));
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
    std::uint16_t walk = pos_;
    std::uint8_t straddlePhrase = 0;  // a phrase code stepped last, to draw its visible tail
    int straddleStart = 0;            // display width before that phrase
    while (decoder_.Byte(walk) != kCR && width <= view_.hOffset) {
      straddlePhrase = 0;
      if (isRun_) {
        decoder_.ReadRunItem(walk);
        if (ds_.runBytes == 0) break;
        width += ds_.runCount;
        continue;
      }
      const std::uint8_t b = decoder_.Byte(walk);
      if (IsEmphasisCode(b)) {
        SwitchEmphasis(b);
      } else if (b == kTab) {
        width += kTabColumns;
      } else if (IsPhrase(b)) {
        straddleStart = width;
        straddlePhrase = b;
        width += static_cast<int>(PhraseOf(b).length);
      } else if (b != header_.hiddenChar) {
        width += 1;
      }
      ++walk;
    }
    if (decoder_.Byte(walk) == kCR && width <= view_.hOffset) return false;
    pos_ = walk;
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
    for (std::size_t i = 0; i < run_.marginString.size(); ++i) row_.Put(static_cast<int>(i) + 1, kBlank, lineColour_);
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
  }

  void DrawTextElements() {
    while (decoder_.Byte(pos_) != kCR) {
      const bool stopped = DrawTextByte(decoder_.Byte(pos_));
      ++pos_;
      if (stopped) break;
    }
  }

  // One element of a text line; true when the right edge stops the line.
  bool DrawTextByte(std::uint8_t b) {
    if (IsEmphasisCode(b)) {
      SwitchEmphasis(b);
    } else if (b == kTab) {
      if (col_ <= kScreenColumns) row_.Fill(col_, std::min(kTabColumns, kScreenColumns + 1 - col_), kBlank, colour_);
      col_ += kTabColumns;
    } else if (IsPhrase(b)) {
      return DrawPhrase(b);
    } else if (col_ <= kScreenColumns) {
      if (b != header_.hiddenChar) row_.Put(col_++, b == kFormFeed ? kBlank : b, colour_);
    } else {
      return true;
    }
    return false;
  }

  // Drawn as its characters would be, so the screen shows the text the
  // phrase stands for, cut at the edge like any other text.
  bool DrawPhrase(std::uint8_t code) {
    const std::string_view phrase = PhraseOf(code).view();
    for (std::size_t k = 0; k < phrase.size(); ++k) {
      if (col_ > kScreenColumns) {
        forceCut_ = k + 1 < phrase.size();
        return true;
      }
      row_.Put(col_++, static_cast<std::uint8_t>(phrase[k]), colour_);
    }
    return false;
  }

  // The cut marks at both edges and blanks to the right edge.
  void Finish() {
    const bool cutRight = col_ > kScreenColumns && (forceCut_ || decoder_.Byte(pos_) != kCR);
    if (cutRight) row_.Put(kScreenColumns, kCutMarkRight, colour_);
    col_ = std::min(col_, kScreenColumns + 1);
    row_.Fill(col_, kScreenColumns + 1 - col_, kBlank, colour_);
    if (view_.hOffset > 0) row_.Put(1, kCutMarkLeft, colour_);
  }

  void SwitchEmphasis(std::uint8_t code) {
    if (!inBlock_) colour_ = EmphasisColour(code, colours_, colour_);
  }
  bool IsPhrase(std::uint8_t b) const { return phrases_ && IsPhraseCode(b); }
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
  std::uint16_t pos_ = 0;        // the byte the walk stands at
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
