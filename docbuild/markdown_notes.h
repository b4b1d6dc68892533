#pragma once
// What the Markdown converter has to say about a file: its refusals and its
// warnings, each at the Markdown position it is about.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "docbuild/document_source.h"
#include "docbuild/markdown_positions.h"

struct MarkdownNotes {
  std::string file;                     // the file's name for messages
  const MarkdownPositions& positions;   // its offsets as lines and columns
  std::vector<Diagnostic> refusals;     // faults: nothing is built
  std::vector<Diagnostic> warnings;     // changes the writer should know of

  void Refuse(std::uint32_t offset, std::string message) { RefuseAt(positions.PositionOf(offset), std::move(message)); }
  void RefuseAt(SourcePosition where, std::string message) { refusals.push_back({file, where, std::move(message)}); }
  void Warn(std::uint32_t offset, std::string message) { WarnAt(positions.PositionOf(offset), std::move(message)); }
  void WarnAt(SourcePosition where, std::string message) { warnings.push_back({file, where, std::move(message)}); }
};
