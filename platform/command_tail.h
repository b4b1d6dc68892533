#pragma once
// The command tail of a program run: the text DOS hands to the program
// (at most 126 characters, ending at a carriage return) and its words as the
// program's start-up code splits them into arguments.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kMaxCommandTail = 126;

// The tail as DOS passes it: cut at the first CR or NUL (neither can reach a
// program inside its tail) and to 126 characters.
std::string_view CommandTailText(std::string_view tail);

// The tail's words: blanks (space, tab) separate them; double quotes group
// blanks into a word and are themselves dropped; an unclosed quote runs to
// the end; "" gives an empty word. Backslashes are plain characters (DOS
// paths end in them). Bytes are passed unchanged.
std::vector<std::string> SplitCommandTail(std::string_view tail);
