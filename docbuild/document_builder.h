#pragma once
// From source text to a checked document image: read, lay out, validate.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "docbuild/document_layout.h"
#include "docbuild/document_source.h"

struct BuildResult {
  std::vector<std::uint8_t> image;       // the image; empty after a refusal
  LayoutStats stats;                     // its figures
  std::vector<Diagnostic> diagnostics;   // the refusals, in source order (the first kMaxFaultsListed)
  std::size_t unlistedFaults = 0;        // refusals past those, only counted

  bool ok() const { return diagnostics.empty() && !image.empty(); }
  // The refusals, one "file:line:column: message" per line, then how many
  // more there are when not all are listed.
  std::string Messages() const;
};

// Builds the image of a source document. fileName names the source in
// messages. parse chooses how phrases are picked (greedy only to compare).
BuildResult BuildDocument(std::string_view sourceUtf8, const std::string& fileName,
                          PhraseParse parse = PhraseParse::kOptimal);
