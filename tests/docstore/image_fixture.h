#pragma once
// Document images made by hand for the store's tests (see hand_image.h), and
// byte strings to write their lines with.

#include <initializer_list>
#include <string>

#include "tests/support/hand_image.h"

// Bytes written as a string literal with embedded zeros.
inline std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}
