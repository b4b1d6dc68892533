/*
 * Builds a one-chunk document in memory and lets a test alter its header afterwards. The
 * constructor lays out the lines, fills in colours and title, then takes the view that image()
 * hands out. The setters write to the header in bytes_ and do not take the view again.
 */
#include "tests/support/test_document.h"

#include <stdexcept>

namespace {

HandImage Laid(const std::vector<std::string>& encodedLines) {
  // Runs while bytes_ is being initialised, so an empty list throws before any header is touched.
  if (encodedLines.empty()) throw std::invalid_argument("line count");
  // Fields left unset are zero; the tests set those they look at.
  return MakeHandImage(encodedLines, /*phraseCoded=*/false, /*firstChunkLines=*/0, /*unsetFill=*/0);
}

}  // namespace

TestDocument::TestDocument(const std::vector<std::string>& encodedLines) : bytes_(Laid(encodedLines)) {
  DocumentHeader& h = bytes_.header();
  h.ownBarColour = 0x80;
  h.ownTextColour = 0x07;
  h.ownEmphasis1Colour = 0x0C;
  h.ownEmphasis2Colour = 0x0A;
  h.ownEmphasis3Colour = 0x0E;
  h.title = PString<30>("Test");
  image_ = bytes_.view();
}

void TestDocument::SetSections(const std::vector<std::uint16_t>& starts) {
  header().sectionCount = static_cast<std::uint8_t>(starts.size());
  // Slots count from 1: starts {1, 5} fill sectionStart[1] and [2], and slot 0 is left alone.
  for (std::size_t i = 0; i < starts.size(); ++i) header().sectionStart[i + 1] = starts[i];
  header().menuCount = 0;
}

void TestDocument::SetMenu(const std::vector<std::string>& entries) {
  header().menuCount = static_cast<std::uint8_t>(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) header().menuEntry[i + 1] = PString<40>(entries[i]);
}

void TestDocument::SetMenuSections(const std::vector<MenuSection>& sections) {
  std::vector<std::uint16_t> starts;
  std::vector<std::string> entries;
  for (const MenuSection& s : sections) {
    starts.push_back(s.start);
    entries.push_back(s.entry);
  }
  // Sections go first, because SetSections sets menuCount to 0 and would wipe a menu set before
  // it.
  SetSections(starts);
  SetMenu(entries);
}

void TestDocument::SetTitle(const std::string& title) { header().title = PString<30>(title); }

std::vector<std::string> NumberedLines(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("Line " + std::to_string(i));
  return lines;
}
