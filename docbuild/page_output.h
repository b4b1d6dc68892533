#pragma once
// The web page docbuild --html writes: the generic web viewer's page (one
// self-contained HTML file, built by CMake with emscripten) with the
// document image inside it, the document's title as the page's, and the
// names of the pages beside it that the document's program lines may open.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Whether the page is the generic web viewer (with or without a document).
bool IsGenericWebViewer(std::string_view page);

// The page with the image (zlib-compressed, in base64), the title (UTF-8) and the pages
// beside it (names without ".html"); a document attached earlier is replaced.
std::string AttachToPage(std::string_view page, const std::vector<std::uint8_t>& image, std::string_view title,
                         const std::vector<std::string>& pagesBeside);

// The bytes in the zlib format (RFC 1950), as the page's DecompressionStream
// ("deflate") takes them.
std::vector<std::uint8_t> Deflated(const std::vector<std::uint8_t>& bytes);

// RFC 4648 base64 with padding.
std::string Base64(const std::vector<std::uint8_t>& bytes);
