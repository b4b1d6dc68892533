/*
 * Draws a fully read table as box lines in the writer's output, and tells which column of a row an
 * offset in the Markdown belongs to. WriteTable first evens out the rows and trims their cells,
 * then settles the column widths and checks the total before the first line goes out, so a refused
 * table leaves no half-drawn box. Borders and rows work from the same list of widths, which keeps
 * their bars in line. Characters carry their style and Markdown offset through the wrapping.
 */
#include "docbuild/markdown_table.h"

#include <algorithm>
#include <string>

namespace {

constexpr char32_t kRule = U'\u2500';
constexpr char32_t kBar = U'\u2502';

// The box characters of one border: left end, between columns, right end.
struct Border {
  char32_t left, middle, right;
};
constexpr Border kTop{U'\u250C', U'\u252C', U'\u2510'};
// Also the rule between body rows once one of them takes several lines.
constexpr Border kBelowHead{U'\u251C', U'\u253C', U'\u2524'};
constexpr Border kBottom{U'\u2514', U'\u2534', U'\u2518'};

// Wraps styled cells at blanks into lines of at most width characters (a
// longer word stays whole on its own line).
std::vector<Cells> WrapCells(const Cells& cells, std::size_t width) {
  // One line exists from the start, so an empty cell still gives one empty line.
  std::vector<Cells> lines(1);
  std::size_t i = 0;
  while (i < cells.size()) {
    while (i < cells.size() && cells[i].ch == U' ') ++i;
    std::size_t end = i;
    while (end < cells.size() && cells[end].ch != U' ') ++end;
    if (end == i) break;
    Cells& line = lines.back();
    // emplace_back may move the lines and leave the reference dangling, so the code after it asks
    // for lines.back() again. At width 8, words of 3, 4 and 2 characters make two lines: 3 + 1 + 4
    // = 8 fits, 8 + 1 + 2 = 11 does not.
    if (!line.empty() && line.size() + 1 + (end - i) > width) lines.emplace_back();
    // A line that already holds a word means that word ended at a blank, so cells[i - 1] exists
    // and is a blank. Copying it keeps its style and offset, and a run of blanks shrinks to this
    // one.
    if (!lines.back().empty()) lines.back().push_back(cells[i - 1]);
    lines.back().insert(lines.back().end(), cells.begin() + static_cast<std::ptrdiff_t>(i),
                        cells.begin() + static_cast<std::ptrdiff_t>(end));
    i = end;
  }
  return lines;
}

std::size_t LongestWord(const Cells& cells) {
  // Starting at 1 keeps a column of empty cells one character wide.
  std::size_t longest = 1, run = 0;
  for (const Cell& c : cells) {
    run = c.ch == U' ' ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest;
}

// Every row with one cell per column, each cell on one line without blanks
// at its ends, the head's plain text strong.
void NormaliseCells(TableFrame& table, std::size_t columns) {
  for (auto& row : table.rows) {
    // Short rows gain empty cells and long ones lose the surplus; the functions below index row[k]
    // for each column without a check.
    row.resize(columns);
    for (Cells& cell : row) {
      // Breaks turn into blanks before the trimming, so one at the end of a cell goes too, and
      // WrapCells can split at the others.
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
}

std::size_t TotalWidth(const std::vector<std::size_t>& width) {
  // One bar at the left, then for each column its text, a blank on both sides and the bar after
  // it: widths 3 and 5 give 1 + 6 + 8 = 15.
  std::size_t sum = 1;
  for (std::size_t w : width) sum += w + 3;
  return sum;
}

// The columns' widths: each as wide as its widest cell, then the widest
// narrowed one column at a time, down to its longest word, until the table
// fits.
std::vector<std::size_t> ColumnWidths(const TableFrame& table, std::size_t columns, std::size_t fit) {
  std::vector<std::size_t> width(columns, 1), narrowest(columns, 1);
  for (const auto& row : table.rows) {
    for (std::size_t k = 0; k < columns; ++k) {
      width[k] = std::max(width[k], row[k].size());
      narrowest[k] = std::max(narrowest[k], LongestWord(row[k]));
    }
  }
  while (TotalWidth(width) > fit) {
    std::size_t widest = columns;
    // Among equally wide columns the leftmost gives way first. Widths 10 and 6 with longest words
    // of 4 and a fit of 16 end as 4 and 5, since 1 + 7 + 8 = 16.
    for (std::size_t k = 0; k < columns; ++k)
      if (width[k] > narrowest[k] && (widest == columns || width[k] > width[widest])) widest = k;
    // No column can shrink further without splitting a word: the widths go back wider than fit,
    // and WriteTable decides whether a line can still hold them.
    if (widest == columns) break;
    --width[widest];
  }
  return width;
}

void WriteBorder(const std::vector<std::size_t>& width, Border b, std::uint32_t offset, MarkdownWriter& writer,
                 const MarkdownPositions& positions) {
  std::u32string line = writer.TakePrefix();
  line.push_back(b.left);
  for (std::size_t k = 0; k < width.size(); ++k) {
    line.append(width[k] + 2, kRule);
    line.push_back(k + 1 < width.size() ? b.middle : b.right);
  }
  writer.EmitLine(line, {positions.PositionOf(offset), false, 0});
}

// The lines a row takes: as many as its tallest cell wrapped.
std::size_t RowHeight(const std::vector<Cells>& row, const std::vector<std::size_t>& width) {
  std::size_t height = 1;
  for (std::size_t k = 0; k < width.size(); ++k) height = std::max(height, WrapCells(row[k], width[k]).size());
  return height;
}

// One row: its cells wrapped to their columns, as many lines as its
// tallest cell needs.
void WriteRow(const std::vector<Cells>& row, const std::vector<std::size_t>& width, const std::vector<MD_ALIGN>& align,
              std::uint32_t tableOffset, MarkdownWriter& writer) {
  const std::size_t columns = width.size();
  std::vector<std::vector<Cells>> wrapped;
  std::size_t height = 1;
  std::uint32_t offset = tableOffset;
  for (std::size_t k = 0; k < columns; ++k) {
    wrapped.push_back(WrapCells(row[k], width[k]));
    height = std::max(height, wrapped.back().size());
    // Lines of this row, padding included, point at the first character of its first cell, or at
    // the table's start when that cell is empty.
    if (k == 0 && !row[0].empty()) offset = row[0][0].offset;
  }
  for (std::size_t h = 0; h < height; ++h) {
    Cells line;
    auto plain = [&](char32_t c) { line.push_back({c, kPlain, false, offset}); };
    plain(kBar);
    for (std::size_t k = 0; k < columns; ++k) {
      const Cells empty;
      const Cells& cell = h < wrapped[k].size() ? wrapped[k][h] : empty;
      const std::size_t extra = width[k] > cell.size() ? width[k] - cell.size() : 0;
      // Centred text with an odd remainder leans left: 3 spare columns put 1 before it and 2
      // after.
      const std::size_t before = align[k] == MD_ALIGN_RIGHT ? extra : align[k] == MD_ALIGN_CENTER ? extra / 2 : 0;
      plain(U' ');
      for (std::size_t n = 0; n < before; ++n) plain(U' ');
      line.insert(line.end(), cell.begin(), cell.end());
      for (std::size_t n = 0; n < extra - before; ++n) plain(U' ');
      plain(U' ');
      plain(kBar);
    }
    // Blank runs are kept, for collapsing the padding would pull the bars out of line.
    writer.EmitStyled(writer.TakePrefix(), line, offset, true);
  }
}

}  // namespace

std::size_t CellColumnAt(std::string_view markdown, std::uint32_t lineStart, std::uint32_t offset) {
  std::size_t at = lineStart;
  while (at < offset && (markdown[at] == ' ' || markdown[at] == '\t')) ++at;
  if (at < offset && markdown[at] == '|') ++at;
  std::size_t column = 0;
  for (; at < offset && at < markdown.size(); ++at) {
    if (markdown[at] == '\\') {
      // Steps over the escaped character as well, so a doubled backslash counts as a pair and a
      // pipe after it still separates cells.
      ++at;
    } else if (markdown[at] == '|') {
      ++column;
    }
  }
  return column;
}

void WriteTable(TableFrame table, MarkdownWriter& writer, MarkdownNotes& notes) {
  const std::size_t columns = table.align.size();
  if (columns == 0 || table.rows.empty()) return;
  NormaliseCells(table, columns);
  const std::size_t used = writer.UsedColumns();
  const std::vector<std::size_t> width = ColumnWidths(table, columns, writer.Available());
  // A table wider than the wrap width is still drawn as long as it stays within 255 columns.
  if (used + TotalWidth(width) > 255) {
    notes.Refuse(table.offset, "this table is " + std::to_string(used + TotalWidth(width)) +
                                   " columns wide with its margin, even with its cells wrapped; a line shows at most 255");
    return;
  }
  writer.StartBlock();
  // Body rows of several lines would run together: a rule between them.
  bool ruled = false;
  // Head rows are left out: a tall head has its own rule below it and does not call for rules in
  // the body.
  for (std::size_t r = table.headRows; r < table.rows.size(); ++r) ruled = ruled || RowHeight(table.rows[r], width) > 1;
  WriteBorder(width, kTop, table.offset, writer, notes.positions);
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    WriteRow(table.rows[r], width, table.align, table.offset, writer);
    const bool lastRow = r + 1 == table.rows.size();
    if (!lastRow && (r + 1 == table.headRows || (ruled && r >= table.headRows)))
      WriteBorder(width, kBelowHead, table.offset, writer, notes.positions);
  }
  WriteBorder(width, kBottom, table.offset, writer, notes.positions);
  writer.EndBlock();
}
