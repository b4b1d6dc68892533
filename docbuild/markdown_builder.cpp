/*
 * Runs a Markdown file through two stages, conversion to the builder's own source and then the
 * build. A refusal in the first stage ends the work there, so the build sees only source that
 * converted without one. Faults of the build are moved back to Markdown positions before they are
 * sorted with the others.
 */
#include "docbuild/markdown_builder.h"

#include <algorithm>

#include "docbuild/markdown_source.h"

namespace {

// Messages with no place (about the whole file) come first.
void SortBySource(std::vector<Diagnostic>& list) {
  // Stable, so messages at one place keep the order they were added in: a warning stays ahead of a
  // refusal there.
  std::stable_sort(list.begin(), list.end(),
                   [](const Diagnostic& a, const Diagnostic& b) { return ComesBefore(a.where, b.where); });
}

}  // namespace

bool IsMarkdownName(std::string_view path) {
  std::string lower;
  for (char c : path.substr(path.find_last_of('/') == std::string_view::npos ? 0 : path.find_last_of('/') + 1))
    lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  return lower.ends_with(".md") || lower.ends_with(".markdown");
}

BuildResult BuildMarkdownDocument(std::string_view markdown, const std::string& fileName, std::vector<Diagnostic>& warnings,
                                  PhraseParse parse, StandIns standIns) {
  MarkdownSource converted = ConvertMarkdown(markdown, fileName, standIns);
  // Handed over before the refusals are looked at, so the caller has the warnings of a refused
  // document too.
  warnings = std::move(converted.warnings);
  SortBySource(warnings);
  BuildResult result;
  if (!converted.refusals.empty()) {
    result.diagnostics = std::move(converted.refusals);
    SortBySource(result.diagnostics);
    return result;
  }
  result = BuildDocument(converted.source, fileName, parse);
  for (Diagnostic& d : result.diagnostics) d = ToMarkdownPosition(converted, std::move(d));
  SortBySource(result.diagnostics);
  return result;
}

std::string MessagesInSourceOrder(const BuildResult& result, const std::vector<Diagnostic>& warnings) {
  std::vector<Diagnostic> all;
  for (const Diagnostic& w : warnings) all.push_back({w.file, w.where, "warning: " + w.message});
  all.insert(all.end(), result.diagnostics.begin(), result.diagnostics.end());
  SortBySource(all);
  std::string out;
  for (const Diagnostic& d : all) out += FormatDiagnostic(d) + "\n";
  // The closing line borrows its file name from the first diagnostic, so it needs a list that is
  // not empty.
  if (result.unlistedFaults > 0 && !result.diagnostics.empty())
    out += result.diagnostics.front().file + ": " + std::to_string(result.unlistedFaults) + " more faults are not listed\n";
  return out;
}
