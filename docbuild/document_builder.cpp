/*
 * Runs the steps from source text to image: parse, lay out, validate. Each step needs the result
 * of the one before, and all report into one Diagnostics, whose list ends up in the BuildResult.
 * The image is handed over only if that list stayed empty.
 */
#include "docbuild/document_builder.h"

#include <algorithm>

#include "docbuild/source_parser.h"
#include "docstore/document_validator.h"

std::string FormatDiagnostic(const Diagnostic& d) {
  if (d.where.line == 0) return d.file + ": " + d.message;
  return d.file + ":" + std::to_string(d.where.line) + ":" + std::to_string(d.where.column) + ": " + d.message;
}

std::string BuildResult::Messages() const {
  std::string out;
  for (const Diagnostic& d : diagnostics) out += FormatDiagnostic(d) + "\n";
  if (unlistedFaults > 0 && !diagnostics.empty())
    out += diagnostics.front().file + ": " + std::to_string(unlistedFaults) + " more faults are not listed\n";
  return out;
}

BuildResult BuildDocument(std::string_view sourceUtf8, const std::string& fileName, PhraseParse parse) {
  BuildResult result;
  Diagnostics diags;
  diags.file = fileName;
  std::optional<SourceDocument> doc = ParseSource(sourceUtf8, diags);
  std::optional<LayoutResult> layout;
  if (doc) layout = LayOutDocument(*doc, diags, parse);
  if (layout) {
    // The builder answers for every rule of the format; a broken one here
    // is the builder's own fault, and nothing is written.
    for (const std::string& problem : ValidateImageBytes(layout->image.data(), layout->image.size()))
      diags.Error({}, "the built document breaks a rule of the format: " + problem);
    // Covers faults from parsing and layout too, not just the validator's: a step may return a
    // result and still have reported something.
    if (!diags.Any()) {
      result.image = std::move(layout->image);
      result.stats = layout->stats;
    }
  }
  result.diagnostics = std::move(diags.list);
  result.unlistedFaults = diags.unlisted;
  // Faults are gathered step by step, so they need sorting by position; the stable sort keeps
  // those at the same line and column in the order reported.
  std::stable_sort(result.diagnostics.begin(), result.diagnostics.end(), [](const Diagnostic& a, const Diagnostic& b) {
    return a.where.line != b.where.line ? a.where.line < b.where.line : a.where.column < b.where.column;
  });
  return result;
}
