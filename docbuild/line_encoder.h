#pragma once
// Turning the text of one document line into its stored bytes: phrase codes
// by an optimal parse, the literal marker, plain prefixes, run lines with
// their escapes. Pure functions over byte strings; the closing CR is not
// part of their results.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "docstore/phrase_table.h"

// The phrases one document may use, indexed by their first character.
struct PhraseChoice {
  bool usable[kPhraseCount] = {};           // phrase i may stand in this document
  std::uint8_t order[kPhraseCount] = {};    // usable phrase indices, grouped by first character
  std::uint8_t firstOffset[257] = {};       // order[firstOffset[c] .. firstOffset[c+1]) start with c
};

// Every phrase of the table except those holding the hidden character
// (its bytes would turn into a page-break mark once written out).
PhraseChoice UsablePhrases(std::uint8_t hiddenChar);

enum class PhraseParse {
  kOptimal,  // fewest bytes for the line (dynamic programming over the table)
  kGreedy,   // the longest phrase at each place; for comparison only
};

// Phrase-codes text that holds no byte 0x7F..0xFE.
std::string EncodePhrases(std::string_view text, const PhraseChoice& phrases, PhraseParse parse);

// In a phrase-coded document: the line must be stored literally, because it
// holds a byte in the phrase code range or begins with a byte that would be
// taken for a run line's kind or the literal marker.
bool NeedsLiteralMarker(std::string_view text);

// A text line's stored bytes. Its prefix (HiddenPrefixLength of
// docstore/line_prefix.h) is stored as plain bytes, the rest phrase-coded. text is what LineText gives with codes kept
// (TAB as the byte 9). In a document without phrase coding the text is
// stored as it is.
std::string EncodeTextLine(std::string_view text, bool phraseCoded, const PhraseChoice& phrases,
                           PhraseParse parse = PhraseParse::kOptimal);

// One run of a run line.
struct RunItem {
  std::uint8_t attr = 0;   // colour, for coloured runs
  std::uint8_t ch = 0;     // the character
  std::uint8_t count = 0;  // cells it fills
};

// One field of a run item: the raw byte, or the escape 0, 0, digit for the
// values 0, 9, 10, 13, 26 and 27.
std::string EncodeRunField(std::uint8_t value);

// A run line's stored bytes: its kind byte, then the items.
std::string EncodeRunLine(const std::vector<RunItem>& items, bool coloured);
