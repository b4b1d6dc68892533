#pragma once
// A Markdown file turned into the builder's own source format: headings
// become sections, paragraphs are wrapped to the screen, lists, quotes,
// code, tables and rules are laid out in code page 437 characters. The
// result is then built like any source; each line of it remembers where in
// the Markdown file it came from, so refusals name the Markdown positions.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "docbuild/document_source.h"

// Where one line of the generated source came from.
struct MarkdownOrigin {
  SourcePosition where;         // the Markdown position of the line's first character
  bool verbatim = false;        // copied as it stands (front matter, code): columns map one to one
  std::uint32_t prefixColumns = 0;  // generated characters in front of the copied text
};

struct MarkdownSource {
  std::string source;                   // the builder's own format, UTF-8
  std::vector<MarkdownOrigin> origins;  // one per line of source, in order
  std::vector<Diagnostic> refusals;     // faults found while reading the Markdown itself
  std::vector<Diagnostic> warnings;     // changes the reader should know of (a cut section name)
  SourcePosition end;                   // just past the last Markdown line
};

// The Markdown-only setting of the front matter: the width text is wrapped
// to, before the left margin is taken off.
inline constexpr std::uint32_t kDefaultWrapWidth = 78;

// What becomes of a character that code page 437 lacks but that has a
// conventional stand-in (’ as '): written so with a warning, or refused
// (docbuild --strict).
enum class StandIns : std::uint8_t { kWrite, kRefuse };

// Converts a whole Markdown file (UTF-8, optionally starting with a front
// matter block between two lines "---"). fileName names it in messages.
MarkdownSource ConvertMarkdown(std::string_view markdown, const std::string& fileName,
                               StandIns standIns = StandIns::kWrite);

// A refusal of the generated source, moved to the Markdown position it
// came from.
Diagnostic ToMarkdownPosition(const MarkdownSource& converted, Diagnostic generated);
