/*
 * Turns heading cells into one-line names, shortens them for the menu and the title, and picks how
 * deep headings may make sections.
 */
#include "docbuild/markdown_headings.h"

std::u32string HeadingText(const Cells& heading) {
  std::u32string name;
  for (const Cell& c : heading)
    if (!c.address) name.push_back(c.ch == U'\n' ? U' ' : c.ch);
  while (!name.empty() && name.front() == U' ') name.erase(name.begin());
  while (!name.empty() && name.back() == U' ') name.pop_back();
  return name;
}

std::u32string CutName(std::u32string name, std::size_t max) {
  if (name.size() <= max) return name;
  // max must be at least 2, or the subtraction wraps; at 30, a 31-character name keeps 28 and the
  // dots.
  name.resize(max - 2);
  while (!name.empty() && name.back() == U' ') name.pop_back();
  return name + U"..";
}

unsigned SectionLevels(const std::vector<HeadingSection>& headings, std::size_t maxSections) {
  std::size_t first = 0;
  for (const HeadingSection& h : headings) first += h.level == 1;
  if (headings.size() <= maxSections) return 2;
  return first <= maxSections ? 1 : 0;
}
