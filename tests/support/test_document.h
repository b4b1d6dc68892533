#pragma once
// Small documents for the viewer's tests, laid out byte for byte (see
// hand_image.h): each line is given in its encoded form, without its CR.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/hand_image.h"

class TestDocument {
 public:
  // One chunk holding the lines; title "Test", no menu, no sections, scheme 0.
  explicit TestDocument(const std::vector<std::string>& encodedLines);
  TestDocument(const TestDocument&) = delete;  // image() points into the bytes
  TestDocument& operator=(const TestDocument&) = delete;
  TestDocument(TestDocument&&) = default;  // the bytes stay where they are
  TestDocument& operator=(TestDocument&&) = default;

  DocumentHeader& header() { return bytes_.header(); }
  const DocumentImage& image() const { return image_; }

  void SetSections(const std::vector<std::uint16_t>& starts);  // also clears the menu
  void SetMenu(const std::vector<std::string>& entries);       // menuCount entries, as given
  void SetTitle(const std::string& title);
  // Sections, each with the menu entry that names it.
  struct MenuSection {
    std::uint16_t start;  // first line of the section
    std::string entry;    // its menu entry
  };
  void SetMenuSections(const std::vector<MenuSection>& sections);

 private:
  HandImage bytes_;      // header and chunk, laid out by hand
  DocumentImage image_;  // the view of bytes_ the viewer reads
};

// "Line 1", "Line 2", ... "Line n".
std::vector<std::string> NumberedLines(int n);
