/*
 * Runs ConvertMarkdown and then BuildDocument, skipping the build when the conversion already
 * refused something.
 */
#include "docbuild/markdown_builder.h"

#include <algorithm>

#include "docbuild/markdown_source.h"

// Looks at the last path component alone, with ASCII letters lowered: "notes.md/README" is not
// Markdown.
bool IsMarkdownName(std::string_view path) {
  std::string lower;
  for (char c : path.substr(path.find_last_of('/') == std::string_view::npos ? 0 : path.find_last_of('/') + 1))
    lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  return lower.ends_with(".md") || lower.ends_with(".markdown");
}

BuildResult BuildMarkdownDocument(std::string_view markdown, const std::string& fileName, std::vector<Diagnostic>& warnings,
                                  PhraseParse parse) {
  MarkdownSource converted = ConvertMarkdown(markdown, fileName);
  warnings = converted.warnings;
  BuildResult result;
  if (!converted.refusals.empty()) {
    result.diagnostics = std::move(converted.refusals);
    return result;
  }
  result = BuildDocument(converted.source, fileName, parse);
  for (Diagnostic& d : result.diagnostics) d = ToMarkdownPosition(converted, std::move(d));
  std::stable_sort(result.diagnostics.begin(), result.diagnostics.end(), [](const Diagnostic& a, const Diagnostic& b) {
    return a.where.line != b.where.line ? a.where.line < b.where.line : a.where.column < b.where.column;
  });
  return result;
}
