#pragma once
// Small documents for the viewer's tests, laid out byte for byte: each line
// is given in its encoded form (without the closing CR), so a test can put
// emphasis codes, phrase codes, prefixes and run lines exactly where it wants.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "docstore/document_header.h"

class TestDocument {
 public:
  // One chunk holding the lines; title "Test", no menu, no sections, scheme 0.
  explicit TestDocument(const std::vector<std::string>& encodedLines);

  DocumentHeader& header() { return *header_; }
  const DocumentImage& image() const { return image_; }

  void SetSections(const std::vector<std::uint16_t>& starts);  // also clears the menu
  void SetMenu(const std::vector<std::string>& entries);       // menuCount entries, as given
  void SetTitle(const std::string& title);

 private:
  std::unique_ptr<DocumentHeader> header_;
  std::unique_ptr<TextChunk> chunk_;
  DocumentImage image_;
};

// "Line 1", "Line 2", ... "Line n".
std::vector<std::string> NumberedLines(int n);
