// Prints the plain text of every line of a document image (.img), one line
// each, as the page display shows it (hidden prefixes left out), so that
// another pager can be given the same text (UTF-8, the screen's glyphs). Used by compare_less.sh.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "docstore/document_image.h"
#include "docstore/line_decoder.h"
#include "docstore/line_prefix.h"
#include "platform/cp437.h"
#include "platform/utf8.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DOCUMENT.img\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto image = ViewImageBytes(bytes.data(), bytes.size());
  if (!image) {
    std::fprintf(stderr, "%s: not a document image\n", argv[1]);
    return 1;
  }
  DecoderState state;
  const std::uint8_t textColour = 0x07;
  LineDecoder decoder(*image->header, *image, state, textColour);
  for (std::uint16_t n = 1; n <= image->header->lineCount; ++n) {
    std::string text(decoder.LineText(n, EmphasisCodes::kDropped).view());
    // The prefix the page hides; an open tag, which no built document has, stays.
    if (IsScreenOnly(text) || ProgramTagClosed(text)) text.erase(0, HiddenPrefixLength(text));
    std::string shown;
    for (const char c : text) {
      const auto b = static_cast<unsigned char>(c);
      if (b == image->header->hiddenChar) continue;
      // The screen's own glyphs in UTF-8, so less shows (and sends) the same.
      if (b >= 32 && b < 127) {
        shown += c;
      } else {
        AppendUtf8(shown, b == 12 ? U' ' : Cp437ToUnicode(b));
      }
    }
    std::printf("%s\n", shown.c_str());
  }
  return 0;
}
