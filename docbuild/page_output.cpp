/*
 * Fills marked places in an HTML page by searching for fixed opening tags and swapping the text up
 * to the next closing tag. AttachToPage packs the image with Deflated and Base64, writes the page
 * names as a JSON array and passes the growing page through Replaced once for each place. Each
 * kind of content is encoded so that it cannot hold the tag that closes its place, so a filled
 * page can be filled again.
 */
#include "docbuild/page_output.h"

#include <zlib.h>

namespace {

// Must match the viewer page character for character, attribute order included: IsGenericWebViewer
// and Replaced both search for these exact strings.
constexpr std::string_view kDocumentOpen = "<script id=\"viewer-document\" type=\"application/octet-stream\">";
constexpr std::string_view kPagesOpen = "<script id=\"viewer-pages\" type=\"application/json\">";
constexpr std::string_view kScriptClose = "</script>";
constexpr std::string_view kTitleOpen = "<title>";
constexpr std::string_view kTitleClose = "</title>";

// The page with what stands between open and the next close replaced.
std::string Replaced(std::string page, std::string_view open, std::string_view close, std::string_view content) {
  // The tags themselves stay; a page that lacks either one comes back unchanged.
  const std::size_t start = page.find(open);
  if (start == std::string::npos) return page;
  const std::size_t from = start + open.size();
  const std::size_t end = page.find(close, from);
  if (end == std::string::npos) return page;
  return page.replace(from, end - from, content);
}

std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// A page name as a JSON string: the names are file names without quotes or
// controls, but a stray one must not end the script.
std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || c == '<' || c == '>') {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::vector<std::uint8_t> Deflated(const std::vector<std::uint8_t>& bytes) {
  // An upper bound for the compressed size; compress2 then sets size to the bytes really used, and
  // out is cut to that.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<std::uint8_t> out(size);
  if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK) {
    return {};
  }
  out.resize(size);
  return out;
}

bool IsGenericWebViewer(std::string_view page) {
  return page.find(kDocumentOpen) != std::string_view::npos && page.find(kPagesOpen) != std::string_view::npos;
}

std::string Base64(const std::vector<std::uint8_t>& bytes) {
  constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t a = bytes[i];
    const std::uint32_t b = i + 1 < bytes.size() ? bytes[i + 1] : 0;
    const std::uint32_t c = i + 2 < bytes.size() ? bytes[i + 2] : 0;
    // Missing bytes count as zero here and show as = below: 0x4d 0x61 gives 0x4d6100, sextets 19,
    // 22, 4 and 0, so TWE=.
    const std::uint32_t triple = a << 16 | b << 8 | c;
    out += kAlphabet[(triple >> 18) & 63];
    out += kAlphabet[(triple >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(triple >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[triple & 63] : '=';
  }
  return out;
}

std::string AttachToPage(std::string_view page, const std::vector<std::uint8_t>& image, std::string_view title,
                         const std::vector<std::string>& pagesBeside) {
  std::string pages = "[";
  for (std::size_t i = 0; i < pagesBeside.size(); ++i) pages += (i ? "," : "") + JsonString(pagesBeside[i]);
  pages += "]";
  std::string out = Replaced(std::string(page), kDocumentOpen, kScriptClose, Base64(Deflated(image)));
  out = Replaced(std::move(out), kPagesOpen, kScriptClose, pages);
  // Without a title the page keeps the one it has.
  if (!title.empty()) out = Replaced(std::move(out), kTitleOpen, kTitleClose, Escaped(title));
  return out;
}
