#pragma once
// The characters of a Markdown text as code page 437 can show them: each
// character that has a glyph there stays, one that has a conventional
// stand-in (’ as ', — as --, © as (c)) is written as that, with one warning
// per kind of character, and the rest are refused, one refusal per kind.
// With strict, stand-ins are refused too.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "docbuild/markdown_notes.h"

// Decodes UTF-8 leniently: a byte that is not valid UTF-8 becomes U+FFFD,
// which has no code page 437 form and is refused at its place.
std::u32string DecodeLenient(std::string_view text);

class CharacterMap {
 public:
  explicit CharacterMap(bool strict) : strict_(strict) {}

  // What c at this file offset is written as (c itself for most text).
  std::u32string_view Translate(char32_t c, std::uint32_t offset) {
    if (c < 0x7F && c >= 0x20) return {&AsciiChars()[c - 0x20], 1};
    return TranslateOther(c, offset);
  }

  // The warnings and refusals of the characters met, one per kind, at the
  // first place each was met.
  void Report(MarkdownNotes& notes) const;

 private:
  enum class Outcome : std::uint8_t { kKept, kStandIn, kRefused, kCode };
  struct Seen {
    Outcome outcome = Outcome::kKept;
    std::uint32_t firstOffset = 0;  // where it was met first
    std::size_t count = 0;          // how often
    std::u32string written;         // what it is written as
  };
  static const char32_t* AsciiChars();
  std::u32string_view TranslateOther(char32_t c, std::uint32_t offset);

  bool strict_;
  std::map<char32_t, Seen> seen_;  // every character above ASCII met, by character
};
