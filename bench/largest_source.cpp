// Prints the source of the largest document (bench/largest_document.h) for
// docbuild, with the width bench_search.cpp uses. Used by compare_find_less.sh.

#include <cstdio>

#include "bench/largest_document.h"

int main() {
  const std::string source = LargestDocumentSource(9, 6);
  std::fwrite(source.data(), 1, source.size(), stdout);
  return 0;
}
