#pragma once
// Reads a whole source document: the settings block, the line "---", then
// text lines, directives and picture lines.

#include <optional>
#include <string_view>

#include "docbuild/document_source.h"

// The document, or empty with the refusals in diags (whose file names the
// source in messages).
std::optional<SourceDocument> ParseSource(std::string_view utf8, Diagnostics& diags);
