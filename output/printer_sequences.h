#pragma once
// The two printer families' byte sequences and the plain replacements of the
// line-drawing characters.

#include <cstdint>

#include "output/output_state.h"

// The sequences of a family; Epson's start of a run carries the page length
// in its low 8 bits.
PrinterSequences SequencesFor(PrinterFamily family, std::int16_t pageLength);

// The sequence that stands for an emphasis code; null for any other byte.
const PString<7>* SequenceForCode(const PrinterSequences& sequences, std::uint8_t code);

// The ASCII character a line-drawing character prints as with alternative
// line drawing on; the character itself for every other one.
std::uint8_t AlternativeLineCharacter(std::uint8_t ch);
