// A long random run through the viewer on the model PC: random keys (mostly
// commands, then answers to the prompts they open) over documents with and
// without menus, sections, output and programs. After every key the view
// keeps its rules; between commands the window stack is empty, the heap is
// back to its level, nothing of a program run is left (EMS pages, swap file),
// and the screen shows the page of the view under a well-formed title row and
// status row. Quitting ends the process in the model: the run checks the exit
// code and goes on with a fresh viewer on the same document.
//
// The seed is fixed, so the run is the same in every build; VIEWER_RANDOM_SEED
// picks another, VIEWER_RANDOM_KEYS the number of keys per document. A
// failure names the document, the seed, the key and the keys before it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/viewer/random_keys.h"
#include "tests/support/viewer_rig.h"

namespace {

constexpr std::uint64_t kDefaultSeed = 20261224;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderSanitizer = true;
#else
constexpr bool kUnderSanitizer = false;
#endif
#else
constexpr bool kUnderSanitizer = false;
#endif
// Keys per document; the sanitizers make each key some ten times dearer.
constexpr std::uint32_t kDefaultKeys = kUnderSanitizer ? 5000 : 100000;
// No command of the viewer needs this many keys before it returns; one that
// does is stuck in a loop that ignores what it reads.
constexpr std::uint32_t kMostKeysInOneCommand = 5000;
constexpr std::size_t kHistoryKeys = 24;  // keys shown with a failure
constexpr std::uint8_t kMostHOffset = 193;  // Right stops at 186, the 8-column shift from 185 reaches 193

std::uint64_t SettingOr(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  return std::strtoull(text, nullptr, 0);
}

// One document of the run and the PC it is read on.
struct RunDocument {
  const char* name;                          // the test's name
  int lines;                                 // document lines
  PcConfig config;                           // adapter and rows
  std::vector<std::uint16_t> sections = {};  // section starts
  std::vector<std::string> menu = {};        // menu entries, one per section (needs as many sections)
  int programEvery = 0;                      // every n-th line names a program; 0 none
  std::uint8_t outputLevel = 0;              // 0 no output, 1 print, 2 print and file, 3 marked block only
  std::uint16_t blockLimit = 10;             // largest block in lines at output level 3
  bool ems = true;                           // expanded memory installed
  bool helpFile = true;                      // HELP.DOC beside the program
  std::uint8_t infoLines = 2;                // lines of the info box
  const char* title = "Test";                // the title row's title
  int emphasisEvery = 0;                     // every n-th text line carries emphasis codes; 0 none
  std::uint8_t leftMargin = 0;               // blank columns in front of every text line
};

// The program lines the documents carry, in turn: runnable ones with and
// without the pause and the swap, a missing program, and tags that run
// nothing (no colon, no name).
const char* const kProgramTags[] = {
    "[X:TOOL a  b]", "[X-P:TOOL]", "[X-S:TOOL \"x y\" z]", "[X:MISSING]", "[X TOOL]", "[X-P-S:TOOL -q]", "[X:]",
};

// Line n: "Line n" and up to 210 letters and blanks more,
// so that sideways moves meet short lines, cut lines and lines they pass.
std::string TextLine(int n) {
  std::string text = "Line " + std::to_string(n);
  const int extra = (n * 37) % 211;
  for (int i = 0; i < extra; ++i) text += static_cast<char>(i % 7 == 6 ? ' ' : 'a' + (n + i) % 26);
  return text;
}

std::vector<std::string> DocumentLines(const RunDocument& d) {
  std::vector<std::string> lines;
  for (int n = 1; n <= d.lines; ++n) {
    if (d.programEvery > 0 && n % d.programEvery == 0) {
      lines.push_back(std::string(kProgramTags[(n / d.programEvery) % std::size(kProgramTags)]) + " Program " +
                      std::to_string(n));
    } else if (n % 29 == 0) {
      lines.push_back("-C-Screen only " + std::to_string(n));
    } else if (d.emphasisEvery > 0 && n % d.emphasisEvery == 0) {
      // The codes 6, 16 and 3 switch to an emphasis colour, 4, 5 and 17 back.
      std::string text = TextLine(n);
      text.insert(std::min<std::size_t>(text.size(), 4), "\x06");
      if (text.size() > 30) text.insert(30, "\x05\x10");
      if (text.size() > 85) text.insert(85, "\x11\x03");
      if (n % 2 == 0) text += "\x04";
      lines.push_back(text);
    } else {
      lines.push_back(TextLine(n));
    }
  }
  return lines;
}

// What the page shows of an encoded line: the text after a run tag or the
// screen-only marker.
std::string DisplayText(const std::string& encoded) {
  if (encoded.rfind("-C-", 0) == 0) return encoded.substr(3);
  if (encoded.rfind("[X", 0) == 0) {
    const std::size_t close = encoded.find(']', 2);
    return close == std::string::npos ? std::string() : encoded.substr(close + 1);
  }
  return encoded;
}

bool IsEmphasisCode(char c) { return c == 3 || c == 4 || c == 5 || c == 6 || c == 16 || c == 17; }

// The 80 characters of a text row showing text (plain characters and
// emphasis codes, which take no column) behind a left margin, scrolled
// hOffset columns: the character at display position k (margin counted) in
// column k - hOffset, « in column 1 when scrolled, » in column 80 when the
// first character past it is followed by anything more.
std::string ExpectedRow(const std::string& text, std::uint8_t hOffset, std::uint8_t margin) {
  std::string row(80, ' ');
  std::size_t pos = 0;
  int column = margin + 1;
  if (hOffset > 0) {
    int width = margin;  // display columns passed
    while (pos < text.size() && width <= hOffset) {
      if (!IsEmphasisCode(text[pos])) ++width;
      ++pos;
    }
    row[0] = '\xAE';
    if (pos == text.size() && width <= hOffset) return row;  // nothing right of the offset
    column = width - hOffset + 1;
  }
  while (pos < text.size()) {
    const char c = text[pos++];
    if (IsEmphasisCode(c)) continue;
    if (column > 80) break;  // the first character past the edge, stepped over
    row[column - 1] = c;
    ++column;
  }
  if (column > 80 && pos < text.size()) row[79] = '\xAF';
  if (hOffset > 0) row[0] = '\xAE';
  return row;
}

struct Broken {
  std::string what;  // the rule broken
};

std::string Trimmed(const std::string& text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

class RandomRun {
 public:
  RandomRun(const RunDocument& d, std::uint64_t seed, std::uint32_t keys)
      : d_(d), lines_(DocumentLines(d)), doc_(lines_), keys_(seed), seed_(seed), keysWanted_(keys) {
    if (!d.menu.empty()) {
      std::vector<TestDocument::MenuSection> sections;
      for (std::size_t i = 0; i < d.menu.size(); ++i) sections.push_back({d.sections[i], d.menu[i]});
      doc_.SetMenuSections(sections);
      doc_.header().menuBoxColour = 0x1F;
      doc_.header().menuBarColour = 0x30;
    } else if (!d.sections.empty()) {
      doc_.SetSections(d.sections);
    }
    doc_.SetTitle(d.title);
    doc_.header().outputLevel = d.outputLevel;
    doc_.header().leftMargin = d.leftMargin;
    doc_.header().blockLimit = d.blockLimit;
    doc_.header().infoCount = d.infoLines;
    for (std::uint8_t i = 1; i <= d.infoLines; ++i) doc_.header().infoLine[i] = PString<58>("Information " + std::to_string(i));
    if (d.helpFile) {
      helpDir_ = std::filesystem::temp_directory_path() /
                 ("viewer-random-run-" + std::to_string(getpid()) + "-" + d.name);
      std::filesystem::create_directories(helpDir_);
      std::ofstream(helpDir_ / "HELP.DOC", std::ios::binary) << "Keys: what they do\r\nF: find\r\nQ: quit\r\n";
    }
    const std::uint8_t rows = ScreenRowsOf(d.config);
    const int lineCount = d.lines;
    maxTop_ = 1;
    if (lineCount > rows - 2) maxTop_ = static_cast<std::uint16_t>(lineCount - 1);
    for (std::uint16_t s : d.sections) maxTop_ = std::max(maxTop_, s);
  }
  ~RandomRun() {
    if (!helpDir_.empty()) std::filesystem::remove_all(helpDir_);
  }

  // Runs until the keys are used up or a rule breaks; the failure, if any.
  std::string Go() {
    while (keysRun_ < keysWanted_ && failure_.empty()) Session();
    return failure_;
  }

  std::uint32_t keysRun() const { return keysRun_; }
  std::uint32_t commands() const { return commands_; }
  std::uint32_t sessions() const { return sessions_; }
  std::uint32_t programRuns() const { return programRuns_; }
  std::uint32_t findHits() const { return findHits_; }
  std::uint32_t markedCommands() const { return markedCommands_; }
  std::uint32_t quitsByQ() const { return quitsByQ_; }
  std::uint32_t exits() const { return exits_; }
  std::uint64_t printedBytes() const { return printedBytes_; }
  std::uint64_t filesMade() const { return filesMade_; }
  // "Down 3942, Up 2932, ...": the keys the main loop handled, most first.
  std::string CommandFigures() const {
    std::vector<std::pair<std::uint32_t, std::string>> figures;
    for (const auto& [name, count] : commandsByKey_) figures.push_back({count, name});
    std::sort(figures.rbegin(), figures.rend());
    std::string text;
    constexpr std::size_t kShown = 30;
    for (std::size_t i = 0; i < figures.size() && i < kShown; ++i) {
      text += (text.empty() ? "" : ", ") + figures[i].second + " " + std::to_string(figures[i].first);
    }
    if (figures.size() > kShown) text += ", " + std::to_string(figures.size() - kShown) + " other keys";
    return text;
  }

 private:
  static std::uint8_t ScreenRowsOf(const PcConfig& config) {
    const bool tall = config.adapter == AdapterModel::VgaColour || config.adapter == AdapterModel::EgaColour;
    return tall ? config.rows : 25;
  }

  // One viewer from start-up until it ends (or the keys are used up).
  void Session() {
    ++sessions_;
    started_ = false;
    sessionKeys_.clear();
    rig_.reset();
    rig_ = std::make_unique<ViewerRig>(doc_, d_.config);
    TestPc& pc = rig_->pc;
    pc.process.SetEnvironment("VIEWER_SWAP_DIR", "C:\\");
    pc.dos.AddFile("C:\\TOOL.EXE", "program");
    pc.SetEmsInstalled(d_.ems);
    if (!helpDir_.empty()) pc.process.SetProgramDirectory(helpDir_.string());
    pc.programs.whileRunning = [this](const ModelDosPrograms::Run&) { ProgramRuns(); };
    SetConditions(pc);
    const std::size_t namesAtStart = pc.dos.Names().size();
    pc.keys.SetRefill([this](ScriptedKeyboard& keys) { FeedKey(keys); });
    // The heap holds only saved screen areas, so none over start-up either.
    heapLevel_ = pc.machine().heap.BytesInUse();
    try {
      keysInCommand_ = 0;
      rig_->Start();
      started_ = true;
      handleLevel_ = pc.model.files.OpenHandles();
      CheckBetweenCommands();
      while (keysRun_ < keysWanted_) {
        keysInCommand_ = 0;
        const std::uint16_t topBefore = rig_->view().topLine;
        const std::uint16_t resumeBefore = rig_->state().search.resumeLine;
        const unsigned commandKey = pc.keys.keysRead();  // keys are read in the order they were fed
        const bool goesOn = rig_->viewer.mainLoop().HandleKey();
        if (commandKey < sessionKeys_.size()) ++commandsByKey_[KeyName(sessionKeys_[commandKey])];
        ++commands_;
        if (rig_->state().search.resumeLine != resumeBefore) ++findHits_;
        if (rig_->view().marking) ++markedCommands_;
        if (!goesOn) {  // plain Q: the program's end hands the screen back
          ++quitsByQ_;
          rig_->viewer.startup().RestoreScreen();
          CheckEnded(0);
          break;
        }
        CheckSectionCommand(topBefore);
        CheckBetweenCommands();
      }
    } catch (const ProcessExited& e) {
      ++exits_;
      CatchBroken([&] { CheckEnded(e.code); });
    } catch (const Broken& b) {
      Fail(b.what);
    } catch (const std::exception& e) {
      Fail(std::string("exception: ") + e.what());
    }
    printedBytes_ += pc.printer.received.size();
    filesMade_ += pc.dos.Names().size() - namesAtStart;
  }

  template <typename Check>
  void CatchBroken(Check check) {
    try {
      check();
    } catch (const Broken& b) {
      Fail(b.what);
    }
  }

  // The view and the screen as they were when a rule broke.
  std::string Picture() {
    if (!rig_ || !started_) return "";
    const ViewState& v = rig_->view();
    std::string text = "\n  view: topLine " + std::to_string(v.topLine) + ", hOffset " + std::to_string(v.hOffset) +
                       ", block " + std::to_string(v.blockFirst) + ".." + std::to_string(v.blockLast) + " anchor " +
                       std::to_string(v.blockAnchor) + (v.marking ? ", marking" : "") +
                       (v.blockFollows ? ", following" : "") + "\n  screen (row, first attribute, text):";
    for (std::uint8_t row = 1; row <= rig_->run().screenRows; ++row) {
      char attr[8];
      std::snprintf(attr, sizeof attr, "%02X", rig_->pc.AttrAt(1, row));
      text += "\n  " + std::to_string(row) + " " + attr + " " + rig_->pc.RowTrimmed(row).substr(0, 60);
    }
    return text;
  }

  void Fail(const std::string& what) {
    std::string history;
    for (const std::string& k : history_) history += " " + k;
    failure_ = std::string("document ") + d_.name + ", seed " + std::to_string(seed_) + ", key " +
               std::to_string(keysRun_) + " (session " + std::to_string(sessions_) + ", command " +
               std::to_string(commands_) + "): " + what + Picture() + "\n  last keys:" + history +
               "\n  replay: VIEWER_RANDOM_SEED=" + std::to_string(seed_) + " VIEWER_RANDOM_KEYS=" +
               std::to_string(keysRun_) + " build/tests/tests_viewer --gtest_filter='*LongRun*" + d_.name + "*'";
  }

  // The keyboard wants a key and the script is empty: the rules that hold at
  // every wait for a key, then one random key, now and then behind a pause
  // (so that polling loops also see no key waiting).
  void FeedKey(ScriptedKeyboard& keys) {
    if (started_ || rig_->view().topLine != 0) CheckView();
    if (++keysInCommand_ > kMostKeysInOneCommand) {
      throw Broken{"one command read " + std::to_string(kMostKeysInOneCommand) + " keys without returning"};
    }
    const BiosKey key = keys_.NextKey();
    sessionKeys_.push_back(key);
    if (keys_.Below(8) == 0) keys.Pause(1 + keys_.Below(3));
    keys.Key(key.character, key.scanCode);
    history_.push_back(KeyName(key));
    if (history_.size() > kHistoryKeys) history_.pop_front();
    ++keysRun_;
  }

  // The printer and the disk of this session, mostly in order: a printer off
  // line, out of paper, missing or stopping part way, a disk nearly full or
  // failing a write part way.
  void SetConditions(TestPc& pc) {
    using namespace printer_status;
    static constexpr std::uint8_t kStates[] = {kNotBusy | kSelected, kNotBusy | kSelected | kPaperOut, kNotBusy,
                                               kSelected, kNotBusy | kSelected | kIoError, kTimeOut};
    switch (keys_.Below(10)) {
      case 0: pc.printer.status = kStates[1 + keys_.Below(std::size(kStates) - 1)]; break;
      case 1: pc.printer.status.reset(); break;
      case 2: pc.printer.acceptLimit = keys_.Below(3000); break;
      default: break;
    }
    switch (keys_.Below(10)) {
      case 0: pc.dos.SetFreeBytes('C', keys_.Below(5000)); break;
      case 1: pc.dos.FailWritesAfter(keys_.Below(5000)); break;
      default: break;
    }
  }

  // The model's program: answers success mostly, now and then a failure, and
  // scribbles on the screen the way a program would.
  void ProgramRuns() {
    ++programRuns_;
    static constexpr DosError kAnswers[] = {DosError::kNone,          DosError::kNone,       DosError::kNone,
                                            DosError::kNone,          DosError::kNone,       DosError::kFileNotFound,
                                            DosError::kNotEnoughMemory, DosError::kBadFormat, DosError::kAccessDenied};
    rig_->pc.programs.answer = kAnswers[keys_.Below(std::size(kAnswers))];
    rig_->pc.machine().console.SetTextAttr(0x4E);
    for (int i = 0; i < 30; ++i) rig_->pc.machine().console.Write("program output ");
  }

  void Require(bool holds, const std::string& what) {
    if (!holds) throw Broken{what};
  }

  // The section commands look up the section of the top they start from.
  void CheckSectionCommand(std::uint16_t topBefore) {
    const ViewState& view = rig_->view();
    const DocumentHeader& h = rig_->run().header;
    if (rig_->run().keyboard.KeyIsExtended) return;
    const bool looksUp = (view.lastKey == '+' && h.sectionCount > 0) || (view.lastKey == '-' && h.sectionCount > 1);
    if (!looksUp) return;
    Require(view.currentSection == SectionOf(topBefore),
            "after " + std::string(1, static_cast<char>(view.lastKey)) + " from line " + std::to_string(topBefore) +
                " currentSection is " + std::to_string(view.currentSection) + ", not " +
                std::to_string(SectionOf(topBefore)));
  }

  // The section that holds line top: 0 before the first one or without any.
  std::uint16_t SectionOf(std::uint16_t top) const {
    const DocumentHeader& h = rig_->run().header;
    const int n = h.sectionCount;
    if (n == 0) return 0;
    if (top < h.sectionStart[1]) return 0;
    for (int i = 1; i < n; ++i) {
      if (h.sectionStart[i] <= top && top < h.sectionStart[i + 1]) return static_cast<std::uint16_t>(i);
    }
    return static_cast<std::uint16_t>(n);
  }

  // The view's rules, which hold whenever the viewer waits for a key.
  void CheckView() {
    const ViewerState& run = rig_->run();
    const ViewState& v = run.view;
    const std::uint16_t lines = run.lineCount;
    const std::string at = " (topLine " + std::to_string(v.topLine) + ")";
    Require(lines == d_.lines, "lineCount is " + std::to_string(lines));
    Require(run.screenRows == ScreenRowsOf(d_.config), "screenRows changed to " + std::to_string(run.screenRows));
    Require(v.topLine >= 1 && v.topLine <= maxTop_, "topLine outside 1.." + std::to_string(maxTop_) + at);
    Require(v.linesAbove == v.topLine - 1, "linesAbove " + std::to_string(v.linesAbove) + " is not topLine - 1" + at);
    Require(v.hOffset <= kMostHOffset, "hOffset " + std::to_string(v.hOffset) + " past 193");
    if (v.bookmarkTop != 0) {
      Require(v.bookmarkTop <= maxTop_ && v.bookmarkLinesAbove == v.bookmarkTop - 1 && v.bookmarkHOffset <= kMostHOffset,
              "the bookmark " + std::to_string(v.bookmarkTop) + "/" + std::to_string(v.bookmarkLinesAbove) + "/" +
                  std::to_string(v.bookmarkHOffset) + " is no view");
    }
    const DocumentHeader& h = run.header;
    Require(v.currentSection <= h.sectionCount, "currentSection " + std::to_string(v.currentSection) + " past the sections");
    const std::string block = "block " + std::to_string(v.blockFirst) + ".." + std::to_string(v.blockLast) +
                              " anchor " + std::to_string(v.blockAnchor) + (v.marking ? " marking" : "") +
                              (v.blockFollows ? " following" : "");
    if (v.marking || v.blockFirst != 0 || v.blockLast != 0) {
      Require(v.blockFirst >= 1 && v.blockFirst <= v.blockLast && v.blockLast <= lines, block + " outside the document" + at);
    }
    // The output level 3 cut counts from the first line before the move, which
    // can leave the anchor outside the block; otherwise one end is the anchor.
    if (v.blockFollows && h.outputLevel != 3) {
      Require(v.blockAnchor == v.blockFirst || v.blockAnchor == v.blockLast, block + ": neither end is the anchor" + at);
    }
    if (h.outputLevel == 3 && h.blockLimit > 0 && v.marking) {
      Require(v.blockLast - v.blockFirst < h.blockLimit, block + " longer than the limit " + std::to_string(h.blockLimit));
    }
    if (h.menuCount >= 1) {
      Require(run.menuSelection >= 1 && run.menuSelection <= h.menuCount,
              "menuSelection " + std::to_string(run.menuSelection) + " is no entry");
    }
    const SearchState& s = rig_->state().search;
    Require(s.resumeLine <= lines + 1, "resumeLine " + std::to_string(s.resumeLine) + " past the document");
    if (s.searchTo != 0) {
      Require(s.searchFrom >= 1 && s.searchFrom <= s.searchTo && s.searchTo <= lines,
              "search range " + std::to_string(s.searchFrom) + ".." + std::to_string(s.searchTo));
    }
  }

  // Between commands: no pop-up, the heap at its level, nothing of a program
  // run left, the cursor hidden and the screen showing the view.
  void CheckBetweenCommands() {
    CheckView();
    TestPc& pc = rig_->pc;
    Require(rig_->run().windows.depth == 0, "the window stack holds " + std::to_string(rig_->run().windows.depth) +
                                                " windows with no pop-up open");
    const std::uint32_t inUse = pc.machine().heap.BytesInUse();
    Require(inUse == heapLevel_,
            "the heap holds " + std::to_string(inUse) + " bytes between commands, not " + std::to_string(heapLevel_));
    Require(!pc.CursorVisible(), "the cursor is shown on the page");
    // LPT1 stays open from start-up; every file a command opens is closed again.
    const int handles = pc.model.files.OpenHandles();
    Require(handles == handleLevel_, std::to_string(handles) + " DOS file handles open between commands, not " +
                                         std::to_string(handleLevel_));
    CheckNothingOfAProgramLeft();
    CheckScreen();
  }

  void CheckNothingOfAProgramLeft() {
    TestPc& pc = rig_->pc;
    Require(pc.ems.OpenHandles() == 0, "EMS pages still held");

    for (char digit = '1'; digit <= '9'; ++digit) {
      const std::string swapFile = std::string("C:\\VWSWAP") + digit + ".$$$";
      Require(!pc.dos.Exists(swapFile), swapFile + " left behind");
    }
  }

  // The end of the process: exit code 0 for every way the reader can quit,
  // the screen given back (cleared in the colour found at start, the cursor
  // shown at the top left) and nothing of a program run left.
  void CheckEnded(int code) {
    Require(code == 0, "the process ended with exit code " + std::to_string(code));
    TestPc& pc = rig_->pc;
    Require(pc.CursorVisible() && pc.CursorColumn() == 1 && pc.CursorRow() == 1,
            "the cursor is not shown at the top left after the end");
    const CellAttr saved = rig_->run().savedAttr;
    for (std::uint8_t row = 1; row <= pc.pc.Rows(); ++row) {
      const std::vector<std::uint8_t> attrs = pc.RowAttrs(row, 1, 80);
      const bool cleared = pc.RowTrimmed(row).empty() &&
                           std::all_of(attrs.begin(), attrs.end(), [&](std::uint8_t a) { return a == saved; });
      Require(cleared, "row " + std::to_string(row) + " not cleared after the end: [" + pc.RowText(row) + "]");
    }
    CheckNothingOfAProgramLeft();
  }

  void CheckScreen() {
    TestPc& pc = rig_->pc;
    const ViewerState& run = rig_->run();
    const ViewState& v = run.view;
    const std::uint8_t rows = run.screenRows;
    const CellAttr bar = run.colours.bar;
    const std::string title = ExpectedTitleRow();
    Require(pc.RowText(1) == title, "title row\n    is  [" + pc.RowText(1) + "]\n    not [" + title + "]");
    const std::string status = ExpectedStatusRow();
    Require(pc.RowText(rows) == status, "status row\n    is  [" + pc.RowText(rows) + "]\n    not [" + status + "]");
    for (std::uint8_t row : {std::uint8_t{1}, rows}) {
      const std::vector<std::uint8_t> attrs = pc.RowAttrs(row, 1, 80);
      const bool allBar = std::all_of(attrs.begin(), attrs.end(), [&](std::uint8_t a) { return a == bar; });
      Require(allBar, "row " + std::to_string(row) + " not all in the bar colour");
    }
    for (std::uint8_t row = 2; row < rows; ++row) {
      const int line = v.topLine + row - 2;
      const std::string where = "row " + std::to_string(row) + " (line " + std::to_string(line) + ", hOffset " +
                                std::to_string(v.hOffset) + ")";
      const std::string expected = line > d_.lines ? std::string(80, ' ') : ExpectedRow(DisplayText(lines_[line - 1]), v.hOffset, d_.leftMargin);
      Require(pc.RowText(row) == expected, where + "\n    is  [" + pc.RowText(row) + "]\n    not [" + expected + "]");
      // A line of the marked block is all in the block colour, any other in
      // the text and emphasis colours; the last find's hit may stand out in its own.
      const bool inBlock = v.marking && v.blockFirst <= line && line <= v.blockLast;
      const ColourSet& c = run.colours;
      const std::vector<std::uint8_t> attrs = pc.RowAttrs(row, 1, 80);
      const bool asDrawn = std::all_of(attrs.begin(), attrs.end(), [&](std::uint8_t a) {
        if (a == c.found) return true;
        if (inBlock) return a == c.block;
        return a == c.text || a == c.emphasis1 || a == c.emphasis2 || a == c.emphasis3;
      });
      Require(asDrawn, where + (inBlock ? " not in the block colour" : " not in the text colour"));
    }
  }

  std::string ExpectedTitleRow() const {
    const ViewerState& run = rig_->run();
    const DocumentHeader& h = run.header;
    const std::string title(h.title.view());
    std::string hints = " <H>elp, <I>nfo ";
    if (h.menuCount > 0) hints = std::string(run.helpFound ? " F1, " : "") + "<M>enu, " + "<I>nfo ";
    std::string row = title + std::string(80 - title.size() - hints.size(), ' ') + hints;
    if (h.menuCount == 0) return row;
    int left = static_cast<int>(title.size()) + 3;
    const int right = run.helpFound ? 60 : 65;
    int i = h.menuCount;
    for (int k = 1; k <= h.menuCount - 1; ++k) {
      if (h.sectionStart[k + 1] > run.view.topLine) {
        i = k;
        break;
      }
    }
    const std::string name = Trimmed(std::string(h.menuEntry[i].view()));
    const int length = static_cast<int>(name.size());
    if (length + left >= right - 1 && title.size() >= 10) --left;
    const int start = left + (right - left) / 2 - length / 2;
    auto put = [&](int column, const std::string& text) {
      for (std::size_t k = 0; k < text.size() && column + static_cast<int>(k) <= 80; ++k) row[column - 1 + k] = text[k];
    };
    for (int c = static_cast<int>(title.size()) + 1; c <= start - 1; ++c) row[c - 1] = ' ';
    for (int c = start + length; c <= right - 1; ++c) row[c - 1] = ' ';
    const std::string text = "\x15-" + name;
    const int width = right - left + 1;
    const int textLength = static_cast<int>(text.size());
    put(textLength >= width ? left : left + (width - textLength) / 2, text);
    return row;
  }

  std::string ExpectedStatusRow() const {
    const ViewerState& run = rig_->run();
    const std::uint8_t level = run.header.outputLevel;
    std::string out = level == 1 ? "<P>rint, " : (level == 2 || level == 3) ? "<P>rint, <T>o file," : "";
    out.resize(19, ' ');
    const unsigned bottom = std::min<unsigned>(run.view.linesAbove + run.screenRows - 2u, run.lineCount);
    // bottom / lineCount * 100 rounded, halves up, in whole numbers: a binary
    // fraction would take 345 of 600 (57.5) for a little less.
    const unsigned long percent = (200ul * bottom + run.lineCount) / (2ul * run.lineCount);
    char position[32];
    std::snprintf(position, sizeof position, "%5u%4lu%%", bottom, percent);
    return std::string(" L:") + position + " " + "\x18/\x19, " + "PgUp/Dn,Hm,End, <F>ind, <R>epeat, " + out + " <Q>uit ";
  }

  const RunDocument& d_;
  std::vector<std::string> lines_;  // the document's encoded lines
  TestDocument doc_;
  std::filesystem::path helpDir_;   // holds HELP.DOC; empty: none
  std::uint16_t maxTop_ = 1;        // the largest topLine a move can reach
  RandomKeys keys_;
  std::uint64_t seed_;
  std::uint32_t keysWanted_;
  std::unique_ptr<ViewerRig> rig_;  // the viewer of the session now running
  bool started_ = false;            // start-up of this session is done
  std::uint32_t heapLevel_ = 0;     // heap bytes in use before start-up
  int handleLevel_ = 0;             // DOS file handles open after start-up
  std::deque<std::string> history_;  // names of the last keys
  std::uint32_t keysRun_ = 0;        // keys fed so far
  std::uint32_t keysInCommand_ = 0;  // keys fed since the main loop last asked
  std::uint32_t commands_ = 0;       // keys the main loop handled
  std::uint32_t sessions_ = 0;       // viewers started
  std::uint32_t programRuns_ = 0;
  std::uint32_t findHits_ = 0;   // commands after which a find had hit
  std::uint32_t markedCommands_ = 0;  // commands that ended with a block marked
  std::uint32_t quitsByQ_ = 0;   // viewers ended by plain Q
  std::uint32_t exits_ = 0;      // viewers that ended the process (a confirmed quit)
  std::uint64_t printedBytes_ = 0;  // bytes the printers took
  std::uint64_t filesMade_ = 0;     // files and directories the viewers left on the disk
  std::map<std::string, std::uint32_t> commandsByKey_;  // main-loop keys by name
  std::vector<BiosKey> sessionKeys_;  // every key fed to the viewer now running, in order
  std::string failure_;
};

std::vector<std::string> Chapters(std::size_t n) {
  std::vector<std::string> names;
  for (std::size_t i = 1; i <= n; ++i) names.push_back("Chapter " + std::to_string(i) + "  ");
  return names;
}

const RunDocument kDocuments[] = {
    {.name = "Plain", .lines = 100, .config = {}},
    {.name = "OneLine", .lines = 1, .config = {}, .helpFile = false, .infoLines = 0},
    {.name = "ShorterThanAPage", .lines = 15, .config = {}, .sections = {1, 8}, .outputLevel = 1},
    {.name = "Sections", .lines = 300, .config = {}, .sections = {2, 25, 220}, .outputLevel = 2, .emphasisEvery = 5,
     .leftMargin = 2},
    {.name = "MenuAndPrograms", .lines = 400, .config = {}, .sections = {2, 40, 90, 150, 260, 390},
     .menu = Chapters(6), .programEvery = 7, .outputLevel = 2, .title = "Random run"},
    {.name = "ProgramsSwappedToDisk", .lines = 120, .config = {}, .programEvery = 3, .ems = false, .helpFile = false},
    {.name = "BlockLimit", .lines = 250, .config = {}, .sections = {5, 100}, .outputLevel = 3, .blockLimit = 10},
    {.name = "Menu50Rows", .lines = 600, .config = {.rows = 50}, .sections = {1, 300, 598},
     .menu = Chapters(3), .programEvery = 11, .outputLevel = 1},
    {.name = "CgaSnowFree", .lines = 250, .config = {.adapter = AdapterModel::Cga}, .sections = {3, 60, 61, 200},
     .programEvery = 17, .outputLevel = 2, .emphasisEvery = 3},
    {.name = "Ega43RowsMenu", .lines = 350, .config = {.adapter = AdapterModel::EgaColour, .rows = 43},
     .sections = {2, 100, 180, 300}, .menu = Chapters(4), .programEvery = 19, .outputLevel = 3, .blockLimit = 50,
     .leftMargin = 5},
    {.name = "MonochromeOneEntryMenu", .lines = 200, .config = {.adapter = AdapterModel::Mda, .initialMode = 7},
     .sections = {10}, .menu = Chapters(1), .programEvery = 13, .outputLevel = 3, .blockLimit = 30},
};

void PrintTo(const RunDocument& d, std::ostream* out) { *out << d.name; }

class LongRun : public ::testing::TestWithParam<RunDocument> {};

TEST_P(LongRun, EveryKeyKeepsTheViewAndEveryCommandCleansUp) {
  const std::uint64_t seed = SettingOr("VIEWER_RANDOM_SEED", kDefaultSeed);
  const auto keys = static_cast<std::uint32_t>(SettingOr("VIEWER_RANDOM_KEYS", kDefaultKeys));
  RandomRun run(GetParam(), seed, keys);
  std::printf("random run over %s: seed %llu, %u keys\n", GetParam().name, static_cast<unsigned long long>(seed), keys);
  const std::string failure = run.Go();
  std::printf("  %u keys, %u commands (%u with a block marked), %u finds that hit, %u program runs, %u viewers (%u ended by Q, %u by a quit "
              "answered yes)\n",
              run.keysRun(), run.commands(), run.markedCommands(), run.findHits(), run.programRuns(), run.sessions(), run.quitsByQ(),
              run.exits());
  std::printf("  %llu bytes printed, %llu files written\n", static_cast<unsigned long long>(run.printedBytes()),
              static_cast<unsigned long long>(run.filesMade()));
  std::printf("  commands: %s\n", run.CommandFigures().c_str());
  EXPECT_EQ(failure, "");
  EXPECT_GE(run.keysRun(), keys);
}

INSTANTIATE_TEST_SUITE_P(Documents, LongRun, ::testing::ValuesIn(kDocuments),
                         [](const ::testing::TestParamInfo<RunDocument>& info) { return std::string(info.param.name); });

}  // namespace
