#pragma once
// Length-prefixed strings of fixed capacity, the runtime's string type.
// Characters are code page 437 bytes; the record can be copied as raw bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <std::size_t Capacity>
struct PString {
  static_assert(Capacity >= 1 && Capacity <= 255, "a length byte holds at most 255");

  std::uint8_t length = 0;       // characters in use, 0..Capacity
  char chars[Capacity] = {};     // only the first `length` count

  PString() = default;
  PString(std::string_view text) { Assign(text); }  // NOLINT: converts freely, cut to capacity

  static constexpr std::size_t capacity() { return Capacity; }
  std::size_t size() const { return length; }
  bool empty() const { return length == 0; }
  const char* data() const { return chars; }
  char* data() { return chars; }
  std::string_view view() const { return std::string_view(chars, length); }
  operator std::string_view() const { return view(); }  // NOLINT
  std::string str() const { return std::string(chars, length); }

  // 1-based access, as the document and screen texts count positions.
  char& at1(std::size_t pos) { return chars[pos - 1]; }
  char at1(std::size_t pos) const { return chars[pos - 1]; }
  char& operator[](std::size_t i) { return chars[i]; }
  char operator[](std::size_t i) const { return chars[i]; }

  // Assigning or appending past the capacity keeps what fits.
  void Assign(std::string_view text) {
    length = static_cast<std::uint8_t>(std::min(text.size(), Capacity));
    if (length > 0) std::memcpy(chars, text.data(), length);  // an empty view may hold no pointer
  }
  void Append(std::string_view text) {
    std::size_t n = std::min(text.size(), Capacity - length);
    if (n > 0) std::memcpy(chars + length, text.data(), n);
    length = static_cast<std::uint8_t>(length + n);
  }
  void Append(char c) {
    if (length < Capacity) chars[length++] = c;
  }
  void Truncate(std::size_t n) {
    if (n < length) length = static_cast<std::uint8_t>(n);
  }
  bool Full() const { return length == Capacity; }

  friend bool operator==(const PString& a, const PString& b) { return a.view() == b.view(); }
  friend bool operator==(const PString& a, std::string_view b) { return a.view() == b; }
};

using String255 = PString<255>;
using String80 = PString<80>;
