#include "docbuild/markdown_writer.h"

#include <algorithm>

#include "platform/utf8.h"

namespace {

constexpr char32_t kRule = U'\u2500';
constexpr char32_t kCutMark = U'\u00BB';  // », as the viewer marks a line that goes on past the screen

void AppendEscaped(std::string& out, char32_t c) {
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

// A blank between two words of one emphasis keeps it (no codes around it);
// a blank where the emphasis changes is plain.
Style BlankStyle(std::span<const Cell> cells, std::size_t i) {
  std::size_t before = i, after = i;
  while (before > 0 && cells[before - 1].ch == U' ') --before;
  while (after < cells.size() && cells[after].ch == U' ') ++after;
  if (before == 0 || after == cells.size()) return kPlain;
  return cells[before - 1].style == cells[after].style ? cells[after].style : kPlain;
}

}  // namespace

void MarkdownWriter::PushText(MarkdownLine line) {
  if (Full()) return;
  if (++textLines_ > kMaxLines) {
    notes_.RefuseAt(line.origin.where, "the Markdown up to here makes more than 16800 lines; a document holds at most 16800");
    return;
  }
  lines_.push_back(std::move(line));
}

void MarkdownWriter::Stop(SourcePosition where, std::string message) {
  if (Full()) return;
  notes_.RefuseAt(where, std::move(message));
  textLines_ = kMaxLines + 1;
}

std::string MarkdownWriter::EncodeVerbatim(std::u32string_view chars) {
  std::string out;
  for (char32_t c : chars) AppendEscaped(out, c);
  return out;
}

void MarkdownWriter::StartBlock() {
  if (blankPending_ && !lines_.empty()) {
    std::u32string prefix;
    for (const Container& c : containers_) prefix += c.rest;
    while (!prefix.empty() && prefix.back() == U' ') prefix.pop_back();
    PushText({EncodeVerbatim(prefix), {lastPosition_, false, 0}});
  }
  blankPending_ = false;
}

std::u32string MarkdownWriter::TakePrefix() {
  std::u32string prefix;
  for (Container& c : containers_) {
    prefix += c.started ? c.rest : c.first;
    c.started = true;
  }
  return prefix;
}

std::size_t MarkdownWriter::PrefixWidth() const {
  std::size_t w = 0;
  for (const Container& c : containers_) w += c.started ? c.rest.size() : c.first.size();
  return w;
}

std::size_t MarkdownWriter::Available() const {
  const std::size_t used = UsedColumns();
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
  Cells cut;
  if (prefix.size() + cells.size() > MaxLineColumns()) {
    // A word too long for any line (a long address): cut where the line ends.
    const std::size_t keep = MaxLineColumns() > prefix.size() + 1 ? MaxLineColumns() - prefix.size() - 1 : 0;
    notes_.Warn(cells.empty() ? offset : cells.front().offset,
                "this line is " + std::to_string(prefix.size() + cells.size() + leftMargin_) +
                    " columns wide with its margin; a line shows at most 255: cut to end in \u00BB");
    cut.assign(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(std::min(keep, cells.size())));
    cut.push_back({kCutMark, kPlain, offset});
    cells = cut;
  }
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
    // A code span keeps its blanks as they are.
    if (c.ch == U' ' && i > 0 && cells[i - 1].ch == U' ' && !keepBlankRuns &&
        !(c.style == kCode && cells[i - 1].style == kCode))
      continue;
    markers(c.ch == U' ' ? BlankStyle(cells, i) : c.style);
    AppendEscaped(out, c.ch);
  }
  markers(kPlain);
  EmitLine(std::move(out), {positions_.PositionOf(offset), false, 0});
}

void MarkdownWriter::EmitLine(std::string text, MarkdownOrigin origin) {
  // "@" starts a directive, "-C-" a screen-only line and "[X" a program
  // line: a text line that merely begins so gets a no-op marker in front.
  std::string_view guard;
  if (text.starts_with('@')) {
    guard = "@";
  } else if (text.starts_with("-C-") || text.starts_with("[X")) {
    guard = "{/1}";
  }
  if (!guard.empty()) {
    std::string guarded;
    guarded.reserve(guard.size() + text.size());
    guarded.append(guard).append(text);
    text = std::move(guarded);
  }
  if (text.find('~') != std::string::npos) tildeUsed_ = true;
  lastPosition_ = origin.where;
  PushText({std::move(text), origin});
}

void MarkdownWriter::EmitDirective(std::string text, SourcePosition where) {
  lastPosition_ = where;
  PushText({std::move(text), {where, false, 0}});
}

void MarkdownWriter::EmitSection(std::size_t heading, SourcePosition where) {
  lastPosition_ = where;
  lines_.push_back({{}, {where, false, 0}, heading + 1});
}

void MarkdownWriter::EmitEmptyItem(SourcePosition where) {
  if (containers_.empty() || containers_.back().started) return;
  StartBlock();
  std::u32string prefix = TakePrefix();
  while (!prefix.empty() && prefix.back() == U' ') prefix.pop_back();
  EmitLine(EncodeVerbatim(prefix), {where, false, 0});
  blankPending_ = true;
}

void MarkdownWriter::EmitRule(std::uint32_t offset) {
  const std::size_t width = Available();
  std::u32string line = TakePrefix() + std::u32string(width, kRule);
  EmitLine(EncodeVerbatim(line), {positions_.PositionOf(offset), false, 0});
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
  std::size_t i = 0;
  while (i < cells.size()) {
    while (i < cells.size() && isBlank(i)) ++i;
    const std::size_t used = UsedColumns();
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
