#pragma once
// The bytes one document line becomes in a file written by send to file.

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::string_view kFileLineEnd = "\r\n";

// What the file text of a line depends on besides the line.
struct FileTextRules {
  std::uint8_t leftMargin;  // blanks in front of every line
  std::uint8_t hiddenChar;  // the page-break mark, never written
};

// Whether a line with this text is left out of files and print: a text line
// that starts with the screen-only marker. A run line never is, whatever its
// runs spell.
bool IsScreenOnlyLine(std::string_view text, bool isRunLine);

// The margin and the text, cut to 255 characters, as print and file take it.
std::string WithMargin(std::string_view text, std::uint8_t leftMargin);

// One character of the text as the file has it: switch-on codes become "<",
// switch-off codes ">", a form feed a blank. Nothing (false) for hiddenChar.
bool FileCharacter(std::uint8_t ch, std::uint8_t hiddenChar, std::uint8_t& written);

// Appends the file bytes of a line (its text from LineText with codes kept)
// and its line end to out; appends nothing and answers false for a line that
// is left out.
bool AppendFileLine(std::string_view text, bool isRunLine, const FileTextRules& rules, std::string& out);
