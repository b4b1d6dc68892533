#pragma once
// Upper-casing as DOS and the viewer do it: a to z become A to Z and every
// other byte stays, code page 437 letters above 127 included. Key codes,
// find text, file and device names and drive letters all go through here;
// std::toupper would ask the host's locale instead.

#include <cstdint>
#include <string>
#include <string_view>

constexpr std::uint8_t UpperCasedCode(std::uint8_t code) {
  return code >= 'a' && code <= 'z' ? static_cast<std::uint8_t>(code - 'a' + 'A') : code;
}

constexpr char UpperCasedChar(char c) { return static_cast<char>(UpperCasedCode(static_cast<std::uint8_t>(c))); }

inline std::string UpperCasedText(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperCasedChar(c);
  return upper;
}
