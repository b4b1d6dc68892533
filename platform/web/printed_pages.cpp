/*
 * Reads printer bytes into pages of lines of styled runs, and writes those pages as HTML.
 * ReadPrinterStream walks the bytes once and feeds a Reader, which gathers characters into runs,
 * runs into a line and lines into a page. The emphasis flags last through the whole stream, so
 * bold switched on in one line still holds on the next line and page.
 */
#include "platform/web/printed_pages.h"

#include <array>
#include <string_view>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace {

enum class Switch : std::uint8_t { kBoldOn, kBoldOff, kItalicOn, kItalicOff, kUnderlineOn, kUnderlineOff };

struct Sequence {
  // The entry that holds a zero byte needs its explicit length: a view made from the literal alone
  // would end after the hyphen.
  std::string_view bytes;  // after ESC
  Switch effect;
};

// The printer families' own sequences for the three emphases.
constexpr std::array<Sequence, 12> kSequences = {{
    {"(s5B", Switch::kBoldOn},      {"(s0B", Switch::kBoldOff},     {"(s1S", Switch::kItalicOn},
    {"(s0S", Switch::kItalicOff},   {"&dD", Switch::kUnderlineOn},  {"&d@", Switch::kUnderlineOff},
    {"E", Switch::kBoldOn},         {"F", Switch::kBoldOff},        {"4", Switch::kItalicOn},
    {"5", Switch::kItalicOff},      {std::string_view("-\x01", 2), Switch::kUnderlineOn},
    {std::string_view("-\x00", 2), Switch::kUnderlineOff},
}};

constexpr std::uint8_t kEsc = 0x1B;

struct Reader {
  PrintedPages out;
  std::vector<PrintedLine> page;
  PrintedLine line;
  bool bold = false, italic = false, underline = false;
  bool lineOpen = false;  // something stands on the current line, or it was begun

  void Put(std::uint8_t byte) {
    lineOpen = true;
    // A run starts only when a character arrives in a new look, so switching bold on and off with
    // nothing between leaves no empty run.
    if (line.empty() || line.back().bold != bold || line.back().italic != italic || line.back().underline != underline) {
      line.push_back(PrintedRun{"", bold, italic, underline});
    }
    AppendUtf8(line.back().text, byte == 0 ? U' ' : Cp437ToUnicode(byte));
  }
  void EndLine() {
    page.push_back(std::move(line));
    line.clear();
    lineOpen = false;
  }
  void EndPage() {
    // A form feed right after a line feed adds no extra empty line, because EndLine has cleared
    // lineOpen.
    if (lineOpen) EndLine();
    out.pages.push_back(std::move(page));
    page.clear();
  }
  void Apply(Switch s) {
    switch (s) {
      case Switch::kBoldOn: bold = true; break;
      case Switch::kBoldOff: bold = false; break;
      case Switch::kItalicOn: italic = true; break;
      case Switch::kItalicOff: italic = false; break;
      case Switch::kUnderlineOn: underline = true; break;
      case Switch::kUnderlineOff: underline = false; break;
    }
  }
};

std::string Escaped(std::string_view text) {
  std::string html;
  for (char c : text) {
    if (c == '<') html += "&lt;";
    else if (c == '>') html += "&gt;";
    else if (c == '&') html += "&amp;";
    else html += c;
  }
  return html;
}

}  // namespace

PrintedPages ReadPrinterStream(std::span<const std::uint8_t> stream) {
  Reader r;
  std::size_t i = 0;
  while (i < stream.size()) {
    const std::uint8_t byte = stream[i];
    if (byte == kEsc) {
      const std::string_view rest(reinterpret_cast<const char*>(stream.data()) + i + 1, stream.size() - i - 1);
      if (rest.starts_with("C") && rest.size() >= 2) {  // Epson page length in lines
        r.out.pageLength = static_cast<std::uint8_t>(rest[1]);
        i += 3;
        continue;
      }
      std::size_t taken = 0;
      for (const Sequence& s : kSequences) {
        if (rest.starts_with(s.bytes)) {
          r.Apply(s.effect);
          taken = s.bytes.size();
          break;
        }
      }
      // For ESC E taken is 1 and i moves by 2; after an unknown ESC the bytes that follow are read
      // like any others.
      i += 1 + taken;  // an unknown sequence: the ESC alone is dropped
      continue;
    }
    switch (byte) {
      case '\r': break;
      case '\n': r.EndLine(); break;
      case 0x0C: r.EndPage(); break;
      default: r.Put(byte); break;
    }
    ++i;
  }
  // Text after the last form feed still becomes a page; a stream that ends in a form feed gets no
  // blank page after it.
  if (r.lineOpen || !r.page.empty()) r.EndPage();
  return r.out;
}

std::string LineText(const PrintedLine& line) {
  std::string text;
  for (const PrintedRun& run : line) text += run.text;
  return text;
}

std::string PrintedPagesHtml(const PrintedPages& printed) {
  // The sheets share the largest count, so a set length of 66 and a page of 70 lines give 70 on
  // each.
  std::size_t longest = printed.pageLength;
  for (const auto& page : printed.pages) longest = std::max(longest, page.size());
  std::string html;
  for (const auto& page : printed.pages) {
    html += "<section class=\"sheet\" style=\"--lines:" + std::to_string(longest == 0 ? 1 : longest) + "\">";
    for (const PrintedLine& line : page) {
      html += "<div>";
      if (line.empty()) html += " ";
      for (const PrintedRun& run : line) {
        // Escaping comes before the tags go round the text, or the tags themselves would be
        // escaped.
        std::string text = Escaped(run.text);
        if (run.underline) text = "<u>" + text + "</u>";
        if (run.italic) text = "<i>" + text + "</i>";
        if (run.bold) text = "<b>" + text + "</b>";
        html += text;
      }
      html += "</div>";
    }
    html += "</section>";
  }
  return html;
}
