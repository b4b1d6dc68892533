#include "docbuild/markdown_source.h"

#include <md4c.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <span>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace {

// The emphasis a character is shown in: the builder's markers {1} {2} {3}.
enum Style : std::uint8_t { kPlain = 0, kStrong = 1, kEmphasis = 2, kCode = 3 };

// One character of running text, before it is wrapped.
struct Cell {
  char32_t ch = 0;          // the character; U'\n' is a hard line break
  Style style = kPlain;     // how it is shown
  std::uint32_t offset = 0; // byte offset in the Markdown file it came from
};
using Cells = std::vector<Cell>;

// A block that puts something in front of each of its lines: a quote's bar,
// a list item's marker and then its hanging indent.
struct Container {
  std::u32string first;  // in front of the first line of the container
  std::u32string rest;   // in front of every later line
  bool started = false;  // its first line has been written
};

// A list being read.
struct ListFrame {
  bool ordered = false;       // numbered
  bool tight = true;          // no blank lines between items
  unsigned next = 1;          // number of the next item
  char delimiter = '.';       // after the number
  std::size_t depth = 0;      // 0 for a list outside any other list
};

// A table being read.
struct TableFrame {
  std::vector<std::vector<Cells>> rows;  // rows of cells
  std::vector<MD_ALIGN> align;           // per column
  std::size_t headRows = 0;              // rows of the head
  bool inHead = false;                   // reading the head
  std::uint32_t offset = 0;              // where the table starts
  bool started = false;                  // its first cell has been seen
};

// The bullets of nested lists, outermost first: •, ∙, ·.
constexpr char32_t kBullets[] = {U'\u2022', U'\u2219', U'\u00B7'};
constexpr char32_t kRule = U'\u2500';
constexpr char32_t kQuoteBar = U'\u2502';

std::u32string Blanks(std::size_t n) { return std::u32string(n, U' '); }

// Decodes UTF-8 leniently (the builder reports invalid bytes by position
// in its own pass over the front matter; here they become U+FFFD, which has
// no code page 437 form and is refused at its place).
std::u32string Decode(std::string_view text) {
  std::u32string out;
  while (!text.empty()) {
    Utf8Char c = DecodeUtf8(text);
    if (c.bytes == 0) {
      out.push_back(U'\uFFFD');
      text.remove_prefix(1);
      continue;
    }
    out.push_back(c.code);
    text.remove_prefix(c.bytes);
  }
  return out;
}

// The character an HTML entity stands for; empty for one this does not know,
// which then stays as written.
std::optional<char32_t> EntityCharacter(std::string_view entity) {
  if (entity.size() < 3 || entity.front() != '&' || entity.back() != ';') return std::nullopt;
  std::string_view name = entity.substr(1, entity.size() - 2);
  if (name.starts_with('#')) {
    name.remove_prefix(1);
    int base = 10;
    if (!name.empty() && (name[0] == 'x' || name[0] == 'X')) {
      base = 16;
      name.remove_prefix(1);
    }
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value, base);
    if (error != std::errc() || end != name.data() + name.size() || value == 0 || value > 0x10FFFF) return U'\uFFFD';
    return static_cast<char32_t>(value);
  }
  struct Named {
    std::string_view name;  // without & and ;
    char32_t ch;            // what it stands for
  };
  static constexpr Named kNamed[] = {
      {"amp", U'&'},       {"lt", U'<'},         {"gt", U'>'},         {"quot", U'"'},      {"apos", U'\''},
      {"nbsp", U'\u00A0'}, {"copy", U'\u00A9'},  {"deg", U'\u00B0'},   {"middot", U'\u00B7'}, {"plusmn", U'\u00B1'},
      {"laquo", U'\u00AB'}, {"raquo", U'\u00BB'}, {"eacute", U'\u00E9'}, {"auml", U'\u00E4'}, {"ouml", U'\u00F6'},
      {"uuml", U'\u00FC'}, {"szlig", U'\u00DF'}, {"pound", U'\u00A3'}, {"para", U'\u00B6'},  {"sect", U'\u00A7'},
  };
  for (const Named& n : kNamed)
    if (n.name == name) return n.ch;
  return std::nullopt;
}

class Converter {
 public:
  Converter(std::string_view markdown, const std::string& fileName) : md_(markdown), file_(fileName) {
    for (std::size_t i = 0; i < md_.size(); ++i)
      if (md_[i] == '\n') lineStarts_.push_back(static_cast<std::uint32_t>(i + 1));
  }

  MarkdownSource Run() {
    std::size_t bodyStart = ReadFrontMatter();
    if (result_.refusals.empty()) {
      MD_PARSER parser{};
      parser.flags = MD_FLAG_TABLES | MD_FLAG_STRIKETHROUGH | MD_FLAG_PERMISSIVEURLAUTOLINKS |
                     MD_FLAG_PERMISSIVEWWWAUTOLINKS | MD_FLAG_COLLAPSEWHITESPACE;
      parser.enter_block = [](MD_BLOCKTYPE t, void* d, void* self) { return Self(self).EnterBlock(t, d); };
      parser.leave_block = [](MD_BLOCKTYPE t, void* d, void* self) { return Self(self).LeaveBlock(t, d); };
      parser.enter_span = [](MD_SPANTYPE t, void* d, void* self) { return Self(self).EnterSpan(t, d); };
      parser.leave_span = [](MD_SPANTYPE t, void* d, void* self) { return Self(self).LeaveSpan(t, d); };
      parser.text = [](MD_TEXTTYPE t, const MD_CHAR* text, MD_SIZE size, void* self) {
        return Self(self).Text(t, text, size);
      };
      md_parse(md_.data() + bodyStart, static_cast<MD_SIZE>(md_.size() - bodyStart), &parser, this);
    }
    Assemble();
    // lineStarts_ holds one start past a final line end too.
    const std::size_t lines = lineStarts_.size() - (md_.empty() || md_.back() == '\n' ? 1 : 0);
    result_.end = {static_cast<std::uint32_t>(lines + 1), 1};
    return std::move(result_);
  }

 private:
  static Converter& Self(void* p) { return *static_cast<Converter*>(p); }

  // --- positions ---------------------------------------------------------

  SourcePosition PositionOf(std::uint32_t offset) const {
    auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    std::uint32_t line = static_cast<std::uint32_t>(after - lineStarts_.begin());
    std::uint32_t start = lineStarts_[line - 1];
    // Lines are written in file order: count on from the last position
    // asked for when it is earlier on the same line.
    std::uint32_t column = 1;
    if (cachedLine_ == line && cachedOffset_ <= offset) {
      start = cachedOffset_;
      column = cachedColumn_;
    }
    for (std::uint32_t i = start; i < offset && i < md_.size(); ++i)
      if ((static_cast<unsigned char>(md_[i]) & 0xC0) != 0x80) ++column;
    cachedLine_ = line;
    cachedOffset_ = offset;
    cachedColumn_ = column;
    return {line, column};
  }
  // The offset of text md4c hands over: it points into the file, except for
  // a few texts of its own (the replacement of a NUL).
  std::uint32_t OffsetOf(const MD_CHAR* text) const {
    if (text >= md_.data() && text <= md_.data() + md_.size()) return static_cast<std::uint32_t>(text - md_.data());
    return lastOffset_;
  }
  void Refuse(std::uint32_t offset, std::string message) {
    result_.refusals.push_back({file_, PositionOf(offset), std::move(message)});
  }

  // --- front matter ------------------------------------------------------

  // Reads the settings between a first line "---" and the next "---"; gives
  // the offset where the Markdown text starts.
  std::size_t ReadFrontMatter() {
    std::size_t pos = md_.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    auto lineAt = [&](std::size_t at) {
      std::size_t lf = md_.find('\n', at);
      std::string_view line = md_.substr(at, lf == std::string_view::npos ? std::string_view::npos : lf - at);
      if (line.ends_with('\r')) line.remove_suffix(1);
      return std::pair{line, lf == std::string_view::npos ? md_.size() : lf + 1};
    };
    auto [first, afterFirst] = lineAt(pos);
    if (first != "---") return pos;
    std::size_t at = afterFirst;
    while (at < md_.size()) {
      auto [line, next] = lineAt(at);
      if (line == "---" || line == "...") return next;
      ReadSetting(line, static_cast<std::uint32_t>(at));
      at = next;
    }
    Refuse(static_cast<std::uint32_t>(pos), "the front matter that starts here has no closing line ---");
    return md_.size();
  }

  void ReadSetting(std::string_view line, std::uint32_t offset) {
    std::size_t colon = line.find(':');
    std::string_view key = line.substr(0, colon);
    std::string_view value = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
    while (value.starts_with(' ')) value.remove_prefix(1);
    while (value.ends_with(' ')) value.remove_suffix(1);
    if (key == "wrap-width") {
      unsigned width = 0;
      auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), width);
      if (error != std::errc() || end != value.data() + value.size() || width < 20 || width > 255) {
        Refuse(offset, "wrap-width is a number of columns, 20 to 255");
      } else {
        wrapWidth_ = width;
      }
      return;  // the builder does not know this key
    }
    if (key == "left-margin") {
      unsigned margin = 0;
      auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), margin);
      if (error == std::errc() && end == value.data() + value.size() && margin <= 80) leftMargin_ = margin;
    }
    if (key == "title") hasTitle_ = true;
    if (key == "menu") hasMenu_ = true;
    if (key == "hidden-char") hasHiddenChar_ = true;
    settings_.push_back({std::string(line), {PositionOf(offset), true, 0}});
  }

  // --- blocks ------------------------------------------------------------

  int EnterBlock(MD_BLOCKTYPE type, void* detail) {
    if (type != MD_BLOCK_TH && type != MD_BLOCK_TD && type != MD_BLOCK_TR && type != MD_BLOCK_THEAD &&
        type != MD_BLOCK_TBODY)
      FlushParagraph();
    switch (type) {
      case MD_BLOCK_QUOTE:
        StartBlock();  // the empty line before a quote is outside it
        containers_.push_back({std::u32string{kQuoteBar, U' '}, std::u32string{kQuoteBar, U' '}});
        break;
      case MD_BLOCK_UL:
      case MD_BLOCK_OL: {
        ListFrame list;
        list.ordered = type == MD_BLOCK_OL;
        if (list.ordered) {
          auto* d = static_cast<MD_BLOCK_OL_DETAIL*>(detail);
          list.tight = d->is_tight != 0;
          list.next = d->start;
          list.delimiter = d->mark_delimiter;
        } else {
          list.tight = static_cast<MD_BLOCK_UL_DETAIL*>(detail)->is_tight != 0;
        }
        list.depth = lists_.size();
        lists_.push_back(list);
        break;
      }
      case MD_BLOCK_LI: {
        ListFrame& list = lists_.back();
        std::u32string marker;
        if (list.ordered) {
          for (char c : std::to_string(list.next++) + list.delimiter) marker.push_back(static_cast<char32_t>(c));
        } else {
          marker.push_back(kBullets[std::min<std::size_t>(list.depth, std::size(kBullets) - 1)]);
        }
        marker.push_back(U' ');
        if (list.tight) blankPending_ = false;
        StartBlock();  // between the items of a loose list
        containers_.push_back({marker, Blanks(marker.size())});
        break;
      }
      case MD_BLOCK_HR:
        StartBlock();
        EmitRule();
        break;
      case MD_BLOCK_H:
        headingLevel_ = static_cast<MD_BLOCK_H_DETAIL*>(detail)->level;
        break;
      case MD_BLOCK_CODE:
      case MD_BLOCK_HTML:
        verbatim_ = true;
        verbatimText_.clear();
        verbatimStart_ = 0;
        verbatimSeen_ = false;
        htmlBlock_ = type == MD_BLOCK_HTML;
        fenced_ = !htmlBlock_ && static_cast<MD_BLOCK_CODE_DETAIL*>(detail)->fence_char != 0;
        break;
      case MD_BLOCK_TABLE:
        table_ = TableFrame{};
        inTable_ = true;
        break;
      case MD_BLOCK_THEAD:
        table_.inHead = true;
        break;
      case MD_BLOCK_TBODY:
        table_.inHead = false;
        break;
      case MD_BLOCK_TR:
        table_.rows.emplace_back();
        if (table_.inHead) ++table_.headRows;
        break;
      case MD_BLOCK_TH:
      case MD_BLOCK_TD:
        if (table_.rows.size() == 1) table_.align.push_back(static_cast<MD_BLOCK_TD_DETAIL*>(detail)->align);
        table_.rows.back().emplace_back();
        break;
      default:
        break;
    }
    return 0;
  }

  int LeaveBlock(MD_BLOCKTYPE type, void*) {
    switch (type) {
      case MD_BLOCK_P:
        FlushParagraph();
        break;
      case MD_BLOCK_H:
        FlushHeading();
        headingLevel_ = 0;
        break;
      case MD_BLOCK_CODE:
      case MD_BLOCK_HTML:
        FlushVerbatim(type == MD_BLOCK_CODE ? 4 : 0);
        verbatim_ = false;
        break;
      case MD_BLOCK_LI:
        FlushParagraph();
        containers_.pop_back();
        break;
      case MD_BLOCK_QUOTE:
        FlushParagraph();
        containers_.pop_back();
        blankPending_ = true;
        break;
      case MD_BLOCK_UL:
      case MD_BLOCK_OL:
        lists_.pop_back();
        blankPending_ = true;
        break;
      case MD_BLOCK_TABLE:
        FlushTable();
        inTable_ = false;
        break;
      default:
        break;
    }
    return 0;
  }

  // --- spans and text ------------------------------------------------------

  int EnterSpan(MD_SPANTYPE type, void* detail) {
    switch (type) {
      case MD_SPAN_STRONG:
        styles_.push_back(kStrong);
        break;
      case MD_SPAN_EM:
        styles_.push_back(kEmphasis);
        break;
      case MD_SPAN_CODE:
        styles_.push_back(kCode);
        break;
      case MD_SPAN_A: {
        auto* d = static_cast<MD_SPAN_A_DETAIL*>(detail);
        links_.push_back({std::string(d->href.text, d->href.size), Target().size()});
        break;
      }
      default:
        break;
    }
    return 0;
  }

  int LeaveSpan(MD_SPANTYPE type, void*) {
    switch (type) {
      case MD_SPAN_STRONG:
      case MD_SPAN_EM:
      case MD_SPAN_CODE:
        styles_.pop_back();
        break;
      case MD_SPAN_A: {
        auto [href, from] = links_.back();
        links_.pop_back();
        Cells& cells = Target();
        std::string shown;
        for (std::size_t i = from; i < cells.size(); ++i) AppendUtf8(shown, cells[i].ch);
        // An address shown as its own text (an autolink, mailto: included)
        // is not repeated.
        if (!href.empty() && href != shown && href != "mailto:" + shown && href != "http://" + shown) {
          AddText(" (" + href + ")", lastOffset_, kPlain);
        }
        break;
      }
      default:
        break;
    }
    return 0;
  }

  int Text(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size) {
    std::string_view t(text, size);
    std::uint32_t offset = OffsetOf(text);
    lastOffset_ = offset;
    if (verbatim_) {
      if (!verbatimSeen_) {
        verbatimStart_ = offset;
        verbatimSeen_ = true;
      }
      const bool inFile = text >= md_.data() && text < md_.data() + md_.size();
      for (std::size_t i = 0; i < t.size(); ++i)
        verbatimText_.push_back({static_cast<unsigned char>(t[i]), offset + static_cast<std::uint32_t>(i), inFile});
      return 0;
    }
    switch (type) {
      case MD_TEXT_BR:
        Target().push_back({U'\n', kPlain, offset});
        break;
      case MD_TEXT_SOFTBR:
        Target().push_back({U' ', kPlain, offset});
        break;
      case MD_TEXT_NULLCHAR:
        Target().push_back({U'\uFFFD', CurrentStyle(), offset});
        break;
      case MD_TEXT_ENTITY:
        if (std::optional<char32_t> c = EntityCharacter(t)) {
          Target().push_back({*c == U'\u00A0' ? U' ' : *c, CurrentStyle(), offset});
        } else {
          AddText(t, offset, CurrentStyle());
        }
        break;
      default:
        AddText(t, offset, CurrentStyle());
        break;
    }
    return 0;
  }

  Style CurrentStyle() const { return styles_.empty() ? kPlain : styles_.back(); }

  // Where running text goes now: a table cell or the paragraph.
  Cells& Target() {
    if (inTable_ && !table_.rows.empty() && !table_.rows.back().empty()) {
      if (!table_.started) {
        table_.started = true;
        table_.offset = lastOffset_;
      }
      return table_.rows.back().back();
    }
    return paragraph_;
  }

  void AddText(std::string_view utf8, std::uint32_t offset, Style style) {
    Cells& cells = Target();
    std::size_t at = 0;
    while (at < utf8.size()) {
      const unsigned char b = static_cast<unsigned char>(utf8[at]);
      if (b < 0x80) {  // most text is ASCII
        cells.push_back({b == '\t' ? U' ' : static_cast<char32_t>(b), style, offset + static_cast<std::uint32_t>(at)});
        ++at;
        continue;
      }
      Utf8Char c = DecodeUtf8(utf8.substr(at));
      char32_t ch = c.bytes == 0 ? U'\uFFFD' : c.code;
      if (ch == U'\t') ch = U' ';
      cells.push_back({ch, style, offset + static_cast<std::uint32_t>(at)});
      at += c.bytes == 0 ? 1 : c.bytes;
    }
  }

  // --- writing lines -------------------------------------------------------

  // Before the first line of a block: the blank line that separates it from
  // the one before.
  void StartBlock() {
    if (blankPending_ && !body_.empty()) {
      std::u32string prefix;
      for (const Container& c : containers_) prefix += c.rest;
      while (!prefix.empty() && prefix.back() == U' ') prefix.pop_back();
      body_.push_back({EncodeVerbatim(prefix), {lastPosition_, false, 0}});
    }
    blankPending_ = false;
  }

  std::u32string TakePrefix() {
    std::u32string prefix;
    for (Container& c : containers_) {
      prefix += c.started ? c.rest : c.first;
      c.started = true;
    }
    return prefix;
  }
  std::size_t PrefixWidth() const {
    std::size_t w = 0;
    for (const Container& c : containers_) w += c.started ? c.rest.size() : c.first.size();
    return w;
  }

  // The builder's form of characters copied as they are: markers escaped.
  static void AppendEscaped(std::string& out, char32_t c) {
    if (c >= 0x20 && c < 0x80 && c != U'{') {
      out.push_back(static_cast<char>(c));
    } else if (c == U'{') {
      out += "{{";
    } else if (c < 0x20 && c != U'\t') {
      static const char kHex[] = "0123456789ABCDEF";
      out += "{x";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
      out.push_back('}');
    } else {
      AppendUtf8(out, c);
    }
  }
  static std::string EncodeVerbatim(std::u32string_view chars) {
    std::string out;
    for (char32_t c : chars) AppendEscaped(out, c);
    return out;
  }

  // A blank between two words of one emphasis keeps it (no codes around
  // it); a blank where the emphasis changes is plain.
  static Style BlankStyle(std::span<const Cell> cells, std::size_t i) {
    std::size_t before = i, after = i;
    while (before > 0 && cells[before - 1].ch == U' ') --before;
    while (after < cells.size() && cells[after].ch == U' ') ++after;
    if (before == 0 || after == cells.size()) return kPlain;
    return cells[before - 1].style == cells[after].style ? cells[after].style : kPlain;
  }

  // One document line of styled text with its prefix; a run of blanks is
  // written as one.
  void EmitStyled(const std::u32string& prefix, std::span<const Cell> cells, std::uint32_t offset) {
    std::string out;
    out.reserve(prefix.size() * 3 + cells.size() + 32);
    for (char32_t c : prefix) AppendEscaped(out, c);
    Style current = kPlain;
    auto markers = [&](Style to) {
      if (to == current) return;
      static constexpr std::string_view kOn[] = {"", "{1}", "{2}", "{3}"}, kOff[] = {"", "{/1}", "{/2}", "{/3}"};
      out += kOff[current];
      out += kOn[to];
      current = to;
    };
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const Cell& c = cells[i];
      if (c.ch == U' ' && i > 0 && cells[i - 1].ch == U' ' && !keepBlankRuns_) continue;
      markers(c.ch == U' ' ? BlankStyle(cells, i) : c.style);
      AppendEscaped(out, c.ch);
    }
    markers(kPlain);
    EmitLine(std::move(out), {PositionOf(offset), false, 0});
  }

  void EmitLine(std::string text, MarkdownOrigin origin) {
    // "@" starts a directive, "-C-" a screen-only line and "[X" a program
    // line: a text line that merely begins so gets a no-op marker in front.
    if (text.starts_with('@')) {
      text.insert(0, "@");
    } else if (text.starts_with("-C-") || text.starts_with("[X")) {
      text.insert(0, "{/1}");
    }
    if (text.find('~') != std::string::npos) tildeUsed_ = true;
    lastPosition_ = origin.where;
    body_.push_back({std::move(text), origin});
  }

  // Wraps cells at blanks to the width left after the margin and prefixes.
  void EmitWrapped(std::span<const Cell> all) {
    // Blanks at the start and end of the block go.
    std::size_t first = 0, last = all.size();
    while (first < last && all[first].ch == U' ') ++first;
    while (last > first && all[last - 1].ch == U' ') --last;
    if (first == last) return;
    const std::span<const Cell> cells = all.subspan(first, last - first);
    StartBlock();
    auto isBlank = [&](std::size_t k) { return cells[k].ch == U' '; };
    std::size_t i = 0;
    while (i < cells.size()) {
      while (i < cells.size() && isBlank(i)) ++i;
      const std::size_t used = leftMargin_ + PrefixWidth();
      const std::size_t available = wrapWidth_ > used + 8 ? wrapWidth_ - used : 8;
      const std::size_t start = i;
      std::size_t end = i, width = 0;  // the line so far: cells[start, end), width columns
      while (i < cells.size() && cells[i].ch != U'\n') {
        std::size_t wordEnd = i;
        while (wordEnd < cells.size() && !isBlank(wordEnd) && cells[wordEnd].ch != U'\n') ++wordEnd;
        const std::size_t gap = width == 0 ? 0 : 1;
        if (width > 0 && width + gap + (wordEnd - i) > available) break;
        width += gap + (wordEnd - i);
        end = wordEnd;
        i = wordEnd;
        while (i < cells.size() && isBlank(i)) ++i;
      }
      const std::uint32_t offset = start < cells.size() ? cells[start].offset : cells.back().offset;
      if (i < cells.size() && cells[i].ch == U'\n') ++i;
      EmitStyled(TakePrefix(), cells.subspan(start, end - start), offset);
    }
    blankPending_ = true;
  }

  void FlushParagraph() {
    if (paragraph_.empty()) return;
    if (IsProgramParagraph(paragraph_)) {
      StartBlock();
      std::u32string text;
      for (const Cell& c : paragraph_) text.push_back(c.ch == U'\n' ? U' ' : c.ch);
      while (!text.empty() && text.back() == U' ') text.pop_back();
      lastPosition_ = PositionOf(paragraph_.front().offset);
      body_.push_back({EncodeVerbatim(text), {lastPosition_, false, 0}});
      blankPending_ = true;
    } else {
      EmitWrapped(paragraph_);
    }
    paragraph_.clear();  // keeps its room for the next paragraph
  }

  // A paragraph outside any list or quote that begins with a program tag
  // stays one program line, as the viewer's program list reads it.
  bool IsProgramParagraph(const Cells& cells) const {
    if (!containers_.empty() || cells.size() < 3) return false;
    std::size_t i = 0;
    while (i < cells.size() && cells[i].ch == U' ') ++i;
    return i + 1 < cells.size() && cells[i].ch == U'[' && cells[i + 1].ch == U'X' &&
           std::any_of(cells.begin(), cells.end(), [](const Cell& c) { return c.ch == U']'; });
  }

  void FlushHeading() {
    Cells cells = std::move(paragraph_);
    paragraph_.clear();
    for (Cell& c : cells) c.style = kStrong;
    if (headingLevel_ <= 2 && containers_.empty()) {
      std::u32string name;
      for (const Cell& c : cells) name.push_back(c.ch == U'\n' ? U' ' : c.ch);
      while (!name.empty() && name.front() == U' ') name.erase(name.begin());
      while (!name.empty() && name.back() == U' ') name.pop_back();
      const std::uint32_t offset = cells.empty() ? lastOffset_ : cells.front().offset;
      if (name.size() > 40) {
        result_.warnings.push_back(
            {file_, PositionOf(offset), "the section name is cut to 40 characters for the menu"});
        name.resize(40);
        while (!name.empty() && name.back() == U' ') name.pop_back();
      }
      if (firstHeading_.empty()) firstHeading_ = name;
      ++sections_;
      StartBlock();
      lastPosition_ = PositionOf(offset);
      std::string directive = "@section";
      if (!name.empty()) directive += " " + EncodePlain(name);
      body_.push_back({std::move(directive), {lastPosition_, false, 0}});
    }
    EmitWrapped(std::move(cells));
  }

  // A name or title: plain characters, no markers (the builder refuses a
  // character without a code page 437 form in its own words).
  static std::string EncodePlain(std::u32string_view chars) {
    std::string out;
    for (char32_t c : chars) AppendUtf8(out, c);
    return out;
  }

  // The columns of indentation that make a line part of the code block:
  // the opening fence's own indentation, four for an indented block, none
  // for HTML.
  std::size_t BlockIndent(std::uint32_t firstLine) const {
    if (htmlBlock_) return 0;
    if (!fenced_) return 4;
    if (firstLine < 2) return 0;
    std::size_t at = lineStarts_[firstLine - 2], n = 0;
    while (at + n < md_.size() && md_[at + n] == ' ') ++n;
    return n;
  }

  // A code line of the file itself, its block indentation taken off as
  // Markdown counts it (tabs to stops of 4); empty when md4c's own text must
  // stand (inside a quote or list, or a line with no byte of the file).
  std::optional<std::string> RawCodeLine(std::optional<std::uint32_t> fileOffset, std::size_t indent) const {
    if (!containers_.empty() || !fileOffset) return std::nullopt;
    const std::uint32_t line = PositionOf(*fileOffset).line;
    std::size_t at = lineStarts_[line - 1];
    std::size_t end = md_.find('\n', at);
    if (end == std::string_view::npos) end = md_.size();
    std::size_t column = 0;
    while (at < end && column < indent && (md_[at] == ' ' || md_[at] == '\t')) {
      column = md_[at] == ' ' ? column + 1 : (column / 4 + 1) * 4;
      ++at;
    }
    std::string_view raw = md_.substr(at, end - at);
    if (raw.ends_with('\r')) raw.remove_suffix(1);
    return std::string(raw);
  }

  // Code and HTML blocks: each line as it stands, tabs to 8 columns.
  void FlushVerbatim(std::size_t indent) {
    if (!verbatimSeen_) return;
    StartBlock();
    const std::size_t blockIndent = BlockIndent(PositionOf(verbatimStart_).line);
    std::string bytes;
    std::optional<std::uint32_t> fileOffset;  // a byte of this line that is the file's own
    std::uint32_t lineOffset = verbatimStart_;
    auto emit = [&]() {
      const std::u32string prefix = TakePrefix() + Blanks(indent);
      const std::optional<std::string> raw = RawCodeLine(fileOffset, blockIndent);
      std::u32string expanded;
      for (char32_t c : Decode(raw ? *raw : bytes)) {
        if (c == U'\t') {
          expanded.append(8 - expanded.size() % 8, U' ');
        } else {
          expanded.push_back(c);
        }
      }
      const MarkdownOrigin origin{PositionOf(fileOffset.value_or(lineOffset)), true,
                                  static_cast<std::uint32_t>(prefix.size())};
      std::u32string all = prefix + expanded;
      while (!all.empty() && all.back() == U' ') all.pop_back();
      EmitLine(EncodeVerbatim(all), origin);
      bytes.clear();
      fileOffset.reset();
    };
    for (std::size_t i = 0; i < verbatimText_.size(); ++i) {
      const VerbatimByte& b = verbatimText_[i];
      if (b.byte == '\n') {
        emit();
        if (i + 1 < verbatimText_.size()) lineOffset = verbatimText_[i + 1].offset;
        continue;
      }
      if (b.fromFile && !fileOffset) fileOffset = b.offset;
      bytes.push_back(static_cast<char>(b.byte));
    }
    if (!bytes.empty()) emit();
    blankPending_ = true;
  }

  void EmitRule() {
    const std::size_t used = leftMargin_ + PrefixWidth();
    const std::size_t width = wrapWidth_ > used ? wrapWidth_ - used : 1;
    std::u32string line = TakePrefix() + std::u32string(width, kRule);
    EmitLine(EncodeVerbatim(line), {PositionOf(lastOffset_), false, 0});
    blankPending_ = true;
  }

  // Wraps styled cells at blanks into lines of at most width characters (a
  // longer word stays whole on its own line).
  static std::vector<Cells> WrapCells(const Cells& cells, std::size_t width) {
    std::vector<Cells> lines(1);
    std::size_t i = 0;
    while (i < cells.size()) {
      while (i < cells.size() && cells[i].ch == U' ') ++i;
      std::size_t end = i;
      while (end < cells.size() && cells[end].ch != U' ') ++end;
      if (end == i) break;
      Cells& line = lines.back();
      if (!line.empty() && line.size() + 1 + (end - i) > width) lines.emplace_back();
      if (!lines.back().empty()) lines.back().push_back(cells[i - 1]);
      lines.back().insert(lines.back().end(), cells.begin() + static_cast<std::ptrdiff_t>(i),
                          cells.begin() + static_cast<std::ptrdiff_t>(end));
      i = end;
    }
    return lines;
  }

  static std::size_t LongestWord(const Cells& cells) {
    std::size_t longest = 1, run = 0;
    for (const Cell& c : cells) {
      run = c.ch == U' ' ? 0 : run + 1;
      longest = std::max(longest, run);
    }
    return longest;
  }

  // Tables: columns as wide as their widest cell, drawn with box lines. A
  // table wider than the wrap width has its widest columns narrowed, their
  // cells wrapped at blanks, down to their longest words.
  void FlushTable() {
    TableFrame table = std::move(table_);
    const std::size_t columns = table.align.size();
    if (columns == 0 || table.rows.empty()) return;
    for (auto& row : table.rows) {
      row.resize(columns);
      for (Cells& cell : row) {
        for (Cell& c : cell)
          if (c.ch == U'\n') c.ch = U' ';
        while (!cell.empty() && cell.front().ch == U' ') cell.erase(cell.begin());
        while (!cell.empty() && cell.back().ch == U' ') cell.pop_back();
      }
    }
    for (std::size_t r = 0; r < table.headRows && r < table.rows.size(); ++r)
      for (Cells& cell : table.rows[r])
        for (Cell& c : cell)
          if (c.style == kPlain) c.style = kStrong;
    std::vector<std::size_t> width(columns, 1), narrowest(columns, 1);
    for (const auto& row : table.rows) {
      for (std::size_t k = 0; k < columns; ++k) {
        width[k] = std::max(width[k], row[k].size());
        narrowest[k] = std::max(narrowest[k], LongestWord(row[k]));
      }
    }
    auto total = [&]() {
      std::size_t sum = 1;
      for (std::size_t w : width) sum += w + 3;
      return sum;
    };
    const std::size_t used = leftMargin_ + PrefixWidth();
    const std::size_t fit = wrapWidth_ > used ? wrapWidth_ - used : 1;
    while (total() > fit) {
      std::size_t widest = columns;
      for (std::size_t k = 0; k < columns; ++k)
        if (width[k] > narrowest[k] && (widest == columns || width[k] > width[widest])) widest = k;
      if (widest == columns) break;
      --width[widest];
    }
    if (used + total() > 255) {
      Refuse(table.offset, "this table is " + std::to_string(used + total()) +
                               " columns wide with its margin, even with its cells wrapped; a line shows at most 255");
      return;
    }
    StartBlock();
    auto border = [&](char32_t left, char32_t middle, char32_t right) {
      std::u32string line = TakePrefix();
      line.push_back(left);
      for (std::size_t k = 0; k < columns; ++k) {
        line.append(width[k] + 2, kRule);
        line.push_back(k + 1 < columns ? middle : right);
      }
      EmitLine(EncodeVerbatim(line), {PositionOf(table.offset), false, 0});
    };
    border(U'\u250C', U'\u252C', U'\u2510');
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      std::vector<std::vector<Cells>> wrapped;
      std::size_t height = 1;
      std::uint32_t offset = table.offset;
      for (std::size_t k = 0; k < columns; ++k) {
        wrapped.push_back(WrapCells(table.rows[r][k], width[k]));
        height = std::max(height, wrapped.back().size());
        if (k == 0 && !table.rows[r][0].empty()) offset = table.rows[r][0][0].offset;
      }
      for (std::size_t h = 0; h < height; ++h) {
        Cells line;
        auto plain = [&](char32_t c) { line.push_back({c, kPlain, offset}); };
        plain(kQuoteBar);
        for (std::size_t k = 0; k < columns; ++k) {
          const Cells empty;
          const Cells& cell = h < wrapped[k].size() ? wrapped[k][h] : empty;
          const std::size_t extra = width[k] > cell.size() ? width[k] - cell.size() : 0;
          const std::size_t before =
              table.align[k] == MD_ALIGN_RIGHT ? extra : table.align[k] == MD_ALIGN_CENTER ? extra / 2 : 0;
          plain(U' ');
          for (std::size_t n = 0; n < before; ++n) plain(U' ');
          line.insert(line.end(), cell.begin(), cell.end());
          for (std::size_t n = 0; n < extra - before; ++n) plain(U' ');
          plain(U' ');
          plain(kQuoteBar);
        }
        keepBlankRuns_ = true;
        EmitStyled(TakePrefix(), line, offset);
        keepBlankRuns_ = false;
      }
      if (r + 1 == table.headRows && table.rows.size() > table.headRows) border(U'\u251C', U'\u253C', U'\u2524');
    }
    border(U'\u2514', U'\u2534', U'\u2518');
    blankPending_ = true;
  }

  // --- the whole source ----------------------------------------------------

  // The hidden character of the document: the default ~ unless the text
  // uses it, then the first of a few rarely used symbols that it does not.
  std::string ChooseHiddenChar() const {
    if (!tildeUsed_) return "7E";
    bool used[256] = {};
    for (const auto& [text, origin] : body_) {
      for (char32_t c : Decode(text))
        if (std::optional<std::uint8_t> b = Cp437FromUnicode(c)) used[*b] = true;
    }
    static constexpr std::uint8_t kCandidates[] = {0x7E, 0x1F, 0x1E, 0x1D, 0x1C, 0x16, 0x15, 0x14,
                                                   0x13, 0x12, 0x0F, 0x0E, 0x0B, 0x08, 0x02, 0x01};
    for (std::uint8_t b : kCandidates) {
      if (!used[b]) {
        static const char kHex[] = "0123456789ABCDEF";
        return std::string{kHex[b >> 4], kHex[b & 15]};
      }
    }
    return "7E";
  }

  void Assemble() {
    std::vector<std::pair<std::string, MarkdownOrigin>> lines = settings_;
    const MarkdownOrigin start{{1, 1}, false, 0};
    if (!hasTitle_ && !firstHeading_.empty()) {
      std::u32string title = firstHeading_.substr(0, 30);
      while (!title.empty() && title.back() == U' ') title.pop_back();
      lines.push_back({"title: " + EncodePlain(title), start});
    }
    if (!hasMenu_ && sections_ >= 2 && sections_ <= kMaxMenuEntries) lines.push_back({"menu: yes", start});
    if (!hasHiddenChar_) {
      std::string hidden = ChooseHiddenChar();
      if (hidden != "7E") lines.push_back({"hidden-char: " + hidden, start});
    }
    lines.push_back({"---", start});
    lines.insert(lines.end(), body_.begin(), body_.end());
    for (auto& [text, origin] : lines) {
      result_.source += text;
      result_.source += '\n';
      result_.origins.push_back(origin);
    }
  }

  std::string_view md_;                 // the whole Markdown file
  std::string file_;                    // its name for messages
  std::vector<std::uint32_t> lineStarts_{0};  // offset of each line's first byte
  mutable std::uint32_t cachedLine_ = 0;      // the last position PositionOf gave: its line,
  mutable std::uint32_t cachedOffset_ = 0;    // its offset
  mutable std::uint32_t cachedColumn_ = 1;    // and its column
  MarkdownSource result_;               // what is being made

  std::vector<std::pair<std::string, MarkdownOrigin>> settings_;  // front matter lines for the builder
  std::vector<std::pair<std::string, MarkdownOrigin>> body_;      // text lines and directives
  std::size_t wrapWidth_ = kDefaultWrapWidth;  // columns text is wrapped to
  std::size_t leftMargin_ = 0;          // the left-margin setting
  bool hasTitle_ = false;               // the front matter sets these itself
  bool hasMenu_ = false;
  bool hasHiddenChar_ = false;
  std::u32string firstHeading_;         // for the title row when none is set
  std::size_t sections_ = 0;            // level 1 and 2 headings

  std::vector<Container> containers_;   // quotes and list items, outermost first
  std::vector<ListFrame> lists_;        // lists, outermost first
  std::vector<Style> styles_;           // open emphasis spans, innermost last
  std::vector<std::pair<std::string, std::size_t>> links_;  // open links: address, first cell of their text
  Cells paragraph_;                     // running text not yet written
  unsigned headingLevel_ = 0;           // inside a heading of this level; 0 outside
  bool verbatim_ = false;               // inside a code or HTML block
  // A byte of a code or HTML block: md4c gives the indentation of a line
  // as blanks of its own (tabs at stops of 4), the rest from the file.
  struct VerbatimByte {
    unsigned char byte;      // the byte
    std::uint32_t offset;    // its offset (of the text near it when not from the file)
    bool fromFile;           // it is the file's own byte
  };
  std::vector<VerbatimByte> verbatimText_;  // the block's bytes
  bool fenced_ = false;                 // the code block has fences (else it is indented)
  bool htmlBlock_ = false;              // the verbatim block is HTML, kept as text
  std::uint32_t verbatimStart_ = 0;     // offset of its first byte
  bool verbatimSeen_ = false;           // it has text
  bool inTable_ = false;                // inside a table
  TableFrame table_;                    // the table being read
  bool blankPending_ = false;           // a blank line goes before the next block
  bool tildeUsed_ = false;              // a written line holds ~, the default page-break mark
  bool keepBlankRuns_ = false;          // table rows: blanks are padding, every one kept
  std::uint32_t lastOffset_ = 0;        // offset of the last text seen
  SourcePosition lastPosition_{1, 1};   // origin of the last line written
};

}  // namespace

MarkdownSource ConvertMarkdown(std::string_view markdown, const std::string& fileName) {
  return Converter(markdown, fileName).Run();
}

Diagnostic ToMarkdownPosition(const MarkdownSource& converted, Diagnostic generated) {
  if (generated.where.line == 0) return generated;
  if (generated.where.line > converted.origins.size()) {
    generated.where = converted.end;
    return generated;
  }
  const MarkdownOrigin& origin = converted.origins[generated.where.line - 1];
  SourcePosition at = origin.where;
  if (origin.verbatim && generated.where.column > origin.prefixColumns)
    at.column += generated.where.column - 1 - origin.prefixColumns;
  generated.where = at;
  return generated;
}
