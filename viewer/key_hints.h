#pragma once
// The key hints written on a row ("<H>elp", "<T>o file", " F1,"): which key a
// hint stands for and the cells it covers, so that a click on a hint does what
// its key does. Pure: the row's text and a column in, the key out.

#include <cstdint>
#include <optional>
#include <string_view>

struct HintKey {
  std::uint8_t code = 0;   // the key code as the key loops compare it
  bool extended = false;   // an extended key (F1's scan code)
};

// The key of the hint that covers column (1-based) of rowText (the row's
// characters from column 1); empty where no hint is, and for columns before
// firstColumn (the part of the row that is not hints, such as a title).
// A hint is "<" letter ">" and the word or words after it up to a comma or a
// blank before anything but a lower-case letter, or " F1" before a comma; the
// letters it takes are the main loop's hint keys, H I M F R P T Q.
std::optional<HintKey> KeyHintAt(std::string_view rowText, std::uint8_t column, std::uint8_t firstColumn = 1);
