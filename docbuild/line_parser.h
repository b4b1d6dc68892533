#pragma once
// A text line's characters and inline markers, and a run line's items,
// turned into the line's CP437 content.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docbuild/document_source.h"
#include "docbuild/source_row.h"

// The CP437 text of a text line (the line's characters from firstColumn
// on), checked against the document's limits; empty after an error.
std::optional<std::string> ParseTextLine(std::u32string_view chars, SourcePosition first,
                                         const BuildSettings& settings, Diagnostics& diags);

// The items of "@run plain" or "@run coloured" (chars is the part after the
// kind word), checked against the limits; empty after an error.
std::optional<std::vector<RunItem>> ParseRunItems(std::u32string_view chars, SourcePosition first, bool coloured,
                                                  const BuildSettings& settings, Diagnostics& diags);
