#pragma once
// The lines of the builder's own source that a Markdown file becomes: each
// with its Markdown origin, the prefixes of the quotes and list items it
// stands in, one empty line between blocks, and text escaped so that the
// builder reads it back as the same characters.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docbuild/markdown_cells.h"
#include "docstore/document_header.h"
#include "docbuild/markdown_notes.h"
#include "docbuild/markdown_positions.h"
#include "docbuild/markdown_source.h"
#include "docbuild/markdown_styled.h"

// A block that puts something in front of each of its lines: a quote's bar,
// a list item's marker and then its hanging indent.
struct Container {
  std::u32string first;  // in front of the first line of the container
  std::u32string rest;   // in front of every later line
  bool started = false;  // its first line has been written
};

// One line of the generated source.
struct MarkdownLine {
  std::uint32_t begin = 0;  // its text in the writer's buffer, in the builder's format:
  std::uint32_t end = 0;    // [begin, end), without the line end
  MarkdownOrigin origin;    // where it came from
  std::size_t heading = 0;  // an @section line: 1 + its index among the headings that may make sections
};

class MarkdownWriter {
 public:
  MarkdownWriter(MarkdownNotes& notes, std::size_t wrapWidth, std::size_t leftMargin)
      : notes_(notes), positions_(notes.positions), wrapWidth_(wrapWidth), leftMargin_(leftMargin) {
    // About the file's size and lines: no copies while the buffers grow.
    text_.reserve(std::min(positions_.Text().size() + positions_.Text().size() / 4 + 256, kMaxLines * 256));
    lines_.reserve(std::min<std::size_t>(positions_.LineCount() + 16, kMaxLines + 1));
  }

  void PushContainer(Container c) { containers_.push_back(std::move(c)); }
  void PopContainer() {
    if (!containers_.empty()) containers_.pop_back();
  }
  bool InContainer() const { return !containers_.empty(); }

  // Before the first line of a block: the empty line that separates it from
  // the one before, when one is due.
  void StartBlock();
  // After a block's last line: the next block is separated from it.
  void EndBlock() { blankPending_ = true; }
  // Between the items of a tight list: no empty line.
  void KeepTogether() { blankPending_ = false; }

  // The prefix of the next line (the containers' first forms once, then
  // their rest), and its width before it is taken.
  std::u32string TakePrefix();
  std::size_t PrefixWidth() const;
  // The columns the margin and the prefixes take, and those text may fill
  // after them.
  std::size_t UsedColumns() const { return leftMargin_ + PrefixWidth(); }
  std::size_t Available() const;
  // The most columns a line may take after the left margin; a longer one is
  // cut to end in the cut mark, with a warning at its place.
  std::size_t MaxLineColumns() const { return kMaxLineColumns > leftMargin_ ? kMaxLineColumns - leftMargin_ : 1; }
  void CutToFit(std::u32string& line, std::uint32_t offset, std::string_view what);

  // One line of styled text with its prefix; a run of blanks is written as
  // one unless keepBlankRuns.
  void EmitStyled(const std::u32string& prefix, std::span<const Cell> cells, std::uint32_t offset,
                  bool keepBlankRuns = false);
  // Cells wrapped at blanks to the width left after margin and prefixes.
  void EmitWrapped(std::span<const Cell> cells);
  // The marker of a list item that has nothing in it, when its first line
  // is still to come; offset is where its origin is.
  void EmitEmptyItem(std::uint32_t offset);
  // A rule of ─ across the width.
  void EmitRule(std::uint32_t offset);
  // A text line of characters copied as they are (markers escaped); one
  // that would read as a directive or a line prefix is kept as text.
  void EmitLine(std::u32string_view chars, MarkdownOrigin origin);
  // A line as it stands (a program line).
  void EmitDirective(std::string text, SourcePosition where);
  // The place of a section: heading is its index among the headings that
  // may make sections; whether it does is decided once all are known.
  void EmitSection(std::size_t heading, SourcePosition where);

  // Characters in the builder's form, copied as they are: markers escaped.
  static std::string EncodeVerbatim(std::u32string_view chars);

  const std::vector<MarkdownLine>& Lines() const { return lines_; }
  std::size_t TextSize() const { return text_.size(); }
  std::string_view TextOf(const MarkdownLine& line) const {
    return std::string_view(text_).substr(line.begin, line.end - line.begin);
  }
  // More lines were written than a document holds (refused once): the rest
  // of the file need not be read.
  bool Full() const { return textLines_ > kMaxLines; }
  // Refuses at where and writes no more: the document cannot hold the file.
  void Stop(SourcePosition where, std::string message);
  bool TildeUsed() const { return tildeUsed_; }

 private:
  static constexpr std::size_t kMaxLineColumns = 255;  // what the viewer shows of a line
  MarkdownNotes& notes_;
  const MarkdownPositions& positions_;
  std::size_t wrapWidth_;                // columns text is wrapped to
  std::size_t leftMargin_;               // the left-margin setting
  std::vector<Container> containers_;    // quotes and list items, outermost first
  std::string text_;                     // the lines' text, one after the other
  std::vector<MarkdownLine> lines_;      // text lines and directives
  std::string scratch_;                  // room a styled line is written into first
  // Counts one more document line; false (refused once) past the limit.
  bool Admit(SourcePosition where);
  // The line written into text_ from begin on is complete: kept as text.
  void FinishLine(std::size_t begin, MarkdownOrigin origin);
  // The prefix TakePrefix would give, not taken.
  std::u32string NextPrefix() const;
  // Wraps the cells (their first and last not blank) as EmitWrapped does,
  // for as long as their blanks stand alone, without counting columns word
  // by word; gives the cell the rest of them start at.
  std::size_t EmitWrappedSingleBlanks(std::span<const Cell> cells);
  // A styled line with its prefix, in scratch_; none when the runs are
  // refused.
  std::optional<std::string_view> PutStyledLine(const std::u32string& prefix, std::span<const Cell> cells,
                                                BlankRuns runs);
  // The line is the next text line, its origin at offset.
  void CommitStyled(std::string_view line, std::uint32_t offset);
  static void AppendEscaped(std::string& out, char32_t c);

  std::size_t textLines_ = 0;            // document lines written (sections are none)
  bool blankPending_ = false;            // an empty line goes before the next block
  bool tildeUsed_ = false;               // a written line holds ~, the default page-break mark
  SourcePosition lastPosition_{1, 1};    // origin of the last line written
};
