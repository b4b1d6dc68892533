// The document builder: source text -> image -> validation -> decoding.
//
// Input: a whole source document (settings block, "---", lines).
// Properties:
// - the builder never makes an image its own validator refuses;
// - every line of an accepted document decodes to the text its source gave
//   (TAB as 8 blanks, a run line as its runs' characters), the picture lines
//   too, with the optimal and with the greedy phrase parse;
// - where no line is a directive, line n is source line n of the text part,
//   and a source line of plain characters (blank to "}", no "{", no "~")
//   comes back exactly as written: a check that does not go through the
//   builder's own reading of the source;
// - the optimal parse never stores a line in more bytes than the greedy one,
//   nor the whole document.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "docbuild/document_builder.h"
#include "docbuild/line_encoder.h"
#include "docbuild/source_parser.h"
#include "docstore/document_image.h"
#include "docstore/document_validator.h"
#include "docstore/line_decoder.h"
#include "fuzz/fuzz_pc.h"

namespace {

constexpr std::string_view kBrokenRule = "the built document breaks a rule of the format";

// What LineText must give for a line of the parsed source.
std::string ExpectedText(const SourceLine& line) {
  std::string text;
  if (line.isRun) {
    for (const RunItem& item : line.runs) text.append(item.count, static_cast<char>(BlankIfControl(item.ch)));
    return text;
  }
  for (char c : line.text) {
    if (c == '\t') text.append(kTabWidth, ' ');
    else text.push_back(c);
  }
  return text;
}

// The source lines after the first "---" line (LF or CR LF ends a line; a
// last line without an ending counts); empty when there is no "---".
std::optional<std::vector<std::string_view>> TextPart(std::string_view source) {
  if (source.starts_with("\xEF\xBB\xBF")) source.remove_prefix(3);
  std::vector<std::string_view> lines;
  bool inText = false;
  while (!source.empty()) {
    const std::size_t lf = source.find('\n');
    std::string_view line = source.substr(0, lf);
    source.remove_prefix(lf == std::string_view::npos ? source.size() : lf + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (inText) lines.push_back(line);
    else if (line == "---") inText = true;
  }
  if (!inText) return std::nullopt;
  return lines;
}

bool Plain(std::string_view line) {
  for (char c : line) {
    const auto b = static_cast<std::uint8_t>(c);
    if (b < 0x20 || b > 0x7D || b == '{') return false;
  }
  return true;
}

struct Decoded {
  DocumentImage view;
  DocumentHeader header;  // lineCount raised over the picture lines, so that LineText reaches them
  DecoderState state;
  std::uint8_t textColour = 7;
  LineDecoder decoder{header, view, state, textColour};

  explicit Decoded(const std::vector<std::uint8_t>& image) {
    view = *ViewImageBytes(image.data(), image.size());
    header = *view.header;
  }
};

void CheckBuild(const BuildResult& built, const SourceDocument& doc, std::string_view source, const char* parse) {
  FUZZ_CHECK(ValidateImageBytes(built.image.data(), built.image.size()).empty(), "%s: an invalid image", parse);
  Decoded d(built.image);
  const std::size_t textLines = doc.textLines.size();
  FUZZ_CHECK(d.header.lineCount == textLines, "%s: %u lines stored for %zu", parse, static_cast<unsigned>(d.header.lineCount), textLines);
  std::vector<const SourceLine*> all;
  for (const SourceLine& l : doc.textLines) all.push_back(&l);
  if (d.header.menuPicture != 0) {
    for (const SourceLine& l : doc.pictureLines) all.push_back(&l);
    d.header.lineCount = static_cast<std::uint16_t>(d.header.lineCount + d.header.pictureLines);
  }
  FUZZ_CHECK(d.header.lineCount == all.size(), "%s: %u lines reachable for %zu", parse, static_cast<unsigned>(d.header.lineCount),
             all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    const std::string got = d.decoder.LineText(static_cast<std::uint16_t>(i + 1), EmphasisCodes::kKept).str();
    const std::string want = ExpectedText(*all[i]);
    FUZZ_CHECK(got == want, "%s: line %zu decodes to \"%s\", its source gave \"%s\"", parse, i + 1, got.c_str(),
               want.c_str());
  }

  // The same, from the source bytes alone, where lines map one to one.
  const auto part = TextPart(source);
  FUZZ_CHECK(part.has_value(), "%s: accepted without a \"---\" line", parse);
  for (std::string_view line : *part)
    if (line.starts_with('@')) return;
  FUZZ_CHECK(part->size() == textLines, "%s: %zu source lines gave %zu document lines", parse, part->size(),
             textLines);
  for (std::size_t i = 0; i < part->size(); ++i) {
    const std::string_view line = (*part)[i];
    if (!Plain(line) || line.find(static_cast<char>(d.header.hiddenChar)) != std::string_view::npos) continue;
    const std::string got = d.decoder.LineText(static_cast<std::uint16_t>(i + 1), EmphasisCodes::kKept).str();
    FUZZ_CHECK(got == line, "%s: plain line %zu decodes to \"%s\"", parse, i + 1, got.c_str());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  const BuildResult optimal = BuildDocument(source, "fuzz.txt", PhraseParse::kOptimal);
  for (const Diagnostic& d : optimal.diagnostics)
    FUZZ_CHECK(!std::string_view(d.message).starts_with(kBrokenRule), "%s", d.message.c_str());
  if (!optimal.ok()) return 0;

  Diagnostics diags;
  diags.file = "fuzz.txt";
  const std::optional<SourceDocument> doc = ParseSource(source, diags);
  FUZZ_CHECK(doc.has_value(), "built, but its source does not read");
  CheckBuild(optimal, *doc, source, "optimal");

  const BuildResult greedy = BuildDocument(source, "fuzz.txt", PhraseParse::kGreedy);
  for (const Diagnostic& d : greedy.diagnostics)
    FUZZ_CHECK(!std::string_view(d.message).starts_with(kBrokenRule), "greedy: %s", d.message.c_str());
  if (greedy.ok()) {
    CheckBuild(greedy, *doc, source, "greedy");
    FUZZ_CHECK(optimal.stats.encodedBytes <= greedy.stats.encodedBytes, "optimal %zu bytes, greedy %zu",
               optimal.stats.encodedBytes, greedy.stats.encodedBytes);
  }
  const PhraseChoice phrases = UsablePhrases(doc->settings.hiddenChar);
  for (const SourceLine& line : doc->textLines) {
    const std::size_t best = EncodeTextLine(line.text, doc->settings.phraseCoding, phrases, PhraseParse::kOptimal).size();
    const std::size_t longest = EncodeTextLine(line.text, doc->settings.phraseCoding, phrases, PhraseParse::kGreedy).size();
    FUZZ_CHECK(best <= longest, "line of source line %u: optimal %zu bytes, greedy %zu", line.where.line, best,
               longest);
  }
  return 0;
}
