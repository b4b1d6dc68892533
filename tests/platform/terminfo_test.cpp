// Terminfo entries of the system's database read as the viewer uses them:
// the capabilities of each (as infocmp shows them), the settings they give,
// the plainest form without an entry, damaged files, the directories searched,
// and the terminal's own key sequences.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/terminal/key_parser.h"
#include "platform/terminal/pc_keys.h"
#include "platform/terminal/terminal_output.h"
#include "platform/terminal/terminal_session.h"
#include "platform/terminal/terminfo_database.h"
#include "platform/terminal/terminfo_entry.h"
#include "tests/support/case_names.h"
#include "tests/support/terminfo_entries.h"

namespace {

using case_names::PrintTo;

struct EntryCase {
  const char* name;     // TERM
  int colours;          // colors, -1 for none
  bool bce;
  const char* csr;      // the strings as the entry has them ("" when absent)
  const char* indn;
  const char* dch;
  const char* ich;
  const char* smcup;
  const char* ss;
  const char* smacs;
  const char* kcuu1;
  const char* kf1;
  const char* cup;
  const char* smm;
};

constexpr const char* kCup = "\x1b[%i%p1%d;%p2%dH";  // ANSI's cursor position, as most entries give it

// From `infocmp -x -1 <name>` of ncurses 6.4's entries.
const EntryCase kEntries[] = {
    {"xterm-256color", 256, true, "\x1b[%i%p1%d;%p2%dr", "\x1b[%p1%dS", "\x1b[%p1%dP", "\x1b[%p1%d@",
     "\x1b[?1049h\x1b[22;0;0t", "\x1b[%p1%d q", "\x1b(0", "\x1bOA", "\x1bOP", kCup, "\x1b[?1034h"},
    {"screen", 8, false, "\x1b[%i%p1%d;%p2%dr", "\x1b[%p1%dS", "\x1b[%p1%dP", "\x1b[%p1%d@", "\x1b[?1049h", "",
     "\x0e", "\x1bOA", "\x1bOP", kCup, ""},
    {"tmux-256color", 256, false, "\x1b[%i%p1%d;%p2%dr", "\x1b[%p1%dS", "\x1b[%p1%dP", "\x1b[%p1%d@", "\x1b[?1049h",
     "\x1b[%p1%d q", "\x0e", "\x1bOA", "\x1bOP", kCup, ""},
    {"linux", 8, true, "\x1b[%i%p1%d;%p2%dr", "", "\x1b[%p1%dP", "\x1b[%p1%d@", "", "", "\x0e", "\x1b[A", "\x1b[[A", kCup, ""},
    {"rxvt-unicode", 88, true, "\x1b[%i%p1%d;%p2%dr", "\x1b[%p1%dS", "\x1b[%p1%dP", "\x1b[%p1%d@", "\x1b[?1049h", "",
     "\x1b(0", "\x1b[A", "\x1b[11~", kCup, ""},
    {"vt100", -1, false, "\x1b[%i%p1%d;%p2%dr", "", "", "", "", "", "\x0e", "\x1bOA", "\x1bOP", "\x1b[%i%p1%d;%p2%dH$<5>", ""},
    {"dumb", -1, false, "", "", "", "", "", "", "", "", "", "", ""},
};

class TerminfoEntries : public ::testing::TestWithParam<EntryCase> {};

TEST_P(TerminfoEntries, GiveTheCapabilitiesInfocmpShows) {
  const EntryCase& c = GetParam();
  std::optional<TerminfoEntry> entry = SystemTerminfo(c.name);
  ASSERT_TRUE(entry) << "no entry for " << c.name << ": .ci/install-deps installs ncurses-base";
  EXPECT_EQ(entry->colours, c.colours);
  EXPECT_EQ(entry->backgroundColourErase, c.bce);
  EXPECT_EQ(StringOf(*entry, TerminfoString::Csr).view(), c.csr);
  EXPECT_EQ(StringOf(*entry, TerminfoString::Indn).view(), c.indn);
  EXPECT_EQ(StringOf(*entry, TerminfoString::Dch).view(), c.dch);
  EXPECT_EQ(StringOf(*entry, TerminfoString::Ich).view(), c.ich);
  EXPECT_EQ(StringOf(*entry, TerminfoString::Smcup).view(), c.smcup);
  EXPECT_EQ(StringOf(*entry, TerminfoString::Ss).view(), c.ss);
  EXPECT_EQ(StringOf(*entry, TerminfoString::Smacs).view(), c.smacs);
  EXPECT_EQ(KeyOf(*entry, static_cast<std::size_t>(TerminfoKey::Up)).view(), c.kcuu1);
  EXPECT_EQ(KeyOf(*entry, static_cast<std::size_t>(TerminfoKey::F1)).view(), c.kf1);
  EXPECT_EQ(StringOf(*entry, TerminfoString::Cup).view(), c.cup);
  EXPECT_EQ(StringOf(*entry, TerminfoString::Smm).view(), c.smm);
  // Every entry that scrolls a region scrolls a line both ways.
  EXPECT_EQ(Has(*entry, TerminfoString::Ri), std::string_view(c.csr) != "");
  EXPECT_TRUE(Has(*entry, TerminfoString::Ind));
}

TEST_P(TerminfoEntries, GiveTheSettingsTheirCapabilitiesAllow) {
  const EntryCase& c = GetParam();
  SettingsResult read = ReadSettingsFor({{"TERM", c.name}});
  ASSERT_TRUE(read.error.empty());
  const TerminalSettings& s = read.settings;
  EXPECT_EQ(s.adapter, c.colours >= 8 ? AdapterModel::VgaColour : AdapterModel::Mda);
  EXPECT_EQ(s.alternateScreen, std::string_view(c.smcup) != "");
  EXPECT_EQ(s.cursorShapes, std::string_view(c.ss) != "");
  EXPECT_EQ(s.scrollRegion, std::string_view(c.csr) != "");
  EXPECT_EQ(s.scrollCounts, std::string_view(c.indn) != "");
  EXPECT_EQ(s.deleteCharacters, std::string_view(c.dch) != "");
  EXPECT_EQ(s.insertCharacters, std::string_view(c.ich) != "");
  EXPECT_EQ(s.lineDrawing.enter.view(), c.smacs);
  WriterOptions options = WriterOptionsOf(s);
  EXPECT_EQ(options.linuxConsole, std::string_view(c.indn) == "") << "SU and SD only where the entry has indn";
  EXPECT_EQ(options.findScrolls, s.scrollRegion);
  EXPECT_EQ(options.deleteCharacters, s.deleteCharacters);
  EXPECT_EQ(options.insertCharacters, s.insertCharacters);
  EXPECT_EQ(TerminalOutputOf(s).replayScrolls, s.scrollRegion);
  // The alternate screen only where there is one; the other is cleared on the way out.
  EXPECT_EQ(TerminalEnterBytes(s).find("\x1b[?1049h") != std::string::npos, s.alternateScreen);
  EXPECT_EQ(TerminalLeaveBytes(s).find("\x1b[2J") != std::string::npos, !s.alternateScreen);
  // xterm's meta-sends-escape on while the viewer runs, and off on the way
  // out, only where the entry names xterm's meta mode.
  const bool xtermLike = std::string_view(c.smm) == "\x1b[?1034h";
  EXPECT_EQ(TerminalEnterBytes(s).find("\x1b[?1036h") != std::string::npos, xtermLike);
  EXPECT_EQ(TerminalLeaveBytes(s).find("\x1b[?1036l") != std::string::npos, xtermLike);
  // Only a terminal that cannot place its cursor is refused.
  EXPECT_EQ(TerminalCannotShowScreen(SystemTerminfo(c.name), std::string(c.name)).empty(), std::string_view(c.cup) != "");
}

INSTANTIATE_TEST_SUITE_P(Database, TerminfoEntries, ::testing::ValuesIn(kEntries),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (ch == '-') ch = '_';
                           }
                           return name;
                         });

TEST(TerminfoMissing, ATerminalWithoutAnEntryIsThePlainest) {
  for (const char* term : {"no-such-terminal", ""}) {
    SettingsResult read = term[0] ? ReadSettingsFor({{"TERM", term}}) : ReadSettingsFor({});
    const TerminalSettings& s = read.settings;
    EXPECT_TRUE(read.error.empty()) << term;
    EXPECT_EQ(s.adapter, AdapterModel::Mda) << term;
    EXPECT_FALSE(s.backgroundColourErase) << term;
    EXPECT_FALSE(s.cursorShapes) << term;
    EXPECT_FALSE(s.alternateScreen) << term;
    EXPECT_FALSE(s.scrollRegion) << term;
    EXPECT_FALSE(s.scrollCounts) << term;
    EXPECT_FALSE(s.deleteCharacters) << term;
    EXPECT_FALSE(s.insertCharacters) << term;
    EXPECT_TRUE(s.lineDrawing.enter.empty()) << term;
    EXPECT_EQ(s.keySequences.count, 0) << term;
  }
  // The settings still override.
  SettingsResult forced = ReadSettingsFor({{"TERM", "no-such-terminal"}, {"VIEWER_ADAPTER", "vga"},
                                           {"VIEWER_TERMINAL_BCE", "1"}});
  EXPECT_EQ(forced.settings.adapter, AdapterModel::VgaColour);
  EXPECT_TRUE(forced.settings.backgroundColourErase);
}

std::vector<std::uint8_t> EntryBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string SystemEntryPath(const std::string& name) {
  for (const char* dir : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    std::string path = std::string(dir) + "/" + name[0] + "/" + name;
    if (std::filesystem::exists(path)) return path;
  }
  return "";
}

TEST(TerminfoDamaged, CutOrGarbledEntriesAreRefusedOrReadSafely) {
  std::vector<std::uint8_t> bytes = EntryBytes(SystemEntryPath("xterm-256color"));
  ASSERT_GT(bytes.size(), 1000u);
  ASSERT_TRUE(ParseTerminfo(bytes));
  // Cut anywhere inside the standard part: refused (the extended part may be cut and lost).
  for (std::size_t n = 0; n < 400; ++n) {
    EXPECT_FALSE(ParseTerminfo(std::span(bytes.data(), n))) << n << " bytes";
  }
  for (std::size_t n = 400; n < bytes.size(); n += 7) ParseTerminfo(std::span(bytes.data(), n));
  std::vector<std::uint8_t> wrongMagic = bytes;
  wrongMagic[0] ^= 0xFF;
  EXPECT_FALSE(ParseTerminfo(wrongMagic));
  // Garbled bytes never read outside the entry (the sanitizer build checks).
  std::mt19937 random(5);
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::uint8_t> garbled = bytes;
    for (int i = 0; i < 4; ++i) garbled[random() % garbled.size()] = static_cast<std::uint8_t>(random());
    if (round % 2) garbled[2 + random() % 10] = static_cast<std::uint8_t>(random());  // the counts
    ParseTerminfo(garbled);
  }
  std::vector<std::uint8_t> huge(kMaxTerminfoBytes + 1, 0);
  huge[0] = 0x1A;
  huge[1] = 0x01;
  EXPECT_FALSE(ParseTerminfo(huge));
}

// A terminfo directory of the test's own, compiled by tic.
class OwnTerminfo : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("viewer-terminfo-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Compiles source into the directory; false when tic is not there.
  bool Compile(const std::string& source) {
    std::filesystem::path file = dir_ / "entry.src";
    std::ofstream(file) << source;
    std::string command = "tic -x -o '" + dir_.string() + "' '" + file.string() + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
  }

  std::filesystem::path dir_;
};

TEST_F(OwnTerminfo, ThirtyTwoBitNumbersExtendedStringsAndAVt52sKeys) {
  // colors past 32767 make tic write the 32-bit format.
  if (!Compile("viewer-direct|a test terminal,\n  colors#0x1000000, bce, csr=\\E[%i%p1%d;%p2%dr,\n"
               "  Ss=\\E[%p1%d q, Se=\\E[2 q, Xx=\\E[9z, kcuu1=\\EA, kcud1=\\EB, kf1=\\EOP, kf5=\\Ex5,\n"
               "  kf13=\\E[1;2P, kf25=\\E[1;5P,\n")) {
    GTEST_SKIP() << "tic is not installed";
  }
  std::optional<TerminfoEntry> entry = LoadTerminfo("viewer-direct", {dir_.string()});
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->colours, 0x1000000);
  EXPECT_TRUE(entry->backgroundColourErase);
  EXPECT_EQ(StringOf(*entry, TerminfoString::Ss).view(), "\x1b[%p1%d q");
  EXPECT_EQ(StringOf(*entry, TerminfoString::Se).view(), "\x1b[2 q");
  EXPECT_FALSE(Has(*entry, TerminfoString::Smcup));

  SettingsResult read = ReadTerminalSettings(
      [](const char* name) -> std::optional<std::string> {
        if (std::string(name) == "TERM") return "viewer-direct";
        return std::nullopt;
      },
      entry, std::nullopt);
  KeySequences sequences = read.settings.keySequences;
  KeyReading reading{TerminalFamily::Xterm, TerminalCharset::Utf8, &sequences};
  auto key = [&](std::string_view bytes) {
    return ParseTerminalKey(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), reading);
  };
  struct KeyCase {
    std::string_view bytes;
    BiosKey key;
  };
  const KeyCase cases[] = {
      {"\x1b" "A", PcKeyWith(PcKey::Up, 0)},     // the entry's own, not Alt-A
      {"\x1b" "B", PcKeyWith(PcKey::Down, 0)},
      {"\x1bx5", PcKeyWith(PcKey::F5, 0)},        // a sequence no built-in form reads
      {"\x1b[1;2P", PcKeyWith(PcKey::F1, kShift)},
      {"\x1b[1;5P", PcKeyWith(PcKey::F1, kCtrl)},
      {"\x1b" "C", *AltCharacterKey('C')},       // not the entry's: Alt-C as before
      {"\x1b[A", PcKeyWith(PcKey::Up, 0)},        // the built-in forms stay
      {"\x1b[15~", PcKeyWith(PcKey::F5, 0)},
  };
  for (const KeyCase& c : cases) {
    ParseResult r = key(c.bytes);
    EXPECT_EQ(r.outcome, ParseOutcome::Key) << c.bytes.substr(1);
    EXPECT_EQ(r.consumed, c.bytes.size()) << c.bytes.substr(1);
    EXPECT_EQ(r.key.character, c.key.character) << c.bytes.substr(1);
    EXPECT_EQ(r.key.scanCode, c.key.scanCode) << c.bytes.substr(1);
  }
  // The start of the entry's longer sequence waits for the rest.
  EXPECT_EQ(key("\x1bx").outcome, ParseOutcome::NeedMore);
}

TEST_F(OwnTerminfo, DirectoriesAreSearchedInOrderByLetterOrHexCode) {
  std::vector<std::string> dirs = TerminfoDirectories([](const char* name) -> std::optional<std::string> {
    std::string n = name;
    if (n == "TERMINFO") return "/own";
    if (n == "HOME") return "/home/reader";
    if (n == "TERMINFO_DIRS") return "/first::/last";
    return std::nullopt;
  });
  const std::vector<std::string> expected = {"/own", "/home/reader/.terminfo", "/first", "/etc/terminfo",
                                             "/lib/terminfo", "/usr/share/terminfo", "/last", "/etc/terminfo",
                                             "/lib/terminfo", "/usr/share/terminfo"};
  EXPECT_EQ(dirs, expected);

  // An entry in a hex-coded directory (as on file systems without case), found.
  std::filesystem::create_directories(dir_ / "76");
  std::filesystem::copy_file(SystemEntryPath("vt100"), dir_ / "76" / "vt100");
  std::optional<TerminfoEntry> vt100 = LoadTerminfo("vt100", {dir_.string()});
  ASSERT_TRUE(vt100);
  EXPECT_EQ(StringOf(*vt100, TerminfoString::Smacs).view(), "\x0e");
  // A damaged entry first is passed over for a good one later.
  std::filesystem::create_directories(dir_ / "bad" / "v");
  std::ofstream(dir_ / "bad" / "v" / "vt100") << "not an entry";
  EXPECT_TRUE(LoadTerminfo("vt100", {(dir_ / "bad").string(), dir_.string()}));
  EXPECT_FALSE(LoadTerminfo("vt100", {(dir_ / "bad").string()}));
}

TEST(TerminfoNames, NamesThatWouldLeaveTheDirectoryAreNotLookedUp) {
  for (const char* name : {"../../etc/passwd", "x/../../vt100", ".hidden", "", "with space", "tab\there"}) {
    EXPECT_FALSE(UsableTerminalName(name)) << name;
    EXPECT_FALSE(SystemTerminfo(name)) << name;
  }
  EXPECT_TRUE(UsableTerminalName("xterm-256color"));
  EXPECT_TRUE(UsableTerminalName("screen.xterm-256color"));
}

// Every key sequence of every entry is read as a key, and the cursor keys and
// F1..F10 as the ones the entry names.
TEST(TerminfoKeys, EveryEntrysKeysReadAsKeys) {
  for (const EntryCase& c : kEntries) {
    SettingsResult read = ReadSettingsFor({{"TERM", c.name}});
    const KeySequences& sequences = read.settings.keySequences;
    KeyReading reading{read.settings.family, TerminalCharset::Utf8, &sequences};
    for (std::size_t i = 0; i < sequences.count; ++i) {
      const KeySequence& s = sequences.entries[i];
      ParseResult r = ParseTerminalKey(
          std::span(reinterpret_cast<const std::uint8_t*>(s.bytes.data()), s.bytes.size()), reading);
      EXPECT_EQ(r.outcome, ParseOutcome::Key) << c.name << " " << s.bytes.view().substr(1);
      EXPECT_EQ(r.consumed, s.bytes.size()) << c.name << " " << s.bytes.view().substr(1);
    }
  }
  std::optional<TerminfoEntry> vt100 = SystemTerminfo("vt100");
  ASSERT_TRUE(vt100);
  KeySequences sequences = KeySequencesOf(*vt100);
  KeyReading reading{TerminalFamily::Xterm, TerminalCharset::Utf8, &sequences};
  const std::uint8_t f5[] = {0x1B, 'O', 't'};  // VT100's keypad PF keys past PF4
  ParseResult r = ParseTerminalKey(f5, reading);
  ASSERT_EQ(r.outcome, ParseOutcome::Key);
  EXPECT_EQ(r.key.scanCode, PcKeyWith(PcKey::F5, 0).scanCode);
  EXPECT_EQ(ParseTerminalKey(f5, TerminalFamily::Xterm).outcome, ParseOutcome::Rejected) << "without the entry";
}

// A code terminals disagree on and the key it stands for there.
struct DisputedKey {
  int functionKey;      // n of the entry's kfn that sends it; 0 where the entry names none
  std::string_view sent;
  PcKey key;
  unsigned modifiers;
};

struct FamilyCase {
  const char* name;  // TERM
  TerminalFamily family;
  std::vector<DisputedKey> keys;
};

// The keys as each terminal's keyboard sends them. xterm: F11 and F12 are
// ESC [23~ and ESC [24~, Shift-F1 ESC [1;2P (kf13), Shift-F11 ESC [23;2~
// (kf23), Ctrl-F1 ESC [1;5P (kf25). The Linux console (kbd's keymaps) and rxvt
// number the shifted F1..F10 on from F11: Shift-F1 sends F11's ESC [23~, and
// their kf13, ESC [25~, is Shift-F3; rxvt's Shift-F11 is ESC [23$ (its kf21)
// and Ctrl-F1 ESC [11^ (its kf23). Without an entry, or where the entry names
// none of these, they are read as xterm sends them.
const FamilyCase kFamilyCases[] = {
    {"xterm-256color", TerminalFamily::Xterm,
     {{11, "\x1b[23~", PcKey::F11, 0}, {12, "\x1b[24~", PcKey::F12, 0}, {13, "\x1b[1;2P", PcKey::F1, kShift},
      {23, "\x1b[23;2~", PcKey::F11, kShift}, {25, "\x1b[1;5P", PcKey::F1, kCtrl}}},
    {"tmux-256color", TerminalFamily::Xterm,
     {{11, "\x1b[23~", PcKey::F11, 0}, {12, "\x1b[24~", PcKey::F12, 0}, {13, "\x1b[1;2P", PcKey::F1, kShift},
      {23, "\x1b[23;2~", PcKey::F11, kShift}}},
    {"screen", TerminalFamily::Xterm, {{11, "\x1b[23~", PcKey::F11, 0}, {12, "\x1b[24~", PcKey::F12, 0}}},
    {"xterm", TerminalFamily::Xterm, {{11, "\x1b[23~", PcKey::F11, 0}, {13, "\x1b[1;2P", PcKey::F1, kShift}}},
    {"linux", TerminalFamily::Linux,
     {{1, "\x1b[[A", PcKey::F1, 0}, {5, "\x1b[[E", PcKey::F5, 0}, {11, "\x1b[23~", PcKey::F1, kShift},
      {12, "\x1b[24~", PcKey::F2, kShift}, {13, "\x1b[25~", PcKey::F3, kShift},
      {20, "\x1b[34~", PcKey::F10, kShift}}},
    {"rxvt-unicode", TerminalFamily::Rxvt,
     {{1, "\x1b[11~", PcKey::F1, 0}, {11, "\x1b[23~", PcKey::F1, kShift}, {12, "\x1b[24~", PcKey::F2, kShift},
      {13, "\x1b[25~", PcKey::F3, kShift}, {0, "\x1b[23$", PcKey::F11, kShift}, {0, "\x1b[11^", PcKey::F1, kCtrl}}},
    {"rxvt", TerminalFamily::Rxvt,
     {{11, "\x1b[23~", PcKey::F1, kShift}, {21, "\x1b[23$", PcKey::F11, kShift},
      {22, "\x1b[24$", PcKey::F12, kShift}, {23, "\x1b[11^", PcKey::F1, kCtrl}}},
    {"vt100", TerminalFamily::Xterm, {{1, "\x1bOP", PcKey::F1, 0}, {0, "\x1b[23~", PcKey::F11, 0}}},
    {"dumb", TerminalFamily::Xterm, {{0, "\x1b[23~", PcKey::F11, 0}, {0, "\x1b[24~", PcKey::F12, 0}}},
    {"no-such-terminal", TerminalFamily::Xterm, {{0, "\x1b[23~", PcKey::F11, 0}, {0, "\x1b[24~", PcKey::F12, 0}}},
    // The family only: entries named otherwise with the same keys, and ones
    // that give Shift-F1 a code of its own.
    {"linux-16color", TerminalFamily::Linux, {}},
    {"cygwin", TerminalFamily::Linux, {}},           // the Linux console's keys
    {"putty", TerminalFamily::Rxvt, {}},             // rxvt's
    {"Eterm", TerminalFamily::Rxvt, {}},
    {"rxvt-unicode-256color", TerminalFamily::Rxvt, {}},
    {"konsole-linux", TerminalFamily::Xterm, {}},    // ESC [[A.. but no kf13
    {"mrxvt", TerminalFamily::Xterm, {}},            // ESC [11~.. with Shift-F1 ESC [11;2~
    {"screen.xterm-256color", TerminalFamily::Xterm, {}},
    {"vt220", TerminalFamily::Xterm, {}},            // F11..F14 keys of its own, F1 ESC OP
};

class KeyFamilies : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(KeyFamilies, ComeFromTheEntrysFunctionKeys) {
  const FamilyCase& c = GetParam();
  std::optional<TerminfoEntry> entry = SystemTerminfo(c.name);
  if (std::string_view(c.name) != "no-such-terminal") {
    ASSERT_TRUE(entry) << "no entry for " << c.name << ": .ci/install-deps installs ncurses-base and ncurses-term";
  }
  SettingsResult read = ReadSettingsFor({{"TERM", c.name}});
  ASSERT_TRUE(read.error.empty());
  EXPECT_EQ(read.settings.family, c.family);
  if (entry) {
    EXPECT_EQ(KeyFamilyOf(*entry), c.family);
  }
  const KeySequences& sequences = read.settings.keySequences;
  KeyReading reading{read.settings.family, TerminalCharset::Utf8, &sequences};
  for (const DisputedKey& k : c.keys) {
    SCOPED_TRACE(k.sent.substr(1));
    if (k.functionKey > 0) {
      ASSERT_TRUE(entry);
      std::size_t cap = static_cast<std::size_t>(TerminfoKey::F1) + static_cast<std::size_t>(k.functionKey - 1);
      EXPECT_EQ(KeyOf(*entry, cap).view(), k.sent) << "kf" << k.functionKey;
    }
    ParseResult r =
        ParseTerminalKey(std::span(reinterpret_cast<const std::uint8_t*>(k.sent.data()), k.sent.size()), reading);
    BiosKey want = PcKeyWith(k.key, k.modifiers);
    ASSERT_EQ(r.outcome, ParseOutcome::Key);
    EXPECT_EQ(r.consumed, k.sent.size());
    EXPECT_EQ(r.key.scanCode, want.scanCode);
    EXPECT_EQ(r.key.character, want.character);
  }
}

INSTANTIATE_TEST_SUITE_P(Database, KeyFamilies, ::testing::ValuesIn(kFamilyCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name) {
    if (ch == '-' || ch == '.') ch = '_';
  }
  return name;
});

}  // namespace
