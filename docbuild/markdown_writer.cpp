/*
 * Collects the generated lines in one text buffer, with a record per line of its byte range and
 * Markdown origin. A block first writes the blank line owed by the one before, then puts the
 * prefixes of the open containers in front of its text, escapes it and hands it to FinishLine,
 * which counts, guards and records it. Directives and sections are recorded directly, without the
 * guard. Paragraphs are wrapped by a quick pass that hands over to a slower one at the first line
 * it cannot settle. Each container remembers whether its first prefix has been used, so widths
 * must be measured before the prefix is taken.
 */
#include "docbuild/markdown_writer.h"

#include <algorithm>

#include "docstore/line_prefix.h"
#include "platform/utf8.h"

namespace {

constexpr char32_t kRule = U'\u2500';
constexpr char32_t kCutMark = U'\u00BB';  // », as the viewer marks a line that goes on past the screen

}  // namespace

bool MarkdownWriter::Admit(SourcePosition where) {
  // Once the writer is full, further lines are dropped without another message.
  if (Full()) return false;
  if (++textLines_ <= kMaxLines) return true;
  notes_.RefuseAt(where, "the Markdown up to here makes more than 16800 lines; a document holds at most 16800");
  return false;
}

void MarkdownWriter::FinishLine(std::size_t begin, MarkdownOrigin origin) {
  if (!Admit(origin.where)) {
    // The caller has already appended the line; cutting it off again keeps the text in step with
    // the line records.
    text_.resize(begin);
    return;
  }
  // "@" starts a directive, and a line prefix (the screen-only marker, a
  // program tag) would make a screen-only or a program line: a text line
  // that merely begins so gets a no-op marker in front.
  const std::string_view line = std::string_view(text_).substr(begin);
  std::string_view guard;
  if (line.starts_with('@')) {
    guard = "@";
  } else if (PrefixOf(line) != LinePrefix::kNone) {
    guard = "{/1}";
  }
  if (!guard.empty()) text_.insert(begin, guard);
  if (!tildeUsed_ && std::string_view(text_).substr(begin).find('~') != std::string_view::npos) tildeUsed_ = true;
  lastPosition_ = origin.where;
  // The end is read after the guard went in, so the range covers it. The last value, 0, marks an
  // ordinary line; EmitSection stores the heading's index plus one there.
  lines_.push_back({static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(text_.size()), origin, 0});
}

void MarkdownWriter::Stop(SourcePosition where, std::string message) {
  if (Full()) return;
  notes_.RefuseAt(where, std::move(message));
  // The same count Admit leaves after its own refusal, so later lines are turned away and the
  // first reason stands.
  textLines_ = kMaxLines + 1;
}

void MarkdownWriter::AppendEscaped(std::string& out, char32_t c) {
  if (c >= 0x20 && c < 0x80 && c != U'{') {
    out.push_back(static_cast<char>(c));
  } else if (c == U'{') {
    out += "{{";
  } else if (c < 0x20 && c != U'\t') {
    static const char kHex[] = "0123456789ABCDEF";
    // Two hex digits cover the whole range below 0x20: 0x1B becomes {x1B}. A tab takes the last
    // branch and is written as itself.
    out += "{x";
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
    out.push_back('}');
  } else {
    AppendUtf8(out, c);
  }
}

std::string MarkdownWriter::EncodeVerbatim(std::u32string_view chars) {
  std::string out;
  for (char32_t c : chars) AppendEscaped(out, c);
  return out;
}

void MarkdownWriter::StartBlock() {
  // The blank line is written when the next block starts, not when the last one ends, so none
  // trails the document or opens it.
  if (blankPending_ && !lines_.empty()) {
    std::u32string prefix;
    // Uses the continuation prefixes and leaves started alone: a quote's bar runs on through the
    // blank line, while a new item's marker waits for its first text line.
    for (const Container& c : containers_) prefix += c.rest;
    while (!prefix.empty() && prefix.back() == U' ') prefix.pop_back();
    const std::size_t begin = text_.size();
    for (char32_t c : prefix) AppendEscaped(text_, c);
    FinishLine(begin, {lastPosition_, false, 0});
  }
  blankPending_ = false;
}

std::u32string MarkdownWriter::NextPrefix() const {
  std::u32string prefix;
  for (const Container& c : containers_) prefix += c.started ? c.rest : c.first;
  return prefix;
}

std::u32string MarkdownWriter::TakePrefix() {
  std::u32string prefix = NextPrefix();
  // Changes what the next line gets, so call it once per line and after any measuring with
  // PrefixWidth.
  for (Container& c : containers_) c.started = true;
  return prefix;
}

std::size_t MarkdownWriter::PrefixWidth() const {
  std::size_t w = 0;
  // Must add up to the length of NextPrefix, or lines would be wrapped to the wrong width.
  for (const Container& c : containers_) w += c.started ? c.rest.size() : c.first.size();
  return w;
}

std::size_t MarkdownWriter::Available() const {
  const std::size_t used = UsedColumns();
  // Never 0, and the comparison keeps the unsigned subtraction from wrapping when the prefixes use
  // up the width.
  return wrapWidth_ > used ? wrapWidth_ - used : 1;
}

void MarkdownWriter::CutToFit(std::u32string& line, std::uint32_t offset, std::string_view what) {
  if (line.size() <= MaxLineColumns()) return;
  notes_.Warn(offset, std::string(what) + " is wider than the 255 columns a line shows (its margin included): cut to end in \u00BB");
  line.resize(MaxLineColumns() - 1);
  line.push_back(kCutMark);
}

void MarkdownWriter::EmitStyled(const std::u32string& prefix, std::span<const Cell> cells, std::uint32_t offset,
                                bool keepBlankRuns) {
  // Declared out here because cells may point into it until the line is written.
  Cells cut;
  if (prefix.size() + cells.size() > MaxLineColumns()) {
    // A word too long for any line (a long address): cut where the line ends.
    const std::size_t keep = MaxLineColumns() > prefix.size() + 1 ? MaxLineColumns() - prefix.size() - 1 : 0;
    notes_.Warn(cells.empty() ? offset : cells.front().offset,
                "this line is " + std::to_string(prefix.size() + cells.size() + leftMargin_) +
                    " columns wide with its margin; a line shows at most 255: cut to end in \u00BB");
    cut.assign(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(std::min(keep, cells.size())));
    cut.push_back({kCutMark, kPlain, false, offset});
    cells = cut;
  }
  // Dereferenced without a test, since PutStyled gives nullptr for kRefuse alone.
  CommitStyled(*PutStyledLine(prefix, cells, keepBlankRuns ? BlankRuns::kKeep : BlankRuns::kCollapse), offset);
}

std::optional<std::string_view> MarkdownWriter::PutStyledLine(const std::u32string& prefix, std::span<const Cell> cells,
                                                              BlankRuns runs) {
  // Written into room of its own first, so that a line refused leaves
  // nothing behind.
  const std::size_t room = kMaxStyledCellBytes * (prefix.size() + cells.size()) + 8;
  if (scratch_.size() < room) scratch_.resize(room);
  char* const start = scratch_.data();
  char* out = start;
  for (char32_t c : prefix) out = PutEscaped(out, c);
  out = PutStyled(out, cells, runs);
  if (out == nullptr) return std::nullopt;
  // The view points into scratch_, so it holds until the next call; commit or drop it before then.
  return std::string_view(start, static_cast<std::size_t>(out - start));
}

void MarkdownWriter::CommitStyled(std::string_view line, std::uint32_t offset) {
  const std::size_t begin = text_.size();
  text_ += line;
  FinishLine(begin, {positions_.PositionOf(offset), false, 0});
}

void MarkdownWriter::EmitLine(std::u32string_view chars, MarkdownOrigin origin) {
  const std::size_t begin = text_.size();
  for (char32_t c : chars) AppendEscaped(text_, c);
  FinishLine(begin, origin);
}

void MarkdownWriter::EmitDirective(std::string text, SourcePosition where) {
  // Does not go through FinishLine, whose guard would double the leading "@" and turn the
  // directive into text.
  if (!Admit(where)) return;
  lastPosition_ = where;
  const std::size_t begin = text_.size();
  text_ += text;
  lines_.push_back({static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(text_.size()), {where, false, 0}, 0});
}

void MarkdownWriter::EmitSection(std::size_t heading, SourcePosition where) {
  lastPosition_ = where;
  const auto at = static_cast<std::uint32_t>(text_.size());
  // A section has an empty byte range and does not count towards the line limit.
  lines_.push_back({at, at, {where, false, 0}, heading + 1});
}

void MarkdownWriter::EmitEmptyItem(std::uint32_t offset) {
  // Acts when the innermost container has not yet written its first prefix, as with a list item
  // without text; otherwise its marker would be lost.
  if (containers_.empty() || containers_.back().started) return;
  const SourcePosition where = positions_.PositionOf(offset);
  StartBlock();
  std::u32string prefix = TakePrefix();
  while (!prefix.empty() && prefix.back() == U' ') prefix.pop_back();
  EmitLine(prefix, {where, false, 0});
  blankPending_ = true;
}

void MarkdownWriter::EmitRule(std::uint32_t offset) {
  // Measured before TakePrefix, after which the continuation prefix would be counted instead of
  // the first.
  const std::size_t width = Available();
  std::u32string line = TakePrefix() + std::u32string(width, kRule);
  EmitLine(line, {positions_.PositionOf(offset), false, 0});
  blankPending_ = true;
}

void MarkdownWriter::EmitWrapped(std::span<const Cell> all) {
  // Blanks at the start and end of the block go.
  std::size_t first = 0, last = all.size();
  while (first < last && all[first].ch == U' ') ++first;
  while (last > first && all[last - 1].ch == U' ') --last;
  if (first == last) return;
  const std::span<const Cell> cells = all.subspan(first, last - first);
  StartBlock();
  auto isBlank = [&](std::size_t k) { return cells[k].ch == U' '; };
  // Most lines go the short way; from the first that cannot, the rest go
  // word by word.
  std::size_t i = EmitWrappedSingleBlanks(cells);
  while (i < cells.size()) {
    while (i < cells.size() && isBlank(i)) ++i;
    const std::size_t used = UsedColumns();
    // At least 8 columns are used even under deep nesting, so text there may run past the wrap
    // width.
    const std::size_t available = wrapWidth_ > used + 8 ? wrapWidth_ - used : 8;
    const std::size_t start = i;
    std::size_t end = i, width = 0;  // the line so far: cells[start, end), width columns
    while (i < cells.size() && cells[i].ch != U'\n') {
      std::size_t wordEnd = i;
      while (wordEnd < cells.size() && !isBlank(wordEnd) && cells[wordEnd].ch != U'\n') ++wordEnd;
      const std::size_t gap = width == 0 ? 0 : 1;
      // The test for width > 0 lets an overlong word stand alone on its line, and so each pass
      // moves forward. With 10 columns, words of 4, 5 and 3 break after the second: 4 + 1 + 5 =
      // 10.
      if (width > 0 && width + gap + (wordEnd - i) > available) break;
      width += gap + (wordEnd - i);
      end = wordEnd;
      i = wordEnd;
      while (i < cells.size() && isBlank(i)) ++i;
    }
    const std::uint32_t offset = start < cells.size() ? cells[start].offset : cells.back().offset;
    // Takes one break per line, so two in a row give an empty line between them.
    if (i < cells.size() && cells[i].ch == U'\n') ++i;
    EmitStyled(TakePrefix(), cells.subspan(start, end - start), offset);
  }
  blankPending_ = true;
}

std::size_t MarkdownWriter::EmitWrappedSingleBlanks(std::span<const Cell> cells) {
  // Where each blank is one column and ends a word, a line ends at the
  // last blank that leaves it no wider than the width, or after its first
  // word when that word alone is wider. A hard line break or two blanks
  // together, where the line would end or in it, stop this here.
  const std::size_t n = cells.size();
  std::size_t start = 0;
  while (start < n) {
    const std::size_t used = UsedColumns();
    const std::size_t available = wrapWidth_ > used + 8 ? wrapWidth_ - used : 8;
    std::size_t end = n;
    // When the rest fits on one line, no search for a blank is needed; breaks or double blanks in
    // it are left for PutStyledLine to refuse.
    if (n - start > available) {
      // The search begins one cell past the width, because a blank there can end a full line. With
      // 10 columns, words of 4, 5 and 3 have a blank at index 10: the line is cells 0 to 9 and the
      // next starts at 11.
      end = start + available;
      for (; end > start && cells[end].ch != U' '; --end)
        if (cells[end].ch == U'\n') return start;
      if (end == start) {
        for (end = start + available; end < n && cells[end].ch != U' '; ++end)
          if (cells[end].ch == U'\n') return start;
      } else if (cells[end - 1].ch == U' ') {
        return start;
      }
      if (end < n && (end + 1 == n || cells[end + 1].ch == U' ' || cells[end + 1].ch == U'\n')) return start;
    }
    const std::span<const Cell> line = cells.subspan(start, end - start);
    // Looks at the prefix without taking it: if the line is refused, the word-by-word pass must
    // still find the first prefix unused.
    const std::u32string prefix = NextPrefix();
    if (prefix.size() + line.size() > MaxLineColumns()) return start;  // cut, with a warning, the long way
    const std::optional<std::string_view> written = PutStyledLine(prefix, line, BlankRuns::kRefuse);
    if (!written) return start;
    for (Container& c : containers_) c.started = true;  // the prefix is taken
    CommitStyled(*written, cells[start].offset);
    start = end < n ? end + 1 : n;
  }
  return n;
}
