/*
 * Turns the UTF-8 bytes of a source document into a SourceDocument in one pass. ParseSource pulls
 * rows from a RowReader, hands those before the line --- to ParseSettingLine and the rest to an
 * Assembler, which sorts them into text lines, sections and picture lines. The settings come first
 * because the Assembler consults them while it reads. Most faults are noted in diags and reading
 * goes on, so one run can report many; the document is returned only if none was noted.
 */
#include "docbuild/source_parser.h"


#include "platform/utf8.h"
#include "docbuild/line_parser.h"
#include "docbuild/settings_parser.h"
#include "docbuild/source_row.h"

namespace {

// Gives the file's rows of characters one at a time, split at LF (a CR
// before the LF goes too), so that only one row is held at once. A row that
// is not valid UTF-8 is reported and marked.
class RowReader {
 public:
  RowReader(std::string_view utf8, Diagnostics& diags) : rest_(utf8), diags_(diags) {
    // Left in place, the mark would become the first character of row 1 and spoil any comparison
    // with that row's start.
    if (rest_.starts_with("\xEF\xBB\xBF")) rest_.remove_prefix(3);  // a byte order mark
  }

  // The next row, or false at the end of the file.
  bool Next(SourceRow& row) {
    if (rest_.empty()) return false;
    std::size_t lf = rest_.find('\n');
    std::string_view line = rest_.substr(0, lf);
    // Without an LF the last row takes all that is left. "a\nb\n" gives two rows and no empty
    // third, because rest_ is empty after the second LF.
    rest_.remove_prefix(lf == std::string_view::npos ? rest_.size() : lf + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    row.line = ++lineNo_;
    row.chars.clear();
    row.valid = true;
    while (!line.empty()) {
      Utf8Char c = DecodeUtf8(line);
      // Zero bytes means nothing could be decoded; going on would loop forever on the same byte.
      // After three good characters the fault is reported at column 4, since columns count
      // characters and not bytes.
      if (c.bytes == 0) {
        diags_.Error({lineNo_, static_cast<std::uint32_t>(row.chars.size() + 1)}, "the text is not valid UTF-8 here");
        row.valid = false;
        break;
      }
      row.chars.push_back(c.code);
      line.remove_prefix(c.bytes);
    }
    return true;
  }

  // The number of the last row given.
  std::uint32_t LastLine() const { return lineNo_; }

 private:
  std::string_view rest_;  // the bytes not yet split
  Diagnostics& diags_;     // where faults go
  std::uint32_t lineNo_ = 0;  // rows given so far
};

// Assembles the document line by line after the settings.
struct Assembler {
  SourceDocument& doc;               // what is being built
  Diagnostics& diags;                // refusals
  bool inPicture = false;            // @picture was seen
  SourcePosition pictureAt;          // where
  bool sectionPending = false;       // an @section waits for its first line
  SourceSection pending;             // that section
  bool tooManyLines = false;         // reported once

  Assembler(SourceDocument& d, Diagnostics& g) : doc(d), diags(g) {}

  // Puts a line into the list that inPicture selects. The first text line after an @section also
  // completes that section, which enters doc.sections only here.
  void AddLine(SourceLine line) {
    // Text and picture lines share one limit, and the new line is counted in, so line number
    // kMaxLines is still stored and the next one is refused.
    std::size_t total = doc.textLines.size() + doc.pictureLines.size() + 1;
    if (total > kMaxLines) {
      if (!tooManyLines) diags.Error(line.where, "the document has more than 16800 lines");
      tooManyLines = true;
      return;
    }
    if (inPicture) {
      doc.pictureLines.push_back(std::move(line));
      return;
    }
    doc.textLines.push_back(std::move(line));
    if (sectionPending) {
      // Taken after the push, the size is the 1-based number of the line just added: a section
      // before the first text line gets 1.
      pending.firstLine = static_cast<std::uint16_t>(doc.textLines.size());
      doc.sections.push_back(pending);
      sectionPending = false;
    }
  }

  void Section(const SourceRow& row) {
    const SourcePosition at{row.line, 1};
    if (inPicture) {
      diags.Error(at, "@section after @picture: sections belong to the text lines");
      return Refused(row);
    }
    // Reported now because pending is overwritten below; the empty section never reaches
    // doc.sections.
    if (sectionPending) diags.Error(pending.where, "this section is empty: no line before the next @section");
    std::u32string_view rest = std::u32string_view(row.chars).substr(8);
    if (!rest.empty() && rest[0] != ' ') {
      diags.Error(at, "unknown directive; write @section <name>");
      return Refused(row);
    }
    std::u32string_view name = TrimBlanks(rest);
    // Column 9 follows the eight characters of @section. In "@section  Intro", with two blanks,
    // the loop stops at 11, the column of the I.
    std::uint32_t column = 9;
    while (column - 9 < rest.size() && rest[column - 9] == ' ') ++column;
    pending = SourceSection{};
    pending.where = at;
    if (name.size() > 40) {
      // Points at the 41st character, the first one too many. The section stays pending without a
      // name, so the next line still opens it.
      diags.Error({row.line, column + 40}, "a section name has at most 40 characters, this one " +
                                               std::to_string(name.size()));
    } else if (std::optional<std::string> bytes = PlainCp437(name, {row.line, column}, diags)) {
      pending.name.Assign(*bytes);
    }
    if (name.empty() && doc.settings.menu) diags.Error(at, "with menu: yes every section needs a name for its entry");
    sectionPending = true;
  }

  void Run(const SourceRow& row) {
    std::u32string_view rest = std::u32string_view(row.chars).substr(4);
    std::size_t lead = 0;
    while (lead < rest.size() && rest[lead] == ' ') ++lead;
    rest.remove_prefix(lead);
    bool coloured = StartsWith(rest, "coloured") && (rest.size() == 8 || rest[8] == ' ');
    bool plain = StartsWith(rest, "plain") && (rest.size() == 5 || rest[5] == ' ');
    // A lead of 0 catches both a bare "@run" and "@runplain", where no blank parts the directive
    // from the kind.
    if (lead == 0 || (!coloured && !plain)) {
      diags.Error({row.line, 1}, "write @run plain <items> or @run coloured <items>");
      return Refused(row);
    }
    std::size_t kindLength = coloured ? 8 : 5;
    // The column just after the kind word, where the items' substring begins. For "@run plain A"
    // it is 5 + 1 + 5 = 11, the blank before A.
    SourcePosition first{row.line, static_cast<std::uint32_t>(5 + lead + kindLength)};
    std::optional<std::vector<RunItem>> items =
        ParseRunItems(rest.substr(kindLength), first, coloured, doc.settings, diags);
    SourceLine line;
    line.where = {row.line, 1};
    line.isRun = true;
    line.runsColoured = coloured;
    if (items) line.runs = std::move(*items);  // a refused line still counts, as in Text
    AddLine(std::move(line));
  }

  void Picture(const SourceRow& row) {
    const SourcePosition at{row.line, 1};
    if (row.chars.size() > 8) {
      diags.Error(at, "unknown directive; @picture stands alone on its line");
      return Refused(row);
    }
    if (inPicture) {
      diags.Error(at, "a second @picture");
      return Refused(row);
    }
    // No return here: the switch to picture lines still happens, so the rows that follow are not
    // taken for text lines.
    if (!doc.settings.menuPicture) diags.Error(at, "@picture needs the setting menu-picture: yes");
    if (sectionPending) diags.Error(pending.where, "this section is empty: no line before @picture");
    // Keeps Finish from reporting the same empty section again.
    sectionPending = false;
    inPicture = true;
    pictureAt = at;
  }

  // Row passes skip 1 for "@@", which drops the first @. "@@home" is read as "@home" starting at
  // column 2, so columns in messages still match the source.
  void Text(const SourceRow& row, std::size_t skip) {
    std::optional<std::string> text = ParseTextLine(std::u32string_view(row.chars).substr(skip),
                                                    {row.line, static_cast<std::uint32_t>(skip + 1)}, doc.settings, diags);
    SourceLine line;
    if (text) line.text = std::move(*text);  // a refused line still counts (see Refused)
    line.where = {row.line, 1};
    AddLine(std::move(line));
  }

  // A refused row still stands for a line (a text line, a run line, a
  // directive), so that it raises no second complaint (an empty section,
  // no text or picture lines); nothing is built anyway.
  void Refused(const SourceRow& row) { AddLine(SourceLine{{row.line, 1}, false, false, {}, {}}); }

  void Row(const SourceRow& row) {
    std::u32string_view chars = row.chars;
    // Tested first, because the characters before the fault are only part of the row and could
    // pass for a directive.
    if (!row.valid) return Refused(row);
    if (chars.empty() || chars[0] != '@') return Text(row, 0);
    if (StartsWith(chars, "@@")) return Text(row, 1);
    // These tests match prefixes only, so "@sections" also comes here; each directive's method
    // checks what follows its name.
    if (StartsWith(chars, "@section")) return Section(row);
    if (StartsWith(chars, "@run")) return Run(row);
    if (StartsWith(chars, "@picture")) return Picture(row);
    diags.Error({row.line, 1}, "unknown directive \"" + Printable(chars.substr(0, chars.find(U' '))) +
                                   "\"; write @@ for a line that begins with @");
    Refused(row);
  }

  // Makes the checks that need the whole document. It must run once, after the last row and after
  // doc.end is set, as several messages are placed there.
  void Finish() {
    if (sectionPending) diags.Error(pending.where, "this section is empty: no line after it");
    const BuildSettings& s = doc.settings;
    if (doc.textLines.empty()) diags.Error(doc.end, "the document has no text lines");
    // Index kMaxSections is the first section over the limit; it exists because the size is
    // larger.
    if (doc.sections.size() > kMaxSections)
      diags.Error(doc.sections[kMaxSections].where, "a document has at most 140 sections");
    if (s.menu && doc.sections.size() > kMaxMenuEntries)
      diags.Error(doc.sections[kMaxMenuEntries].where, "a menu has at most 56 entries, one per section");
    if (s.menu && doc.sections.empty()) diags.Error(doc.end, "menu: yes, but the document has no @section");
    if (s.menuPicture && !inPicture) diags.Error(doc.end, "menu-picture: yes, but there is no @picture");
    if (inPicture && doc.pictureLines.empty()) diags.Error(pictureAt, "no picture lines follow @picture");
    if (doc.pictureLines.size() > 255) diags.Error(pictureAt, "at most 255 picture lines");
  }
};

// Must match exactly: "--- " with a blank after it does not end the settings.
bool IsSettingsEnd(const SourceRow& row) { return Equals(row.chars, "---"); }

}  // namespace

std::optional<SourceDocument> ParseSource(std::string_view utf8, Diagnostics& diags) {
  RowReader rows(utf8, diags);
  SourceRow row;
  SourceDocument doc;
  SettingsSeen seen;
  bool ended = false;
  while (rows.Next(row)) {
    if (IsSettingsEnd(row)) {
      ended = true;
      break;
    }
    std::u32string_view chars = row.chars;
    // The blank test comes before chars[0], which an empty row does not have. A # marks a comment
    // only in column 1.
    if (!row.valid || TrimBlanks(chars).empty() || chars[0] == '#') continue;
    ParseSettingLine(row, doc.settings, seen, diags);
  }
  Assembler assembler(doc, diags);
  while (ended && rows.Next(row)) assembler.Row(row);
  doc.end = {rows.LastLine() + 1, 1};
  // Without the end line every row was read as a setting, so Finish would only add complaints
  // about missing text.
  if (!ended) {
    diags.Error(doc.end, "no line --- ends the settings");
    return std::nullopt;
  }
  assembler.Finish();
  if (diags.Any()) return std::nullopt;
  return doc;
}
