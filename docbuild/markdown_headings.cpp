#include "docbuild/markdown_headings.h"

std::u32string SectionName(const Cells& heading, std::uint32_t offset, MarkdownNotes& notes) {
  std::u32string name;
  for (const Cell& c : heading) name.push_back(c.ch == U'\n' ? U' ' : c.ch);
  while (!name.empty() && name.front() == U' ') name.erase(name.begin());
  while (!name.empty() && name.back() == U' ') name.pop_back();
  if (name.size() > kMaxSectionName) {
    notes.Warn(offset, "the section name is cut to 40 characters for the menu");
    name.resize(kMaxSectionName);
    while (!name.empty() && name.back() == U' ') name.pop_back();
  }
  return name;
}
