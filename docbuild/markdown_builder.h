#pragma once
// Building a document from Markdown: the Markdown is turned into the
// builder's own source and built as such, and every refusal is reported at
// the Markdown position it came from.

#include <string>
#include <string_view>
#include <vector>

#include "docbuild/document_builder.h"
#include "docbuild/markdown_source.h"

// Whether a source file is read as Markdown by its name (".md", ".markdown").
bool IsMarkdownName(std::string_view path);

// Builds the image of a Markdown file; warnings receives what was changed
// on the way (a section name cut for the menu).
BuildResult BuildMarkdownDocument(std::string_view markdown, const std::string& fileName, std::vector<Diagnostic>& warnings,
                                  PhraseParse parse = PhraseParse::kOptimal, StandIns standIns = StandIns::kWrite);

// The warnings ("warning: " in front) and the refusals of a build, one per
// line in the order of the source, then the count of unlisted refusals.
std::string MessagesInSourceOrder(const BuildResult& result, const std::vector<Diagnostic>& warnings);
