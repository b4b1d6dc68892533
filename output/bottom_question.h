#pragma once
// The one-letter questions on the bottom row: the text with its default
// letter at the cursor, the cursor on that letter, keys read until an
// allowed one.

#include <cstdint>
#include <string_view>

#include "output/output_services.h"

// Writes text, the default letter and a blank at the cursor in the text
// attribute and puts the cursor on the letter.
void WriteQuestion(OutputServices& s, std::string_view text, char defaultLetter);

// Reads keys, upper-cased, until one that is not extended and is in allowed
// (Enter and Esc included only when listed); answers that key.
std::uint8_t ReadAnswerKey(OutputServices& s, std::string_view allowed);
