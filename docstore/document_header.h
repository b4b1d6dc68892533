#pragma once
// The embedded document's fixed header and its text chunks, byte for byte as
// the builder writes them and the viewer reads them. All numbers are
// little-endian; the viewer only runs on little-endian hosts.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/pstring.h"

inline constexpr std::size_t kHeaderBytes = 36960;
inline constexpr std::size_t kChunkBytes = 64512;
inline constexpr std::size_t kMaxLines = 16800;
inline constexpr std::size_t kMaxSections = 140;
inline constexpr std::size_t kMaxMenuEntries = 56;
inline constexpr std::size_t kMaxHeadings = 3;
inline constexpr std::size_t kMaxInfoLines = 10;
inline constexpr std::size_t kMaxChunks = 2;          // chunks a document may use
inline constexpr std::size_t kChunkTableEntries = 7;  // slots in chunkLastLine

// A 16-bit little-endian word at any byte offset (the header is packed).
struct Word {
  std::uint8_t bytes[2] = {0, 0};
  constexpr operator std::uint16_t() const { return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)); }  // NOLINT
  constexpr Word& operator=(std::uint16_t v) {
    bytes[0] = static_cast<std::uint8_t>(v & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(v >> 8);
    return *this;
  }
};
static_assert(sizeof(Word) == 2 && alignof(Word) == 1);
static_assert(sizeof(PString<30>) == 31 && alignof(PString<30>) == 1);

// Arrays in the header are 1-based, as the document counts lines, sections
// and entries; slot 0 of each table is the field just before it.
template <typename T, std::size_t N>
struct Table1 {
  T slots[N];
  T& operator[](std::size_t i) { return slots[i - 1]; }
  const T& operator[](std::size_t i) const { return slots[i - 1]; }
};

struct DocumentHeader {
  std::uint8_t chunkCount;          // number of text chunks, 1 or 2
  std::uint8_t leftMargin;          // blank columns in front of every text line
  std::uint8_t colourScheme;        // colour scheme 0..18 on a colour display
  std::uint8_t ownBarColour;        // scheme 1: title and status rows
  std::uint8_t ownTextColour;       // scheme 1: plain text
  std::uint8_t ownEmphasis1Colour;  // scheme 1: emphasis 1
  std::uint8_t ownEmphasis2Colour;  // scheme 1: emphasis 2
  std::uint8_t ownEmphasis3Colour;  // scheme 1: emphasis 3
  // MenuTable: menuBoxColour, menuBarColour, headingCount, heading, menuStyle,
  // menuCount and menuEntry.
  std::uint8_t menuBoxColour;       // menu area when the menu style picks scheme 1
  std::uint8_t menuBarColour;       // menu selection bar, the same
  PString<30> title;                // left end of the title row
  std::uint8_t headingCount;        // menu heading lines, 0..3
  Table1<PString<40>, kMaxHeadings> heading;        // menu headings
  std::uint8_t menuStyle;           // 1..50: units digit colours, tens banner
  std::uint8_t menuCount;           // menu entries, 0..56
  Table1<PString<40>, kMaxMenuEntries> menuEntry;   // entry i names section i
  Table1<Word, kChunkTableEntries> chunkLastLine;   // last line held by chunk k; 0 past the chunks
  // LineTable: lineCount (the table's entry 0) and lineStart.
  Word lineCount;                   // number of text lines
  Table1<Word, kMaxLines> lineStart;                // offset of line n inside its chunk
  // SectionTable: sectionCount and sectionStart.
  std::uint8_t sectionCount;        // sections, 0..140
  Table1<Word, kMaxSections> sectionStart;          // first line of section i, ascending
  std::uint8_t phraseCoded;         // nonzero: text lines use phrase codes
  // InfoText: infoCount and infoLine.
  std::uint8_t infoCount;           // info lines, 0..10
  Table1<PString<58>, kMaxInfoLines> infoLine;      // the info box's lines
  std::uint8_t outputLevel;         // 0 none, 1 print, 2 print and file, 3 block only
  std::uint8_t hiddenChar;          // page-break mark: never shown, a page break in print
  std::uint8_t menuPicture;         // nonzero: the menu is drawn over the picture lines
  std::uint8_t pictureLines;        // lines after lineCount that form the picture
  Word blockLimit;                  // largest marked block in lines (output level 3)
  Word reserved;                    // 0 in the shipped documents
};

static_assert(sizeof(DocumentHeader) == kHeaderBytes);
static_assert(offsetof(DocumentHeader, chunkCount) == 0);
static_assert(offsetof(DocumentHeader, leftMargin) == 1);
static_assert(offsetof(DocumentHeader, colourScheme) == 2);
static_assert(offsetof(DocumentHeader, ownBarColour) == 3);
static_assert(offsetof(DocumentHeader, ownTextColour) == 4);
static_assert(offsetof(DocumentHeader, ownEmphasis1Colour) == 5);
static_assert(offsetof(DocumentHeader, ownEmphasis2Colour) == 6);
static_assert(offsetof(DocumentHeader, ownEmphasis3Colour) == 7);
static_assert(offsetof(DocumentHeader, menuBoxColour) == 8);
static_assert(offsetof(DocumentHeader, menuBarColour) == 9);
static_assert(offsetof(DocumentHeader, title) == 10);
static_assert(offsetof(DocumentHeader, headingCount) == 41);
static_assert(offsetof(DocumentHeader, heading) == 42);
static_assert(offsetof(DocumentHeader, menuStyle) == 165);
static_assert(offsetof(DocumentHeader, menuCount) == 166);
static_assert(offsetof(DocumentHeader, menuEntry) == 167);
static_assert(offsetof(DocumentHeader, chunkLastLine) == 2463);
static_assert(offsetof(DocumentHeader, lineCount) == 2477);
static_assert(offsetof(DocumentHeader, lineStart) == 2479);
static_assert(offsetof(DocumentHeader, sectionCount) == 36079);
static_assert(offsetof(DocumentHeader, sectionStart) == 36080);
static_assert(offsetof(DocumentHeader, phraseCoded) == 36360);
static_assert(offsetof(DocumentHeader, infoCount) == 36361);
static_assert(offsetof(DocumentHeader, infoLine) == 36362);
static_assert(offsetof(DocumentHeader, outputLevel) == 36952);
static_assert(offsetof(DocumentHeader, hiddenChar) == 36953);
static_assert(offsetof(DocumentHeader, menuPicture) == 36954);
static_assert(offsetof(DocumentHeader, pictureLines) == 36955);
static_assert(offsetof(DocumentHeader, blockLimit) == 36956);
static_assert(offsetof(DocumentHeader, reserved) == 36958);

using TextChunk = std::array<std::uint8_t, kChunkBytes>;

// A document as the program holds it: the header and its chunks, as one
// image of kHeaderBytes + chunkCount * kChunkBytes bytes.
struct DocumentImage {
  const DocumentHeader* header = nullptr;
  const TextChunk* chunks[kMaxChunks] = {nullptr, nullptr};
  std::uint8_t chunkCount = 0;
};
