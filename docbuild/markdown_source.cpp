#include "docbuild/markdown_source.h"

#include <md4c.h>

#include <algorithm>
#include <optional>

#include "docbuild/markdown_cells.h"
#include "docbuild/markdown_characters.h"
#include "docbuild/markdown_code.h"
#include "docbuild/markdown_front_matter.h"
#include "docbuild/markdown_headings.h"
#include "docbuild/markdown_inline.h"
#include "docbuild/markdown_notes.h"
#include "docbuild/markdown_positions.h"
#include "docbuild/markdown_table.h"
#include "docbuild/markdown_writer.h"
#include "platform/cp437.h"
#include "platform/utf8.h"

namespace {

// A list being read.
struct ListFrame {
  bool ordered = false;   // numbered
  bool tight = true;      // no blank lines between items
  unsigned next = 1;      // number of the next item
  char delimiter = '.';   // after the number
  std::size_t depth = 0;  // 0 for a list outside any other list
  std::size_t items = 0;  // items begun so far
};

// The bullets of nested lists, outermost first: ■, ∙, · (code page 437
// FE F9 FA: printable bytes; • is 07, which a printer takes for its bell).
constexpr char32_t kBullets[] = {U'\u25A0', U'\u2219', U'\u00B7'};
constexpr char32_t kQuoteBar = U'\u2502';

// The md4c events of one file turned into the writer's lines.
class Converter {
 public:
  Converter(std::string_view markdown, const std::string& fileName, StandIns standIns)
      : padded_(Padded(markdown)),
        md_(padded_.data(), markdown.size()),
        positions_(md_),
        notes_{fileName, positions_, {}, {}},
        chars_(standIns == StandIns::kRefuse) {}

  MarkdownSource Run() {
    FrontMatter fm = ReadFrontMatter(notes_);
    front_ = std::move(fm);
    writer_.emplace(notes_, front_.wrapWidth, front_.leftMargin);
    if (notes_.refusals.empty()) {
      MD_PARSER parser{};
      // Not MD_FLAG_COLLAPSEWHITESPACE: it drops a TAB between words; the
      // writer collapses blanks itself, outside code spans.
      parser.flags = MD_FLAG_TABLES | MD_FLAG_STRIKETHROUGH | MD_FLAG_PERMISSIVEURLAUTOLINKS |
                     MD_FLAG_PERMISSIVEWWWAUTOLINKS;
      // A nonzero answer stops md4c: once the document is full, the rest
      // of the file is not read (memory stays near the input's size).
      parser.enter_block = [](MD_BLOCKTYPE t, void* d, void* self) { return Self(self).EnterBlock(t, d) | Self(self).Full(); };
      parser.leave_block = [](MD_BLOCKTYPE t, void* d, void* self) { return Self(self).LeaveBlock(t, d) | Self(self).Full(); };
      parser.enter_span = [](MD_SPANTYPE t, void* d, void* self) { return Self(self).EnterSpan(t, d) | Self(self).Full(); };
      parser.leave_span = [](MD_SPANTYPE t, void* d, void* self) { return Self(self).LeaveSpan(t, d) | Self(self).Full(); };
      parser.text = [](MD_TEXTTYPE t, const MD_CHAR* text, MD_SIZE size, void* self) {
        return Self(self).Text(t, text, size) | Self(self).Full();
      };
      md_parse(md_.data() + front_.bodyStart, static_cast<MD_SIZE>(md_.size() - front_.bodyStart), &parser, this);
    }
    chars_.Report(notes_);
    MarkdownSource result;
    Assemble(result);
    std::stable_sort(notes_.warnings.begin(), notes_.warnings.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return ComesBefore(a.where, b.where); });
    result.refusals = std::move(notes_.refusals);
    result.warnings = std::move(notes_.warnings);
    result.end = {static_cast<std::uint32_t>(positions_.LineCount() + 1), 1};
    return result;
  }

 private:
  static Converter& Self(void* p) { return *static_cast<Converter*>(p); }

  // The offset of text md4c hands over: it points into the file, except for
  // a few texts of its own (the replacement of a NUL).
  std::uint32_t OffsetOf(const MD_CHAR* text) const {
    if (text >= md_.data() && text <= md_.data() + md_.size()) return static_cast<std::uint32_t>(text - md_.data());
    return lastOffset_;
  }

  // md4c (0.4.8) can hand over a permissive autolink's text, or its
  // address, as running on past the end of the file, as far as what lies in
  // memory after it says (the fuzzer finds it): only the file's own bytes
  // are read. The file is parsed from a copy followed by NULs of its own, so
  // that a text starting in them is md4c's overrun, never a text md4c built
  // itself in memory that happens to follow the file.
  static std::string Padded(std::string_view markdown) {
    std::string padded(markdown.size() + kPastTheEnd + 1, '\0');
    std::copy(markdown.begin(), markdown.end(), padded.begin());
    return padded;
  }
  std::string_view Clamped(const char* text, std::size_t size) const {
    const auto at = reinterpret_cast<std::uintptr_t>(text), begin = reinterpret_cast<std::uintptr_t>(md_.data());
    const std::uintptr_t end = begin + md_.size();
    if (at < begin || at > end + kPastTheEnd) return {text, size};  // a text of md4c's own
    if (at >= end) return {md_.data() + md_.size(), 0};
    return {text, std::min<std::size_t>(size, end - at)};
  }
  static constexpr std::uintptr_t kPastTheEnd = 64;  // how far past the end md4c was seen to start a text

  MarkdownWriter& Writer() { return *writer_; }
  int Full() const { return writer_->Full() ? 1 : 0; }

  // --- blocks ------------------------------------------------------------

  int EnterBlock(MD_BLOCKTYPE type, void* detail) {
    if (type != MD_BLOCK_TH && type != MD_BLOCK_TD && type != MD_BLOCK_TR && type != MD_BLOCK_THEAD &&
        type != MD_BLOCK_TBODY)
      FlushParagraph();
    switch (type) {
      case MD_BLOCK_QUOTE:
        Writer().StartBlock();  // the empty line before a quote is outside it
        Writer().PushContainer({std::u32string{kQuoteBar, U' '}, std::u32string{kQuoteBar, U' '}});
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
        if (lists_.empty()) lists_.push_back({});  // an item md4c gives outside a list: a bullet
        ListFrame& list = lists_.back();
        std::u32string marker;
        if (list.ordered) {
          for (char c : std::to_string(list.next++) + list.delimiter) marker.push_back(static_cast<char32_t>(c));
        } else {
          marker.push_back(kBullets[std::min<std::size_t>(list.depth, std::size(kBullets) - 1)]);
        }
        marker.push_back(U' ');
        // A list is a block of its own, set off from the one before, except
        // right after the text of a tight list's item; the items of a
        // tight list stay together.
        const bool nestedInTight = list.depth > 0 && lists_[list.depth - 1].tight;
        if (list.items > 0 ? list.tight : nestedInTight) Writer().KeepTogether();
        ++list.items;
        Writer().StartBlock();
        Writer().PushContainer({marker, std::u32string(marker.size(), U' ')});
        break;
      }
      case MD_BLOCK_HR:
        Writer().StartBlock();
        Writer().EmitRule(lastOffset_);
        break;
      case MD_BLOCK_H:
        headingLevel_ = static_cast<MD_BLOCK_H_DETAIL*>(detail)->level;
        break;
      case MD_BLOCK_CODE:
      case MD_BLOCK_HTML:
        verbatim_ = true;
        {
          // A fresh block that keeps the room of the one before.
          std::vector<VerbatimByte> room = std::move(block_.bytes);
          room.clear();
          block_ = VerbatimBlock{std::move(room)};
        }
        verbatimLineBytes_ = 0;
        block_.html = type == MD_BLOCK_HTML;
        block_.fenced = !block_.html && static_cast<MD_BLOCK_CODE_DETAIL*>(detail)->fence_char != 0;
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
        if (table_.rows.empty()) table_.rows.emplace_back();
        if (table_.rows.size() == 1) table_.align.push_back(static_cast<MD_BLOCK_TD_DETAIL*>(detail)->align);
        table_.rows.back().emplace_back();
        tableCell_ = table_.rows.back().size() - 1;
        cellPlaced_ = false;
        break;
      default:
        break;
    }
    return 0;
  }

  int LeaveBlock(MD_BLOCKTYPE type, void*) {
    spans_.clear();  // spans are inline: one md4c left open ends with its block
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
        if (block_.html) HideComments(block_);
        WriteVerbatimBlock(block_, type == MD_BLOCK_CODE ? 4 : 0, Writer(), notes_, chars_);
        verbatim_ = false;
        break;
      case MD_BLOCK_LI:
        FlushParagraph();
        Writer().EmitEmptyItem(lastOffset_);  // an item with nothing in it shows its marker
        Writer().PopContainer();
        break;
      case MD_BLOCK_QUOTE:
        FlushParagraph();
        Writer().PopContainer();
        Writer().EndBlock();
        break;
      case MD_BLOCK_UL:
      case MD_BLOCK_OL:
        if (!lists_.empty()) lists_.pop_back();
        Writer().EndBlock();
        break;
      case MD_BLOCK_TABLE:
        WriteTable(std::move(table_), Writer(), notes_);
        table_ = TableFrame{};
        inTable_ = false;
        break;
      default:
        break;
    }
    return 0;
  }

  // --- spans and text ------------------------------------------------------

  // md4c does not always pair its span events (a permissive autolink can
  // end an emphasis it never started): a span's end closes the innermost
  // open span of its kind, and an end with none open is let go.
  int EnterSpan(MD_SPANTYPE type, void* detail) {
    OpenSpan span{type, std::nullopt, {}, Target().size()};
    switch (type) {
      case MD_SPAN_STRONG:
        span.style = kStrong;
        break;
      case MD_SPAN_EM:
        span.style = kEmphasis;
        break;
      case MD_SPAN_CODE:
        span.style = kCode;
        break;
      case MD_SPAN_A:
        span.href = AttributeText(static_cast<MD_SPAN_A_DETAIL*>(detail)->href);
        break;
      case MD_SPAN_IMG:
        break;
      case MD_SPAN_DEL:
        // Struck-out text keeps its tildes: without them it would read as
        // meant (~~$10~~ $8).
        AppendText(Target(), "~~", lastOffset_, CurrentStyle(), chars_);
        break;
      default:
        return 0;
    }
    spans_.push_back(std::move(span));
    return 0;
  }

  // An attribute's text with its entities as their characters.
  std::string AttributeText(const MD_ATTRIBUTE& a) const {
    std::string out;
    for (int i = 0; a.substr_offsets[i] < a.size; ++i) {
      const std::string_view part =
          Clamped(a.text + a.substr_offsets[i], a.substr_offsets[i + 1] - a.substr_offsets[i]);
      std::optional<std::u32string> chars;
      if (a.substr_types[i] == MD_TEXT_ENTITY) chars = EntityText(part);
      if (chars) {
        for (char32_t c : *chars) AppendUtf8(out, c);
      } else {
        out += part;
      }
    }
    return out;
  }

  bool InImage() const {
    return std::any_of(spans_.begin(), spans_.end(), [](const OpenSpan& s) { return s.type == MD_SPAN_IMG; });
  }

  int LeaveSpan(MD_SPANTYPE type, void*) {
    auto open = std::find_if(spans_.rbegin(), spans_.rend(), [&](const OpenSpan& s) { return s.type == type; });
    if (open == spans_.rend()) return 0;
    OpenSpan span = std::move(*open);
    spans_.erase(std::next(open).base());
    if (type == MD_SPAN_DEL) AppendText(Target(), "~~", lastOffset_, CurrentStyle(), chars_);
    if (type == MD_SPAN_A && !InImage()) {
      Cells& cells = Target();
      std::string shown;
      for (std::size_t i = std::min(span.from, cells.size()); i < cells.size(); ++i) AppendUtf8(shown, cells[i].ch);
      // An address shown as its own text (an autolink, mailto: included)
      // is not repeated, nor one of a place in this document.
      const std::string& href = span.href;
      if (!href.empty() && !href.starts_with('#') && href != shown && href != "mailto:" + shown &&
          href != "http://" + shown) {
        const std::size_t from = cells.size();
        AppendText(cells, " (" + href + ")", lastOffset_, kPlain, chars_);
        for (std::size_t i = from; i < cells.size(); ++i) cells[i].address = true;
      }
    }
    return 0;
  }

  int Text(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size) {
    std::string_view t = Clamped(text, size);
    std::uint32_t offset = OffsetOf(t.data());
    lastOffset_ = offset;
    if (verbatim_) {
      if (!block_.seen) {
        block_.start = offset;
        block_.seen = true;
      }
      const bool inFile = t.data() >= md_.data() && t.data() < md_.data() + md_.size();
      // Only what a line can show is kept: it is cut at 255 columns anyway.
      for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\n') {
          verbatimLineBytes_ = 0;
        } else if (++verbatimLineBytes_ > kVerbatimLineBytes) {
          continue;
        }
        block_.bytes.push_back({static_cast<unsigned char>(t[i]), offset + static_cast<std::uint32_t>(i), inFile});
      }
      return 0;
    }
    // An HTML comment is not shown, over as many lines as it takes.
    if (type == MD_TEXT_HTML && t.starts_with("<!--")) inComment_ = true;
    if (inComment_) {
      if (type == MD_TEXT_HTML || type == MD_TEXT_SOFTBR || type == MD_TEXT_BR) {
        if (type == MD_TEXT_HTML && t.ends_with("-->")) inComment_ = false;
        return 0;
      }
      inComment_ = false;  // md4c ended the raw HTML before a "-->"
    }
    if (inTable_ && !cellPlaced_ && !table_.rows.empty() && !table_.rows.back().empty() &&
        t.data() >= md_.data() && t.data() < md_.data() + md_.size())
      PlaceCell(offset);
    // GFM: in a table \| is a pipe of the text, in code spans too.
    if (inTable_ && type == MD_TEXT_CODE && t == "\\|") t = "|";
    Cells& target = Target();
    const Style style = CurrentStyle();
    switch (type) {
      case MD_TEXT_BR:
        target.push_back({U'\n', kPlain, false, offset});
        break;
      case MD_TEXT_SOFTBR:
        target.push_back({U' ', kPlain, false, offset});
        break;
      case MD_TEXT_NULLCHAR:
        AppendChar(target, U'\uFFFD', offset, style, chars_);
        break;
      case MD_TEXT_ENTITY:
        if (std::optional<std::u32string> chars = EntityText(t)) {
          // The entity is the characters it stands for, as if typed.
          for (char32_t c : *chars) AppendChar(target, c == U'\u00A0' ? U' ' : c, offset, style, chars_);
        } else {
          AppendText(target, t, offset, style, chars_);
        }
        break;
      default:
        AppendText(target, t, offset, style, chars_);
        break;
    }
    // A block too long for any document need not be held whole.
    if (target.size() > kMaxBlockCells)
      Writer().Stop(positions_.PositionOf(offset), "this block alone makes more than 16800 lines; a document holds at most 16800");
    return 0;
  }

  // The innermost emphasis shows; an image's alternative text is plain.
  Style CurrentStyle() const {
    std::optional<Style> innermost;
    for (auto s = spans_.rbegin(); s != spans_.rend(); ++s) {
      if (s->type == MD_SPAN_IMG) return kPlain;
      if (!innermost) innermost = s->style;
    }
    return innermost.value_or(kPlain);
  }

  // Where running text goes now: a table cell or the paragraph.
  Cells& Target() {
    if (inTable_ && !table_.rows.empty() && !table_.rows.back().empty()) {
      if (!table_.started) {
        table_.started = true;
        table_.offset = lastOffset_;
      }
      std::vector<Cells>& row = table_.rows.back();
      return row[std::min(tableCell_, row.size() - 1)];
    }
    return paragraph_;
  }

  // md4c leaves out the empty cells at the start of a row (|||z| gives z
  // first): a cell's column is the number of the row's pipes before its
  // first text, as GFM counts them.
  void PlaceCell(std::uint32_t offset) {
    cellPlaced_ = true;
    std::vector<Cells>& row = table_.rows.back();
    if (tableCell_ + 1 != row.size() || !row.back().empty()) return;
    const std::size_t column = CellColumnAt(md_, positions_.LineStart(positions_.PositionOf(offset).line), offset);
    if (column <= tableCell_) return;
    row.resize(column + 1);
    tableCell_ = column;
  }

  // --- paragraphs and headings ---------------------------------------------

  void FlushParagraph() {
    if (paragraph_.empty()) return;
    if (IsProgramParagraph(paragraph_)) {
      Writer().StartBlock();
      std::u32string text;
      for (const Cell& c : paragraph_) text.push_back(c.ch == U'\n' ? U' ' : c.ch);
      while (!text.empty() && text.back() == U' ') text.pop_back();
      Writer().EmitDirective(MarkdownWriter::EncodeVerbatim(text), positions_.PositionOf(paragraph_.front().offset));
      Writer().EndBlock();
    } else {
      Writer().EmitWrapped(paragraph_);
    }
    paragraph_.clear();  // keeps its room for the next paragraph
  }

  // A paragraph outside any list or quote that begins with a program tag
  // in its documented form ([X, options -P -S, a ":", the program's name,
  // parameters, "]") stays one program line, as the viewer's program list
  // reads it; anything else that begins with "[X" is text.
  bool IsProgramParagraph(const Cells& cells) const {
    if (writer_->InContainer()) return false;
    std::size_t i = 0;
    while (i < cells.size() && cells[i].ch == U' ') ++i;
    if (i + 1 >= cells.size() || cells[i].ch != U'[' || cells[i + 1].ch != U'X') return false;
    i += 2;
    while (i < cells.size() && std::u32string_view(U"-PSps ").find(cells[i].ch) != std::u32string_view::npos) ++i;
    if (i + 1 >= cells.size() || cells[i].ch != U':' || cells[i + 1].ch == U' ' || cells[i + 1].ch == U']') return false;
    return std::any_of(cells.begin() + static_cast<std::ptrdiff_t>(i), cells.end(), [](const Cell& c) { return c.ch == U']'; });
  }

  void FlushHeading() {
    // Written from the paragraph's own cells, which keep their room for
    // the next paragraph.
    Cells& cells = paragraph_;
    // A heading shows in emphasis 1, its emphasised words as they are.
    for (Cell& c : cells)
      if (c.style == kPlain) c.style = kStrong;
    if (headingLevel_ <= 2 && !Writer().InContainer()) {
      const SourcePosition where = cells.empty() ? EmptyHeadingPosition() : positions_.PositionOf(cells.front().offset);
      Writer().StartBlock();
      Writer().EmitSection(headings_.size(), where);
      headings_.push_back({headingLevel_, HeadingText(cells), where});
    }
    Writer().EmitWrapped(cells);
    paragraph_.clear();
  }

  // md4c gives no place for a heading without text: the first line after
  // the last text seen that is a heading of this level and nothing else.
  SourcePosition EmptyHeadingPosition() const {
    const SourcePosition last = positions_.PositionOf(lastOffset_);
    for (std::uint32_t line = last.line + (lastOffset_ > front_.bodyStart ? 1 : 0); line <= positions_.LineCount(); ++line) {
      std::size_t at = positions_.LineStart(line), n = 0;
      while (at < md_.size() && md_[at] == ' ' && n < 3) ++at, ++n;
      std::size_t hashes = 0;
      while (at + hashes < md_.size() && md_[at + hashes] == '#') ++hashes;
      if (hashes == headingLevel_ && (at + hashes == md_.size() || md_[at + hashes] == ' ' || md_[at + hashes] == '\n' ||
                                      md_[at + hashes] == '\r' || md_[at + hashes] == '\t'))
        return {line, static_cast<std::uint32_t>(n + 1)};
    }
    return last;
  }

  // A name or title: plain characters, no markers (the builder refuses a
  // character without a code page 437 form in its own words).
  static std::string EncodePlain(std::u32string_view chars) {
    std::string out;
    for (char32_t c : chars) AppendUtf8(out, c);
    return out;
  }

  // --- the whole source ----------------------------------------------------

  // The hidden character of the document: the default ~ unless the text
  // uses it, then the first of a few rarely used symbols that it does not.
  std::string ChooseHiddenChar() const {
    if (!writer_->TildeUsed()) return "7E";
    bool used[256] = {};
    for (const MarkdownLine& line : writer_->Lines()) {
      for (char32_t c : DecodeLenient(writer_->TextOf(line)))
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

  // The sections the headings make: # and ## when they fit, else # alone
  // with a warning; the names cut for the menu and the title.
  void ChooseSections() {
    const unsigned levels = SectionLevels(headings_, kMaxSections);
    std::size_t first = 0;
    for (const HeadingSection& h : headings_) first += h.level == 1;
    if (levels == 0) {
      notes_.RefuseAt(headings_[kMaxSections].where,
                      "the file has " + std::to_string(first) + " level 1 headings; a document has at most 140 sections");
    } else if (levels == 1) {
      const auto second = std::find_if(headings_.begin(), headings_.end(), [](const HeadingSection& h) { return h.level == 2; });
      notes_.WarnAt(second->where, "the file has " + std::to_string(headings_.size()) +
                                       " level 1 and 2 headings, more than a document's 140 sections: " +
                                       (first == 0 ? std::string("its ## headings start none")
                                                   : "only its " + std::to_string(first) + " level 1 headings start sections"));
    }
    for (HeadingSection& h : headings_) {
      h.section = h.level <= levels;
      // Without a menu: setting, a heading with no text (CommonMark has
      // them) starts no section rather than leave its menu entry empty.
      if (h.section && h.name.empty() && !front_.hasMenu) {
        h.section = false;
        notes_.WarnAt(h.where, "this heading has no text: it starts no section");
      }
      if (!h.section) continue;
      ++sections_;
      if (titleHeading_ == nullptr) titleHeading_ = &h;
    }
  }

  void Assemble(MarkdownSource& result) {
    ChooseSections();
    // Said in Markdown's terms, before the builder finds no text lines.
    const bool anyText = std::any_of(writer_->Lines().begin(), writer_->Lines().end(),
                                     [](const MarkdownLine& l) { return l.heading == 0; });
    if (!anyText && notes_.refusals.empty())
      notes_.RefuseAt({static_cast<std::uint32_t>(positions_.LineCount() + 1), 1},
                      "the file shows nothing: no paragraph, heading, list, code block or table");
    const bool menu = front_.hasMenu ? front_.menuYes : sections_ >= 2 && sections_ <= kMaxMenuEntries;
    std::vector<std::pair<std::string, MarkdownOrigin>> lines = front_.settings;
    const MarkdownOrigin start{{1, 1}, false, 0};
    if (!front_.hasTitle && titleHeading_ != nullptr && !titleHeading_->name.empty()) {
      if (titleHeading_->name.size() > kMaxTitle)
        notes_.WarnAt(titleHeading_->where, "the title, taken from this heading, is cut to 30 characters");
      lines.push_back({"title: " + EncodePlain(CutName(titleHeading_->name, kMaxTitle)), start});
    }
    if (!front_.hasMenu && menu) lines.push_back({"menu: yes", start});
    if (!front_.hasHiddenChar) {
      std::string hidden = ChooseHiddenChar();
      if (hidden != "7E") lines.push_back({"hidden-char: " + hidden, start});
    }
    lines.push_back({"---", start});
    auto add = [&](std::string_view text, const MarkdownOrigin& origin) {
      result.source += text;
      result.source += '\n';
      result.origins.push_back(origin);
    };
    result.source.reserve(writer_->TextSize() + writer_->Lines().size() + 4096);
    result.origins.reserve(lines.size() + writer_->Lines().size());
    for (const auto& [text, origin] : lines) add(text, origin);
    for (const MarkdownLine& line : writer_->Lines()) {
      if (line.heading == 0) {
        add(writer_->TextOf(line), line.origin);
        continue;
      }
      const HeadingSection& h = headings_[line.heading - 1];
      if (!h.section) continue;
      if (h.name.empty()) {
        if (menu) notes_.RefuseAt(h.where, "a heading has no text, and its section needs a name for the menu");
        add("@section", line.origin);
        continue;
      }
      if (h.name.size() > kMaxSectionName)
        notes_.WarnAt(h.where, "the section name is cut to 40 characters for the menu");
      add("@section " + EncodePlain(CutName(h.name, kMaxSectionName)), line.origin);
    }
  }

  std::string padded_;              // the file's bytes, then kPastTheEnd NULs and more (Padded)
  std::string_view md_;             // the whole Markdown file, in padded_
  MarkdownPositions positions_;     // its offsets as lines and columns
  MarkdownNotes notes_;             // refusals and warnings
  CharacterMap chars_;              // the characters met, as code page 437 shows them
  FrontMatter front_;               // its settings
  std::optional<MarkdownWriter> writer_;  // the lines made, once the front matter is read

  std::vector<HeadingSection> headings_;  // the headings that may make sections
  const HeadingSection* titleHeading_ = nullptr;  // the first that does: the title row's when none is set
  std::size_t sections_ = 0;        // the sections made

  std::vector<ListFrame> lists_;    // lists, outermost first
  // A span being read.
  struct OpenSpan {
    MD_SPANTYPE type;                 // its kind
    std::optional<Style> style;       // the emphasis it gives, if any
    std::string href;                 // a link's address
    std::size_t from;                 // the first cell of its text
  };
  std::vector<OpenSpan> spans_;     // open spans, innermost last
  Cells paragraph_;                 // running text not yet written
  unsigned headingLevel_ = 0;       // inside a heading of this level; 0 outside
  bool verbatim_ = false;           // inside a code or HTML block
  // The bytes of one code line kept: more than 255 characters of UTF-8.
  static constexpr std::size_t kVerbatimLineBytes = 4 * 256;
  // The cells of running text in one block past which it cannot fit a document.
  static constexpr std::size_t kMaxBlockCells = kMaxLines * 256;
  std::size_t verbatimLineBytes_ = 0;  // bytes of the code line being read
  bool inComment_ = false;          // inside an HTML comment of running text
  VerbatimBlock block_;             // the code or HTML block being read
  bool inTable_ = false;            // inside a table
  TableFrame table_;                // the table being read
  std::size_t tableCell_ = 0;       // the cell of its last row that text goes to
  bool cellPlaced_ = false;         // that cell's column is known
  std::uint32_t lastOffset_ = 0;    // offset of the last text seen
};

}  // namespace

MarkdownSource ConvertMarkdown(std::string_view markdown, const std::string& fileName, StandIns standIns) {
  return Converter(markdown, fileName, standIns).Run();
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
