#pragma once
// The source of the largest document the builder makes: the most lines a
// document may have (16800), each as long as still lets all of them fit into
// the two chunks. Shared by bench_search.cpp and largest_source.cpp (which
// bench/compare_find_less.sh compiles to give less the same text).

#include <cstddef>
#include <random>
#include <string>

inline constexpr std::size_t kLargestLines = 16800;
inline constexpr const char* kMissingWord = "zebra";  // in no line of the document

// 16800 lines of words, in sections of 300 lines, without a menu (the viewer
// opens on its first page). Each line takes words until it has `width`
// characters, or one more in `longer` lines of every ten.
inline std::string LargestDocumentSource(std::size_t width, std::size_t longer) {
  static const char* const kWords[] = {"the", "index", "of", "articles", "and", "a", "printer", "memory", "with",
                                       "disk", "that", "is", "for", "program", "screen", "to", "in", "their",
                                       "which", "reading", "information", "national", "operation", "mentioned",
                                       "there", "would", "could", "Keyboard", "EXPANDED", "Colour"};
  std::mt19937 random(1);
  std::string source = "title: Largest\n---\n";
  for (std::size_t n = 0; n < kLargestLines; ++n) {
    if (n % 300 == 0) source += "@section Part " + std::to_string(n / 300 + 1) + "\n";
    std::string line;
    const std::size_t target = width + (n % 10 < longer ? 1 : 0);
    while (line.size() < target) line += std::string(kWords[random() % std::size(kWords)]) + " ";
    source += line + "\n";
  }
  return source;
}
