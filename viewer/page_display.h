#pragma once
// The page display: document lines on the text rows, the title row and the
// status row with their key hints, the position indicator with the section
// name, bottom-row messages, and two small writing helpers.

#include <cstdint>
#include <string_view>

#include "viewer/viewer_context.h"

class PageDisplay {
 public:
  explicit PageDisplay(ViewerContext& context) : context_(context) {}

  void DrawLine(std::uint16_t n, std::uint8_t row);  // line n on the row, columns 1..80
  void DrawPage();                                   // lines topLine.. on rows 2..screenRows-1
  void DrawStatusLines();                            // title row, status row, then DrawPosition
  void DrawPosition();                               // bottom line number, percentage, section name
  // The title row drawn whole with section i's name centred between left and right.
  void DrawSectionName(std::uint8_t i, std::uint8_t left, std::uint8_t right);
  void PutCentred(std::uint8_t left, std::uint8_t right, std::uint8_t row, CellAttr attr, std::string_view text);
  void PutAtCursor(std::string_view text);           // at the text cursor in the text attribute
  void ShowMessage(std::string_view text);           // bottom row, waits for a key, then DrawStatusLines

 private:
  ViewerContext& context_;
};

// The fixed texts of the title and status rows.
String255 TitleRowText(const DocumentHeader& header, bool helpFound);
// The key hints at the right end of the title row.
String255 TitleRowHints(const DocumentHeader& header, bool helpFound);
String255 StatusRowText(std::uint8_t outputLevel);
// The position indicator: the bottom line in 5 columns, the percentage in 4, "%".
PString<10> PositionText(std::uint16_t bottom, std::uint16_t lineCount);
