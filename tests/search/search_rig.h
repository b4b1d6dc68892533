#pragma once
// A viewer on a fresh modelled PC over a small hand-laid document, for the
// find tests. The PC watches the bottom row: at every keyboard poll made
// while the progress display is up, and at every delay, it notes what the
// row shows, so the tests see the progress figures and the miss messages
// that the program overwrites afterwards.
//
//   SearchRig rig(NumberedLines(1000), {200, 500});  // sections at 200 and 500
//   rig.Start();
//   rig.Press().Type("f").Type("Line 7").Enter().Type("g");
//   rig.HandleKeys();
//   EXPECT_EQ(rig.view().topLine, 1);
//
// Lines are given in their encoded form, without the CR; the document has no
// phrase coding, so every byte is a character unless it is an emphasis code.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host_file_system.h"
#include "platform/model/model_dos.h"
#include "platform/pc/pc_machine.h"
#include "tests/support/hand_image.h"
#include "tests/support/rig_basics.h"
#include "tests/support/scripted_keyboard.h"
#include "tests/support/test_pc.h"
#include "tests/support/test_process.h"
#include "tests/support/test_document.h"
#include "app/viewer.h"

inline constexpr std::string_view kSearchingText = " Searching (";

inline std::string ScreenRow(VisibleScreen& screen, std::uint8_t row) {
  const auto cells = screen.Cells();
  std::string text;
  for (std::size_t col = 0; col < 80; ++col) text.push_back(static_cast<char>(cells[(row - 1u) * 160u + col * 2]));
  return text;
}

// Keys from a script; each poll while the progress display is up notes the
// four cells inside its brackets.
class WatchingKeyboard : public ScriptedKeyboard {
 public:
  bool KeyWaiting() override {
    // A second ask about the same waiting key is the read that follows a poll.
    if (screen != nullptr && !keyAnnounced_) {
      const std::string bottom = ScreenRow(*screen, screen->Rows());
      if (bottom.starts_with(kSearchingText)) progressSeen.push_back(bottom.substr(12, 4));
    }
    keyAnnounced_ = ScriptedKeyboard::KeyWaiting();
    return keyAnnounced_;
  }
  BiosKey ReadKey() override {
    keyAnnounced_ = false;
    return ScriptedKeyboard::ReadKey();
  }
  VisibleScreen* screen = nullptr;        // the screen to watch, once it exists
  std::vector<std::string> progressSeen;  // columns 13..16 at each poll during a search

 private:
  bool keyAnnounced_ = false;  // the last poll answered yes and the key is not read yet
};

// Delays that only record, with the bottom row as each one began.
class WatchingSleeper : public RecordingSleeper {
 public:
  void Sleep(unsigned milliseconds) override {
    RecordingSleeper::Sleep(milliseconds);
    if (screen != nullptr) {
      const std::uint8_t row = screen->Rows();
      rowsDuringDelays.push_back(ScreenRow(*screen, row));
      const auto cells = screen->Cells();
      std::vector<std::uint8_t> attrs;
      for (std::size_t col = 0; col < 80; ++col) attrs.push_back(cells[(row - 1u) * 160u + col * 2 + 1]);
      attrsDuringDelays.push_back(attrs);
    }
    delays.push_back(milliseconds);
  }
  VisibleScreen* screen = nullptr;             // the screen to watch
  std::vector<std::string> rowsDuringDelays;   // bottom row at each delay
  std::vector<std::vector<std::uint8_t>> attrsDuringDelays;  // its attributes, columns 1..80
  std::vector<unsigned> delays;                // milliseconds each delay asked for
};

// The modelled PC of the rig, with TestPc's way of reading the screen.
struct SearchPc {
  explicit SearchPc(const PcConfig& config) : pc(config, keys, process, files, model.services, sleeper) {
    keys.screen = &pc;
    sleeper.screen = &pc;
  }
  WatchingKeyboard keys;
  TestProcess process;
  HostFileSystem files;
  ModelDos model;  // the DOS of the machine; find uses none of it
  WatchingSleeper sleeper;
  PcMachine pc;

  Machine& machine() { return pc.machine(); }
  std::string RowText(std::uint8_t row) { return ScreenRow(pc, row); }
  std::uint8_t AttrAt(int column, std::uint8_t row) { return pc.Cells()[(row - 1u) * 160u + (column - 1u) * 2 + 1]; }
  std::uint8_t CharAt(int column, std::uint8_t row) { return pc.Cells()[(row - 1u) * 160u + (column - 1u) * 2]; }
  std::uint8_t CursorColumn() { return pc.CursorColumn(); }
  bool CursorVisible() { return pc.CursorVisible(); }
};

// The viewer tests' document with the sections and margin of a search case.
inline TestDocument SearchImage(const std::vector<std::string>& lines, const std::vector<std::uint16_t>& sections,
                                std::uint8_t leftMargin) {
  TestDocument document(lines);
  document.SetSections(sections);
  document.header().leftMargin = leftMargin;
  return document;
}

struct SearchDocument {
  std::vector<std::string> lines;       // encoded lines without their CR
  std::vector<std::uint16_t> sections;  // section start lines, ascending
  std::uint8_t leftMargin = 0;          // the header's left margin
};

struct SearchRig : RigBasics<SearchRig> {
  explicit SearchRig(const SearchDocument& document, const PcConfig& config = {})
      : document(SearchImage(document.lines, document.sections, document.leftMargin)),
        pc(config),
        viewer(pc.machine(), this->document.image()) {}
  explicit SearchRig(const std::vector<std::string>& lines) : SearchRig(SearchDocument{lines, {}, 0}) {}
  SearchRig(const SearchRig&) = delete;
  SearchRig& operator=(const SearchRig&) = delete;

  // F, the text, Enter, then the answer to the G/L question.
  void Find(const std::string& text, const std::string& range) {
    Press().Type("f").Type(text).Enter().Type(range);
    HandleKeys();
  }

  SearchState& search() { return viewer.state().search; }
  const ColourSet& colours() { return viewer.run().colours; }
  std::string Row(std::uint8_t row) {
    std::string text = pc.RowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // The columns of a row shown in the found colour.
  std::vector<int> FoundColumns(std::uint8_t row) {
    std::vector<int> columns;
    for (int col = 1; col <= 80; ++col) {
      if (pc.AttrAt(col, row) == colours().found) columns.push_back(col);
    }
    return columns;
  }

  TestDocument document;  // the document, laid out by hand
  SearchPc pc;
  Viewer viewer;
};

