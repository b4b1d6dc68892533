#include "docbuild/line_parser.h"

#include "platform/cp437.h"
#include "docbuild/line_encoder.h"
#include "docstore/line_decoder.h"
#include "docstore/line_prefix.h"

namespace {

constexpr std::size_t kMaxColumns = 255;

// A marker in braces and the bytes it stands for; an empty text means the
// document's hidden character.
struct Marker {
  std::string_view name;  // between the braces
  std::string_view bytes; // what it gives
};

constexpr Marker kMarkers[] = {
    {"1", "\x06"}, {"2", "\x10"}, {"3", "\x03"}, {"/1", "\x05"}, {"/2", "\x11"},
    {"/3", "\x04"}, {"tab", "\t"}, {"ff", "\x0C"}, {"break", ""},
};

// A CP437 byte that a plain character may not give: it would act as a code.
const char* CodeMeaning(std::uint8_t b, std::uint8_t hidden) {
  // The hidden character comes last, so a byte that is both a form feed and the page-break mark is
  // called a form feed here; ParseTextLine compares the byte itself to add the {break} advice.
  if (IsEmphasisCode(b)) return "an emphasis code";
  if (b == kTab) return "TAB";
  if (b == kCR) return "CR, the end of a line";
  if (b == kFormFeed) return "a form feed";
  if (b == hidden) return "this document's page-break mark";
  return nullptr;
}

std::string HexByte(std::uint8_t b) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[b >> 4], kDigits[b & 15]};
}

// Checks the text's characters and screen columns. columnOf[i] is the
// source column of text[i].
bool CheckLimits(const std::string& text, const std::vector<std::uint32_t>& columnOf, std::uint32_t line,
                 const BuildSettings& settings, Diagnostics& diags) {
  std::size_t chars = 0;
  std::size_t columns = settings.leftMargin;
  const std::size_t prefix = HiddenPrefixLength(text);
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint8_t b = static_cast<std::uint8_t>(text[i]);
    std::size_t width = b == kTab ? kTabWidth : 1;
    chars += width;
    if (chars > kMaxLineText) {
      diags.Error({line, columnOf[i]}, "the line is longer than 255 characters");
      return false;
    }
    if (i >= prefix && !IsEmphasisCode(b) && b != settings.hiddenChar) columns += width;
    if (columns > kMaxColumns) {
      diags.Error({line, columnOf[i]}, "the line takes more than 255 columns on screen (left margin " +
                                           std::to_string(settings.leftMargin) + " included)");
      return false;
    }
  }
  return true;
}

// A program tag the viewer can run: a ":" before the tag's "]", a program
// name right after it, and parameters that fit the viewer's field. Gives the
// fault in words and the index in text it points at; empty when sound.
struct TagFault {
  std::size_t at;       // index into the line's text
  std::string message;  // what is wrong
};

std::optional<TagFault> CheckProgramTag(const std::string& text) {
  constexpr std::size_t kMaxParameters = 80;
  const std::size_t close = text.find(kProgramTagEnd, kProgramTagStart.size());
  const std::size_t colon = text.find(':', kProgramTagStart.size());
  if (colon == std::string::npos || colon > close)
    return TagFault{close, "the program tag has no : before its ]; write [X:PROGRAM parameters]"};
  const std::string program = text.substr(colon + 1, close - colon - 1);
  if (program.empty() || program[0] == ' ')
    return TagFault{colon, "the program tag names no program right after its :"};
  std::size_t blank = program.find(' ');
  std::size_t first = blank == std::string::npos ? program.size() : program.find_first_not_of(' ', blank);
  if (first == std::string::npos) first = program.size();
  if (program.size() - first > kMaxParameters)
    return TagFault{colon + 1 + first, "the program's parameters have " + std::to_string(program.size() - first) +
                                           " characters, over 80"};
  return std::nullopt;
}

// The line's bytes as they are read, each with the source column it came from.
struct LineBytes {
  std::string text;                    // CP437 bytes so far
  std::vector<std::uint32_t> columnOf;  // the source column of each byte of text
  bool ok = true;                      // no fault yet; a fault that lets the reading go on clears it

  void Put(std::string_view bytes, std::uint32_t column) {
    text.append(bytes);
    columnOf.insert(columnOf.end(), bytes.size(), column);
  }
  void PutByte(std::uint8_t b, std::uint32_t column) { Put(std::string(1, static_cast<char>(b)), column); }
};

// A named marker ({1}, {tab}, {break} and the rest) into line; false when
// name is none of them.
bool PutNamedMarker(std::u32string_view name, SourcePosition at, const BuildSettings& settings, Diagnostics& diags,
                    LineBytes& line) {
  for (const Marker& m : kMarkers) {
    if (!Equals(name, m.name)) continue;
    if (m.bytes.empty()) {
      line.PutByte(settings.hiddenChar, at.column);
    } else if (m.bytes.size() == 1 && static_cast<std::uint8_t>(m.bytes[0]) == settings.hiddenChar) {
      // Only {break} may give the page-break mark (hidden-char: 0C makes {ff} one).
      diags.Error(at, "{" + std::string(m.name) + "} is this document's page-break mark; write {break}");
      line.ok = false;
    } else {
      line.Put(m.bytes, at.column);
    }
    return true;
  }
  return false;
}

// A marker {xHH} into line; false when name is not one.
bool PutHexMarker(std::u32string_view name, SourcePosition at, const BuildSettings& settings, Diagnostics& diags,
                  LineBytes& line) {
  if (name.size() != 3 || (name[0] != 'x' && name[0] != 'X')) return false;
  const std::optional<std::uint8_t> b = ReadHexByte(name.substr(1));
  if (!b) return false;
  if (*b == kCR) {
    diags.Error(at, "{x0D} is the end of a line and cannot stand in one");
    line.ok = false;
  } else if (*b == settings.hiddenChar) {
    diags.Error(at, "{x" + HexByte(*b) + "} is this document's page-break mark; write {break}");
    line.ok = false;
  } else {
    line.PutByte(*b, at.column);
  }
  return true;
}

// The marker whose "{" is chars[i], into line. Gives the index of its "}",
// or nothing after a fault that ends the reading of the line.
std::optional<std::size_t> ReadMarker(std::u32string_view chars, std::size_t i, SourcePosition at,
                                      const BuildSettings& settings, Diagnostics& diags, LineBytes& line) {
  const std::size_t close = chars.find(U'}', i + 1);
  if (close == std::u32string_view::npos) {
    diags.Error(at, "a { without its closing }; write {{ for a { of the text");
    return std::nullopt;
  }
  const std::u32string_view name = chars.substr(i + 1, close - i - 1);
  if (!PutNamedMarker(name, at, settings, diags, line) && !PutHexMarker(name, at, settings, diags, line)) {
    diags.Error(at, "unknown marker {" + Printable(name) + "}");
    return std::nullopt;
  }
  return close;
}

// The plain character chars[i], into line as its CP437 byte.
void ReadCharacter(std::u32string_view chars, std::size_t i, SourcePosition at, const BuildSettings& settings,
                   Diagnostics& diags, LineBytes& line) {
  const char32_t c = chars[i];
  const std::optional<std::uint8_t> b = Cp437FromUnicode(c);
  if (!b) {
    diags.Error(at, c < 0x20 || c == 0x7F ? "the control character " + CodePointName(c) +
                                                " cannot stand in the text; write it as {xHH}"
                                          : "the character " + CodePointName(c) + " has no code page 437 form");
    line.ok = false;
    return;
  }
  if (const char* meaning = CodeMeaning(*b, settings.hiddenChar)) {
    diags.Error(at, "the character " + Printable(chars.substr(i, 1)) + " is the byte " + HexByte(*b) + ", " + meaning +
                        (*b == settings.hiddenChar ? "; write {break} for a page break"
                                                   : "; write the marker for it, or {xHH}"));
    line.ok = false;
    return;
  }
  line.PutByte(*b, at.column);
}

// The rules on the line as a whole: its program tag, its first byte, its limits.
bool CheckWholeLine(const LineBytes& line, SourcePosition first, const BuildSettings& settings, Diagnostics& diags) {
  const std::string& text = line.text;
  if (StartsProgramTag(text) && !ProgramTagClosed(text)) {
    diags.Error(first, "the program tag [X... is not closed by a ] in this line");
    return false;
  }
  if (StartsProgramTag(text)) {
    if (std::optional<TagFault> fault = CheckProgramTag(text)) {
      diags.Error({first.line, line.columnOf[fault->at]}, fault->message);
      return false;
    }
  }
  if (!settings.phraseCoding && !text.empty() && (text[0] == 0 || text[0] == 27)) {
    diags.Error(first, "without phrase coding a text line cannot begin with the byte 00 or 1B (it would be read as "
                       "a run line)");
    return false;
  }
  return CheckLimits(text, line.columnOf, first.line, settings, diags);
}

}  // namespace

std::optional<std::string> ParseTextLine(std::u32string_view chars, SourcePosition first,
                                         const BuildSettings& settings, Diagnostics& diags) {
  LineBytes line;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const std::uint32_t column = first.column + static_cast<std::uint32_t>(i);
    const SourcePosition at{first.line, column};
    const char32_t c = chars[i];
    if (c == '\t') {
      line.Put("\t", column);
    } else if (c == '{' && i + 1 < chars.size() && chars[i + 1] == '{') {
      line.Put("{", column);
      ++i;
    } else if (c == '{') {
      const std::optional<std::size_t> close = ReadMarker(chars, i, at, settings, diags, line);
      if (!close) return std::nullopt;
      i = *close;
    } else {
      ReadCharacter(chars, i, at, settings, diags, line);
    }
  }
  if (!line.ok || !CheckWholeLine(line, first, settings, diags)) return std::nullopt;
  return std::move(line.text);
}

// Items are separated by blanks; none at all gives an empty list, not a refusal. In "1E:'#'*10"
// the attribute takes indices 0 to 2, the quoted character 3 to 5, and the count is read from
// index 7 to the next blank.
std::optional<std::vector<RunItem>> ParseRunItems(std::u32string_view chars, SourcePosition first, bool coloured,
                                                  const BuildSettings& settings, Diagnostics& diags) {
  std::vector<RunItem> items;
  std::size_t cells = 0;
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < chars.size() && chars[i] == ' ') ++i;
  };
  skipBlanks();
  while (i < chars.size()) {
    const SourcePosition itemAt{first.line, first.column + static_cast<std::uint32_t>(i)};
    const std::string form = coloured ? "<attr>:<char>*<count>, e.g. 1E:'#'*10" : "<char>*<count>, e.g. '*'*10";
    RunItem item;
    std::size_t j = i;
    if (coloured) {
      // The length test comes first, as it guards both the look at the colon and the two digits.
      std::optional<std::uint8_t> attr =
          j + 3 <= chars.size() && chars[j + 2] == ':' ? ReadHexByte(chars.substr(j, 2)) : std::nullopt;
      if (!attr) {
        diags.Error(itemAt, "a run item is written " + form);
        return std::nullopt;
      }
      item.attr = *attr;
      j += 3;
    }
    const SourcePosition charAt{first.line, first.column + static_cast<std::uint32_t>(j)};
    // Matched by position, so a blank or a quote can itself be the character. No marker or code
    // check applies here.
    if (j + 3 <= chars.size() && chars[j] == '\'' && chars[j + 2] == '\'') {
      std::optional<std::uint8_t> b = Cp437FromUnicode(chars[j + 1]);
      if (!b) {
        diags.Error(charAt, "the character " + CodePointName(chars[j + 1]) + " has no code page 437 form");
        return std::nullopt;
      }
      item.ch = *b;
      j += 3;
    } else if (j + 3 <= chars.size() && (chars[j] == 'x' || chars[j] == 'X') && ReadHexByte(chars.substr(j + 1, 2))) {
      item.ch = *ReadHexByte(chars.substr(j + 1, 2));
      j += 3;
    } else {
      diags.Error(charAt, "a run's character is one character in single quotes or x and two hex digits");
      return std::nullopt;
    }
    // Searched from behind the character, so a quoted blank does not end the item.
    std::size_t end = chars.find(U' ', j);
    if (end == std::u32string_view::npos) end = chars.size();
    std::optional<std::uint32_t> count =
        j < end && chars[j] == '*' ? ReadDecimal(chars.substr(j + 1, end - j - 1), 255) : std::nullopt;
    if (!count) {
      diags.Error({first.line, first.column + static_cast<std::uint32_t>(j)},
                  "a run's count is * and a number 0..255 (" + form + ")");
      return std::nullopt;
    }
    item.count = static_cast<std::uint8_t>(*count);
    cells += item.count;
    // The margin makes the second limit the tighter one: with a margin of 10, 245 cells fit. A
    // count of 0 is accepted and adds nothing.
    if (cells > kMaxLineText || cells + settings.leftMargin > kMaxColumns) {
      diags.Error(itemAt, "the runs fill more than 255 characters or columns (left margin included)");
      return std::nullopt;
    }
    items.push_back(item);
    i = end;
    skipBlanks();
  }
  return items;
}
