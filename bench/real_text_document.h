#pragma once
// A document of the most lines a document may have (16800), shaped like the
// text people write rather than like a word list: sections with a heading and
// a rule under it, paragraphs of lines of uneven length with a blank line
// between them, lists, a rule now and then, and a few lines longer than the
// screen is wide. Its blank and repeated rows are what a page move on a real
// document brings to the frame writer. Shared by bench_terminal.cpp and
// real_text_source.cpp (which bench/compare_less.sh compiles to give the
// viewer, less and most the same text).

#include <cstddef>
#include <random>
#include <string>

inline constexpr std::size_t kRealTextLines = 16800;
inline constexpr std::size_t kRealTextSectionLines = 300;
// A word every section's text has a few times, far apart: the find the benches repeat.
inline constexpr const char* kRealTextFindWord = "quartz";

inline std::string RealTextDocumentSource() {
  static const char* const kWords[] = {"the", "of", "and", "a", "to", "in", "is", "it", "that", "for", "on",
                                       "with", "as", "was", "by", "at", "from", "or", "an", "this", "which",
                                       "be", "are", "not", "but", "all", "can", "one", "disk", "file",
                                       "printer", "memory", "screen", "program", "keyboard", "article",
                                       "index", "page", "line", "section", "reader", "column", "text"};
  std::mt19937 random(7);
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  auto words = [&](std::size_t width) {
    std::string line;
    while (line.size() < width) {
      if (!line.empty()) line += ' ';
      line += pick(400) == 0 ? kRealTextFindWord : kWords[pick(std::size(kWords))];
    }
    return line;
  };
  std::string source = "title: Real Text\n---\n";
  std::size_t lines = 0;
  auto add = [&](const std::string& line) {
    if (lines < kRealTextLines) source += line + "\n";
    ++lines;
  };
  for (std::size_t section = 1; lines < kRealTextLines; ++section) {
    const std::size_t end = lines + kRealTextSectionLines;
    source += "@section Part " + std::to_string(section) + "\n";
    add("{1}PART " + std::to_string(section) + "{/1}");
    add("@run plain '='*78");
    add("");
    while (lines + 8 < end) {
      const std::size_t kind = pick(12);
      if (kind == 0) {
        // A rule between parts of the text, the same row every time.
        add("@run plain '-'*78");
      } else if (kind == 1) {
        // A short list.
        for (std::size_t i = 0, n = 2 + pick(3); i < n; ++i) add("  - " + words(8 + pick(14)));
      } else {
        // A paragraph: lines of uneven length, the last one short, now and then one past the screen's edge.
        for (std::size_t i = 0, n = 1 + pick(4); i < n; ++i) {
          std::size_t width = i + 1 == n ? 4 + pick(12) : 10 + pick(16);
          if (pick(50) == 0) width = 90 + pick(50);
          add(words(width));
        }
      }
      add("");
    }
    while (lines < end) add("");
  }
  return source;
}
