#pragma once
// Inline text of Markdown as styled cells: UTF-8 decoded, entities turned
// into their characters.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "docbuild/markdown_cells.h"

// Decodes UTF-8 leniently: a byte that is not valid UTF-8 becomes U+FFFD,
// which has no code page 437 form and is refused at its place.
std::u32string DecodeLenient(std::string_view text);

// The character an HTML entity ("&amp;", "&#233;") stands for; empty for one
// this does not know, which then stays as written.
std::optional<char32_t> EntityCharacter(std::string_view entity);

// Appends text in one style; offset is the file offset of utf8[0]. A TAB is
// a blank of the running text.
void AppendText(Cells& cells, std::string_view utf8, std::uint32_t offset, Style style);
