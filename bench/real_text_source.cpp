// Prints the source of the document shaped like real text
// (bench/real_text_document.h) for docbuild. Used by compare_less.sh.

#include <cstdio>

#include "bench/real_text_document.h"

int main() {
  const std::string source = RealTextDocumentSource();
  std::fwrite(source.data(), 1, source.size(), stdout);
  return 0;
}
