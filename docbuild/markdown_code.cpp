#include "docbuild/markdown_code.h"

#include <optional>
#include <string>
#include <string_view>

#include "platform/utf8.h"

namespace {

// The columns of indentation that make a line part of the code block: the
// opening fence's own indentation, four for an indented block, none for
// HTML.
std::size_t BlockIndent(const VerbatimBlock& block, const MarkdownPositions& positions) {
  if (block.html) return 0;
  if (!block.fenced) return 4;
  const std::uint32_t firstLine = positions.PositionOf(block.start).line;
  if (firstLine < 2) return 0;
  const std::string_view md = positions.Text();
  std::size_t at = positions.LineStart(firstLine - 1), n = 0;
  while (at + n < md.size() && md[at + n] == ' ') ++n;
  return n;
}

// A code line of the file itself, its block indentation taken off as
// Markdown counts it (tabs to stops of 4); empty when md4c's own text must
// stand (inside a quote or list, or a line with no byte of the file).
struct RawLine {
  std::string_view bytes;  // the line's text
  std::uint32_t offset;    // the file offset of its first byte
};
std::optional<RawLine> RawCodeLine(std::optional<std::uint32_t> fileOffset, std::size_t indent,
                                   const MarkdownWriter& writer, const MarkdownPositions& positions) {
  if (writer.InContainer() || !fileOffset) return std::nullopt;
  const std::string_view md = positions.Text();
  const std::uint32_t line = positions.PositionOf(*fileOffset).line;
  std::size_t at = positions.LineStart(line);
  std::size_t end = md.find('\n', at);
  if (end == std::string_view::npos) end = md.size();
  std::size_t column = 0;
  while (at < end && column < indent && (md[at] == ' ' || md[at] == '\t')) {
    column = md[at] == ' ' ? column + 1 : (column / 4 + 1) * 4;
    ++at;
  }
  std::string_view raw = md.substr(at, end - at);
  if (raw.ends_with('\r')) raw.remove_suffix(1);
  return RawLine{raw, static_cast<std::uint32_t>(at)};
}

}  // namespace

void HideComments(VerbatimBlock& block) {
  std::vector<VerbatimByte> kept, line;
  bool inComment = false;
  bool cut = false;      // the line being read lost bytes to a comment
  bool content = false;  // and kept something other than blanks
  auto bytesAt = [&](std::size_t i, std::string_view s) {
    if (i + s.size() > block.bytes.size()) return false;
    for (std::size_t k = 0; k < s.size(); ++k)
      if (block.bytes[i + k].byte != static_cast<unsigned char>(s[k])) return false;
    return true;
  };
  for (std::size_t i = 0; i < block.bytes.size(); ++i) {
    const VerbatimByte& b = block.bytes[i];
    if (b.byte == '\n') {
      if (!cut || content) {
        kept.insert(kept.end(), line.begin(), line.end());
        kept.push_back(b);
      }
      line.clear();
      cut = inComment;
      content = false;
      continue;
    }
    if (!inComment && bytesAt(i, "<!--")) {
      inComment = cut = true;
      i += 3;
      continue;
    }
    if (inComment) {
      if (bytesAt(i, "-->")) {
        inComment = false;
        i += 2;
      }
      continue;
    }
    if (b.byte != ' ' && b.byte != '\t') content = true;
    line.push_back(b);
  }
  if (!cut || content) kept.insert(kept.end(), line.begin(), line.end());
  if (kept.size() != block.bytes.size()) block.edited = true;
  block.bytes = std::move(kept);
  if (block.bytes.empty()) block.seen = false;
}

void WriteVerbatimBlock(const VerbatimBlock& block, std::size_t indent, MarkdownWriter& writer,
                        MarkdownNotes& notes, CharacterMap& chars) {
  if (!block.seen) return;
  const MarkdownPositions& positions = notes.positions;
  writer.StartBlock();
  const std::size_t blockIndent = BlockIndent(block, positions);
  std::string bytes;
  std::vector<std::uint32_t> offsets;       // of each byte in bytes
  std::optional<std::uint32_t> fileOffset;  // a byte of this line that is the file's own
  std::uint32_t lineOffset = block.start;
  std::u32string line;  // the line made: prefix, indentation and text (one room for all lines)
  auto emit = [&]() {
    line = writer.TakePrefix();
    line.append(indent, U' ');
    const std::size_t prefixSize = line.size();
    const std::optional<RawLine> raw =
        block.edited ? std::nullopt : RawCodeLine(fileOffset, blockIndent, writer, positions);
    const std::string_view text = raw ? raw->bytes : std::string_view(bytes);
    const std::size_t enough = writer.MaxLineColumns() + 1;  // past it the line is cut anyway
    for (std::size_t at = 0; at < text.size() && line.size() - prefixSize <= enough;) {
      const Utf8Char u = DecodeUtf8(text.substr(at));
      const char32_t c = u.bytes == 0 ? U'\uFFFD' : u.code;
      const std::uint32_t offset = raw ? raw->offset + static_cast<std::uint32_t>(at) : offsets[at];
      at += u.bytes == 0 ? 1 : u.bytes;
      if (c == U'\t') {
        line.append(8 - (line.size() - prefixSize) % 8, U' ');
      } else {
        line.append(chars.Translate(c, offset));
      }
    }
    const MarkdownOrigin origin{positions.PositionOf(fileOffset.value_or(lineOffset)), true,
                                static_cast<std::uint32_t>(prefixSize)};
    while (!line.empty() && line.back() == U' ') line.pop_back();
    writer.CutToFit(line, fileOffset.value_or(lineOffset), block.html ? "this HTML line" : "this code line");
    writer.EmitLine(line, origin);
    bytes.clear();
    offsets.clear();
    fileOffset.reset();
  };
  for (std::size_t i = 0; i < block.bytes.size(); ++i) {
    const VerbatimByte& b = block.bytes[i];
    if (b.byte == '\n') {
      emit();
      if (i + 1 < block.bytes.size()) lineOffset = block.bytes[i + 1].offset;
      continue;
    }
    if (b.fromFile && !fileOffset) fileOffset = b.offset;
    bytes.push_back(static_cast<char>(b.byte));
    offsets.push_back(b.offset);
  }
  if (!bytes.empty()) emit();
  writer.EndBlock();
}
