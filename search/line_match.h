#pragma once
// The pure parts of find: matching a line's plain text against the search
// key, and where the page display puts the characters of a hit. What a line
// hides at its start is the document store's rule (docstore/line_prefix.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The 1-based position of the first occurrence of key in line, comparing a
// to z without regard to case and every other byte exactly; key must be
// upper-cased already. 0 when there is none, and always for an empty key.
std::size_t FirstMatch(std::string_view line, std::string_view key);

// A quick look at a line's encoded bytes before decoding it, for the text
// find compares (emphasis codes dropped): that text can hold the key only if
// every character of the key, and every pair of neighbours in it, comes from
// the bytes. Each byte stands for its characters (itself, a tab's blanks,
// or a phrase's where the line's phrases are coded); a pair lies within a
// byte's characters or across the last of one byte's and the first of the
// next's (emphasis codes between them give nothing). Letters compare either
// way, as FirstMatch compares them. A line without them is passed over
// undecoded; one with them may still hold no match, which FirstMatch on its
// text tells.
class KeyBytes {
 public:
  // key upper-cased, as FirstMatch takes it; phrasesCoded: the lines this
  // looks at have their phrases coded (else a phrase code is a character).
  KeyBytes(std::string_view key, bool phrasesCoded);
  // False only when the text decoded from bytes (a text line's, after the
  // literal marker) cannot hold the key.
  bool MayHold(std::string_view bytes) const;

 private:
  // What a byte gives towards the key: one bit for each of the key's
  // distinct characters, then one for each pair of neighbours (64 in all at
  // most: any of them is a test a holding line passes).
  struct Gives {
    std::uint64_t within = 0;  // characters and pairs its own characters give
    std::uint64_t starts = 0;  // pairs its first character ends (after the byte before)
    std::uint64_t ends = 0;    // pairs its last character starts (before the byte after)
    std::uint64_t keeps = 0;   // all bits for a byte that gives no character: the pairs go on across it
  };
  std::array<Gives, 256> gives_{};
  std::array<std::uint64_t, 256> characters_{};  // by byte: the characters' bits of within, for a first quick pass
  std::uint64_t allCharacters_ = 0;  // the bits of the characters
  std::uint64_t allPairs_ = 0;       // the bits of the pairs
};

// The screen columns of the characters of a line's plain text: the page
// display drops the prefix (as FindHiddenLength measures it), gives the
// hidden character no column, and starts at margin + 1 less the horizontal
// offset. A run line is drawn by its own rules: every character in a column,
// from column 1 less the offset, no margin and no prefix left out.
class HitColumns {
 public:
  // Keeps a view of text, which must outlive it.
  HitColumns(std::string_view text, std::uint8_t margin, std::uint8_t hOffset, std::uint8_t hiddenChar,
             bool runLine = false);
  // Characters of text before any column: the prefix the display leaves out.
  std::size_t hidden() const { return hidden_; }
  // The column of the character at 1-based position pos (pos > hidden()), or
  // 0 when it takes no column or lies outside columns 1 to 80.
  int ColumnOf(std::size_t pos) const;

 private:
  std::string_view text_;   // the line's plain text
  std::size_t hidden_;      // prefix characters not shown
  int margin_;              // the document's left margin
  int hOffset_;             // columns scrolled off to the left
  std::uint8_t hiddenChar_; // the page-break mark, shown in no column
  bool runLine_;            // a run line: the mark is a character like any other
};
