#pragma once
// A Markdown document built in memory, with a decoder over its image: what
// the Markdown tests read back.

#include <cstdint>
#include <string>
#include <vector>

#include "docbuild/markdown_builder.h"
#include "docstore/document_image.h"
#include "docstore/line_decoder.h"

struct BuiltMarkdown {
  std::vector<Diagnostic> warnings;  // what the build changed
  BuildResult result;                // the build
  DocumentImage view;                // its header and chunks
  DocumentHeader header;             // the viewer's copy
  DecoderState state;                // decoder globals
  std::uint8_t textColour = 7;
  LineDecoder decoder{header, view, state, textColour};

  explicit BuiltMarkdown(const std::string& markdown) : result(BuildMarkdownDocument(markdown, "notes.md", warnings)) {
    if (!result.ok()) return;
    view = *ViewImageBytes(result.image.data(), result.image.size());
    header = *view.header;
  }

  // Every document line as LineText gives it, emphasis codes kept.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (std::uint16_t n = 1; n <= header.lineCount; ++n) lines.push_back(decoder.LineText(n, EmphasisCodes::kKept).str());
    return lines;
  }
};
