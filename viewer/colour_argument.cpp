/*
 * Turns the command-line arguments into a colour scheme choice. The argument is cut to its first
 * characters, parsed as a signed 16-bit integer and accepted only inside the scheme range, so
 * unreadable text and an out-of-range number end alike: given but not valid.
 */
#include "viewer/colour_argument.h"

#include <cstddef>

#include "viewer/colour_schemes.h"

namespace {

constexpr std::size_t kArgumentCharsRead = 6;
constexpr std::int32_t kIntegerMin = -32768, kIntegerMax = 32767;

int DigitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (base == 16 && c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (base == 16 && c >= 'A' && c <= 'F') v = c - 'A' + 10;
  return v < base ? v : -1;
}

}  // namespace

std::optional<std::int32_t> ParseRuntimeInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  // Refuses text with no digits: empty, all blanks, a bare sign or a bare "$".
  if (i == text.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], base);
    if (digit < 0) return std::nullopt;
    value = value * base + digit;
    // Tested at each digit so that long input cannot overflow value. 32768 still passes, since a
    // minus sign may turn it into -32768; without one the range check below refuses it.
    if (value > -static_cast<std::int64_t>(kIntegerMin)) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < kIntegerMin || value > kIntegerMax) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

ColourArgument ReadColourArgument(const std::vector<std::string>& arguments) {
  ColourArgument result;
  if (arguments.size() != 1) return result;
  result.given = true;
  // Cut before parsing: "0000017" is read as "000001" and selects scheme 1.
  const std::string_view text = std::string_view(arguments[0]).substr(0, kArgumentCharsRead);
  const std::optional<std::int32_t> number = ParseRuntimeInteger(text);
  if (number && *number >= 0 && *number <= kLastColourScheme) {
    result.valid = true;
    result.scheme = static_cast<std::uint8_t>(*number);
  }
  return result;
}
