// The Markdown route: Markdown -> the builder's own source -> image.
//
// Input: a whole Markdown file (front matter optional).
// Properties:
// - nothing crashes, whatever order md4c's events come in;
// - the builder never makes an image its own validator refuses;
// - every line of an accepted document decodes to the line the converter
//   wrote for it (the builder's reading of the converted source);
// - every message names a line of the Markdown file (or just past its end).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "docbuild/markdown_builder.h"
#include "docbuild/markdown_source.h"
#include "docbuild/source_parser.h"
#include "docstore/document_image.h"
#include "docstore/document_validator.h"
#include "docstore/line_decoder.h"
#include "fuzz/fuzz_pc.h"

namespace {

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

std::size_t LinesOf(std::string_view text) {
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n';
  return lines + (text.empty() || text.back() == '\n' ? 0 : 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view markdown(reinterpret_cast<const char*>(data), size);
  std::vector<Diagnostic> warnings;
  const BuildResult built = BuildMarkdownDocument(markdown, "fuzz.md", warnings);
  const std::size_t lastLine = LinesOf(markdown) + 1;
  for (const Diagnostic& d : built.diagnostics) {
    FUZZ_CHECK(!d.message.starts_with("the built document breaks a rule"), "%s", d.message.c_str());
    FUZZ_CHECK(d.where.line <= lastLine, "a refusal at line %u of %zu: %s", d.where.line, lastLine, d.message.c_str());
  }
  for (const Diagnostic& d : warnings)
    FUZZ_CHECK(d.where.line >= 1 && d.where.line <= lastLine, "a warning at line %u of %zu: %s", d.where.line,
               lastLine, d.message.c_str());
  if (!built.ok()) return 0;

  FUZZ_CHECK(ValidateImageBytes(built.image.data(), built.image.size()).empty(), "an invalid image");
  const MarkdownSource converted = ConvertMarkdown(markdown, "fuzz.md");
  Diagnostics diags;
  diags.file = "fuzz.md";
  const std::optional<SourceDocument> doc = ParseSource(converted.source, diags);
  FUZZ_CHECK(doc.has_value(), "built, but the converted source does not read");

  DocumentImage view = *ViewImageBytes(built.image.data(), built.image.size());
  DocumentHeader header = *view.header;
  DecoderState state;
  std::uint8_t textColour = 7;
  LineDecoder decoder{header, view, state, textColour};
  FUZZ_CHECK(header.lineCount == doc->textLines.size(), "%u lines stored for %zu converted",
             static_cast<unsigned>(header.lineCount), doc->textLines.size());
  for (std::size_t i = 0; i < doc->textLines.size(); ++i) {
    const std::string got = decoder.LineText(static_cast<std::uint16_t>(i + 1), EmphasisCodes::kKept).str();
    const std::string want = ExpectedText(doc->textLines[i]);
    FUZZ_CHECK(got == want, "line %zu decodes to \"%s\", the converter wrote \"%s\"", i + 1, got.c_str(), want.c_str());
  }
  return 0;
}
