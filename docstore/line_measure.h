#pragma once
// Measuring one stored line in place, without decoding it into a buffer: its
// characters, the columns it takes on the page, where its CR is, and a
// damaged run item or an open program tag in words. The validator measures
// every line of an image this way, so it reads nothing outside the bytes it
// is given, and most lines are told sound without being measured in full.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "docstore/document_header.h"
#include "docstore/line_decoder.h"

// What one stored line decodes to, measured without the 255 limit.
struct LineMeasure {
  bool ended = false;          // a CR ends the line inside its chunk
  std::uint32_t crPos = 0;     // offset of that CR
  std::size_t characters = 0;  // characters of its text, emphasis codes kept
  std::size_t columns = 0;     // screen columns it takes, without the margin
  std::string fault;           // a damaged run item or an open program tag, in words; empty if none
};

// What each byte of a text line adds to its characters (codes kept) and to
// its screen columns, for the lines of one document: a table instead of
// tests, so that measuring a line takes no branch per byte.
struct ByteCosts {
  std::array<std::uint8_t, 256> characters;  // characters a byte stands for
  std::array<std::uint8_t, 256> columns;     // columns it takes on the screen
  std::array<bool, 256> opensPrefix;         // it stands for a text that may start a line prefix
};

// The costs of the bytes of a document's lines: in a phrase-coded document
// phrase codes stand for their phrases, except in its literal lines.
struct LineCosts {
  ByteCosts coded;  // lines whose phrase codes expand
  ByteCosts plain;  // literal lines, and every line of a document without phrase codes
  // A first byte after which the line is plain text with nothing hidden:
  // neither a run line, a literal line nor a screen-only marker or program tag.
  std::array<bool, 256> plainStart;
  // The characters a TAB and the most a byte from 7F up stand for beyond
  // the one of every other byte, when no other byte stands for more than
  // one (boundedByKind); a line's bytes then bound its characters by kind.
  std::uint8_t tabExtra = 0;
  std::uint8_t highExtra = 0;
  bool boundedByKind = true;
  // The bytes a line may have and still be within the limits with the
  // margin, whatever they stand for.
  std::size_t surelyShortBytes = 0;

  explicit LineCosts(const DocumentHeader& header);

  static constexpr std::uint8_t kFirstHighByte = kFirstPhraseCode;
};

// Whether the line at pos is plain text within the limits, told without
// measuring it in full; crPos is then set to its CR. False says only that
// the line must be measured.
bool IsSurelySound(const std::uint8_t* chunk, std::size_t chunkSize, std::uint32_t pos, const DocumentHeader& header,
                   const LineCosts& costs, std::uint32_t& crPos);

// Measures the line at pos in a chunk of chunkSize bytes.
LineMeasure MeasureLineWith(const std::uint8_t* chunk, std::size_t chunkSize, std::uint32_t pos,
                            const DocumentHeader& header, const LineCosts& costs);
// The same with the costs made for this one line.
LineMeasure MeasureLine(const std::uint8_t* chunk, std::size_t chunkSize, std::uint32_t pos,
                        const DocumentHeader& header);
