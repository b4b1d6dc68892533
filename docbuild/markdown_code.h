#pragma once
// Code and HTML blocks: every line as it stands, tabs to 8 columns, never
// wrapped.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "docbuild/markdown_characters.h"
#include "docbuild/markdown_positions.h"
#include "docbuild/markdown_writer.h"

// A byte of a code or HTML block: md4c gives the indentation of a line as
// blanks of its own (tabs at stops of 4), the rest from the file.
struct VerbatimByte {
  unsigned char byte;    // the byte
  std::uint32_t offset;  // its offset (of the text near it when not from the file)
  bool fromFile;         // it is the file's own byte
};

// A code or HTML block being read.
struct VerbatimBlock {
  std::vector<VerbatimByte> bytes;  // its text
  bool fenced = false;              // a code block with fences (else indented)
  bool html = false;                // an HTML block, kept as text
  std::uint32_t start = 0;          // offset of its first byte
  bool seen = false;                // it has text
  bool edited = false;              // bytes were taken out: the file's own lines no longer stand for it
};

// Takes the HTML comments out of an HTML block, and the lines that held
// nothing else.
void HideComments(VerbatimBlock& block);

// Writes the block's lines, each indent blanks in.
void WriteVerbatimBlock(const VerbatimBlock& block, std::size_t indent, MarkdownWriter& writer,
                        MarkdownNotes& notes, CharacterMap& chars);
