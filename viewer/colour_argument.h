#pragma once
// Reading the command-line colour scheme number the way the run time's
// text-to-integer conversion reads a number.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Leading blanks, an optional sign, then decimal digits or "$" and hex
// digits, and nothing after them; empty when the text is not such a number
// (or does not fit a 16-bit integer).
std::optional<std::int32_t> ParseRuntimeInteger(std::string_view text);

// What the command line asks of the colour scheme.
struct ColourArgument {
  bool given = false;        // exactly one argument was there
  bool valid = false;        // ... and it reads as a scheme number 0..18
  std::uint8_t scheme = 0;   // the number, when valid
};

// Only a single argument counts; its first 6 characters are read.
ColourArgument ReadColourArgument(const std::vector<std::string>& arguments);
