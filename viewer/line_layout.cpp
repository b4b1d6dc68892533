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

}  // namespace

RowCells LayOutLine(LineDecoder& decoder, const ViewerState& run, std::uint16_t n) {
  RowCells cells;
  RowWriter row(cells);
  const DocumentHeader& header = run.header;
  const ViewState& view = run.view;
  const ColourSet& colours = run.colours;
  DecoderState& ds = decoder.state();

  const bool inBlock = view.marking && view.blockFirst <= n && n <= view.blockLast;
  CellAttr colour = inBlock ? colours.block : colours.text;
  ds.runAttr = colour;
  ds.runChar = kBlank;

  if ((n > run.lineCount && !run.drawPastEnd) || n < 1 || n > kMaxLines) {
    row.Fill(1, kScreenColumns, kBlank, colour);
    return cells;
  }

  decoder.SelectChunk(n);
  std::uint16_t pos = header.lineStart[n];
  // A line with the literal marker is a text line whatever follows the marker.
  decoder.ClassifyLine(pos);
  const bool isRun = ds.lineIsRun;
  ds.literalLine = false;
  int indent = 0;
  if (isRun) {
    ++pos;
  } else {
    if (header.phraseCoded != 0 && decoder.Byte(pos) == kLiteralMarker) {
      ds.literalLine = true;
      ++pos;
    }
    // The prefix is plain bytes, so its length in bytes is what is hidden.
    pos = static_cast<std::uint16_t>(pos + HiddenPrefixLength(decoder.BytesToCR(pos)));
    indent = header.leftMargin;
  }
  const bool phrases = header.phraseCoded != 0 && !ds.literalLine;
  const auto isPhrase = [&](std::uint8_t b) { return phrases && IsPhraseCode(b); };
  const CellAttr lineColour = colour;
  const auto runColour = [&] { return inBlock ? lineColour : ds.runAttr; };

  int col = 1;
  bool visible = true;  // some of the line lies right of the offset
  // A phrase cut by the left edge: the characters right of the offset show,
  // as they would if the line held them one by one.
  std::uint8_t tailPhrase = 0;
  int tailStart = 0;
  if (view.hOffset > 0) {
    // Walk past what the offset hides; emphasis met on the way carries into
    // the visible part.
    int width = indent;
    std::uint16_t walk = pos;
    std::uint8_t straddlePhrase = 0;  // a phrase code stepped last, to draw its visible tail
    int straddleStart = 0;            // display width before that phrase
    while (decoder.Byte(walk) != kCR && width <= view.hOffset) {
      straddlePhrase = 0;
      if (isRun) {
        decoder.ReadRunItem(walk);
        if (ds.runBytes == 0) break;
        width += ds.runCount;
        continue;
      }
      const std::uint8_t b = decoder.Byte(walk);
      if (IsEmphasisCode(b)) {
        if (!inBlock) colour = EmphasisColour(b, colours, colour);
      } else if (b == kTab) {
        width += kTabColumns;
      } else if (isPhrase(b)) {
        straddleStart = width;
        straddlePhrase = b;
        width += static_cast<int>(PhraseOf(b).length);
      } else if (b != header.hiddenChar) {
        width += 1;
      }
      ++walk;
    }
    if (decoder.Byte(walk) == kCR && width <= view.hOffset) {
      visible = false;
    } else {
      pos = walk;
      col = width - view.hOffset + 1;
      row.Fill(1, std::min(col - 1, static_cast<int>(kScreenColumns)), ds.runChar, runColour());
      if (straddlePhrase != 0) {
        tailPhrase = straddlePhrase;
        tailStart = straddleStart;
      }
    }
  } else {
    col = indent + 1;
  }

  bool forceCut = false;  // characters of a phrase were left past the edge
  if (visible) {
    if (!isRun) {
      for (std::size_t i = 0; i < run.marginString.size(); ++i) {
        row.Put(static_cast<int>(i) + 1, kBlank, lineColour);
      }
    }
    if (tailPhrase != 0) {
      const std::string_view phrase = PhraseOf(tailPhrase).view();
      for (std::size_t k = 0; k < phrase.size(); ++k) {
        const int position = tailStart + static_cast<int>(k) + 1;
        if (position > view.hOffset) row.Put(position - view.hOffset, static_cast<std::uint8_t>(phrase[k]), colour);
      }
    }
    bool stopped = false;
    while (!stopped && decoder.Byte(pos) != kCR) {
      if (isRun) {
        decoder.ReadRunItem(pos);
        if (ds.runBytes == 0) break;
        if (col <= kScreenColumns) {
          const int k = std::min<int>(ds.runCount, kScreenColumns + 1 - col);
          row.Fill(col, k, ds.runChar, runColour());
          col += k;
        }
        continue;
      }
      const std::uint8_t b = decoder.Byte(pos);
      if (IsEmphasisCode(b)) {
        if (!inBlock) colour = EmphasisColour(b, colours, colour);
      } else if (b == kTab) {
        if (col <= kScreenColumns) row.Fill(col, std::min(kTabColumns, kScreenColumns + 1 - col), kBlank, colour);
        col += kTabColumns;
      } else if (isPhrase(b)) {
        // Drawn as its characters would be, so the screen shows the text the
        // phrase stands for, cut at the edge like any other text.
        const std::string_view phrase = PhraseOf(b).view();
        for (std::size_t k = 0; k < phrase.size(); ++k) {
          if (col > kScreenColumns) {
            stopped = true;
            forceCut = k + 1 < phrase.size();
            break;
          }
          row.Put(col++, static_cast<std::uint8_t>(phrase[k]), colour);
        }
      } else if (col <= kScreenColumns) {
        if (b != header.hiddenChar) row.Put(col++, b == kFormFeed ? kBlank : b, colour);
      } else {
        stopped = true;
      }
      ++pos;
    }
  }

  if (col > kScreenColumns && (forceCut || decoder.Byte(pos) != kCR)) row.Put(kScreenColumns, kCutMarkRight, colour);
  col = std::min(col, kScreenColumns + 1);
  row.Fill(col, kScreenColumns + 1 - col, kBlank, colour);
  if (view.hOffset > 0) row.Put(1, kCutMarkLeft, colour);
  return cells;
}
