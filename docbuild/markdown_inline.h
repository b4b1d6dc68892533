#pragma once
// Inline text of Markdown as styled cells: UTF-8 decoded, entities turned
// into their characters.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "docbuild/markdown_cells.h"
#include "docbuild/markdown_characters.h"


// The characters an HTML entity ("&amp;", "&#233;", any of HTML5's names)
// stands for; empty for a name HTML does not know, which stays as written.
std::optional<std::u32string> EntityText(std::string_view entity);

// Appends text in one style, each character as code page 437 shows it;
// offset is the file offset of utf8[0]. A TAB is a blank of the running
// text.
void AppendText(Cells& cells, std::string_view utf8, std::uint32_t offset, Style style, CharacterMap& chars);

// Appends one character as code page 437 shows it.
void AppendChar(Cells& cells, char32_t c, std::uint32_t offset, Style style, CharacterMap& chars);
