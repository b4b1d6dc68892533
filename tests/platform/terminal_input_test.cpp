// Terminal byte sequences to PC keys: the sequences real terminals send, UTF-8,
// garbage, and telling a lone Esc from the start of a sequence.

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/terminal/key_parser.h"
#include "platform/terminal/terminal_input.h"
#include "tests/support/terminfo_entries.h"

namespace {

// Checks how a terminal's bytes become BIOS keys, at two levels. ParseTerminalKey looks at the
// start of a byte run and answers with a key and its length, with a request for more, or with a
// number of bytes to drop. TerminalInput keeps state around that: FeedInput adds bytes, TakeKey
// removes keys in order, and ExpirePending settles bytes that were still waiting for a
// continuation. The KeyCases table is shared: its rows are parsed whole, cut short, fed byte by
// byte and read again with terminfo key sequences, so a new row has to hold in all of these.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  // The view borrows the string's storage. A temporary such as a substr result lasts until the end
  // of the full expression, which covers the call it is passed to, but a span kept in a variable
  // would dangle.
  return std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// A row must hold exactly one key, and each shorter beginning of its bytes must be unfinished
// input, not a key of its own; the tests below rely on both.
struct KeyCase {
  const char* what;          // the key and where it comes from
  TerminalFamily family;     // how the terminal reads the disputed codes
  std::string bytes;         // what the terminal sends
  std::uint8_t character;    // what the BIOS reports
  std::uint8_t scanCode;
};

// The family settles codes that terminals use differently: ESC [ 23 ~ is F11 (85h) in the xterm
// rows but Shift-F1 (54h) in the Linux and rxvt rows.
constexpr TerminalFamily X = TerminalFamily::Xterm;
constexpr TerminalFamily L = TerminalFamily::Linux;
constexpr TerminalFamily R = TerminalFamily::Rxvt;

// The table is built on the first call and lives until the program ends, so the returned reference
// and its rows can be kept. F1 to F10 count up from a base for each modifier: 3Bh plain, 54h
// Shift, 5Eh Ctrl and 68h Alt. Ctrl-F7 is therefore 5Eh + 6 = 64h. F11 and F12 lie outside these
// runs.
const std::vector<KeyCase>& KeyCases() {
  // Two traps when adding rows: a hex escape takes all hex digits that follow, so Alt-c is written
  // as "\x1b" "c" in two pieces; and a string made from a literal stops at the first NUL, so
  // Ctrl-Space needs the length given. In xterm's modifier number, less one, 1 is Shift, 2 Alt, 4
  // Ctrl and 8 Meta: 7 is 1 + 2 + 4, Ctrl with Alt, and the Alt code is expected.
  static const std::vector<KeyCase> cases = {
      // xterm family: function keys plain and with modifiers
      {"xterm F1", X, "\x1bOP", 0, 0x3B},
      {"xterm F2", X, "\x1bOQ", 0, 0x3C},
      {"xterm F3", X, "\x1bOR", 0, 0x3D},
      {"xterm F4", X, "\x1bOS", 0, 0x3E},
      {"xterm F5", X, "\x1b[15~", 0, 0x3F},
      {"xterm F6", X, "\x1b[17~", 0, 0x40},
      {"xterm F7", X, "\x1b[18~", 0, 0x41},
      {"xterm F8", X, "\x1b[19~", 0, 0x42},
      {"xterm F9", X, "\x1b[20~", 0, 0x43},
      {"xterm F10", X, "\x1b[21~", 0, 0x44},
      {"xterm F11", X, "\x1b[23~", 0, 0x85},
      {"xterm F12", X, "\x1b[24~", 0, 0x86},
      {"xterm Shift-F1", X, "\x1b[1;2P", 0, 0x54},
      {"xterm Shift-F3", X, "\x1b[1;2R", 0, 0x56},
      {"xterm Shift-F5", X, "\x1b[15;2~", 0, 0x58},
      {"xterm Shift-F10", X, "\x1b[21;2~", 0, 0x5D},
      {"old xterm Shift-F1", X, "\x1bO2P", 0, 0x54},
      {"xterm Ctrl-F1", X, "\x1b[1;5P", 0, 0x5E},
      {"xterm Ctrl-F7", X, "\x1b[18;5~", 0, 0x64},
      {"xterm Ctrl-F10", X, "\x1b[21;5~", 0, 0x67},
      {"xterm Alt-F1", X, "\x1b[1;3P", 0, 0x68},
      {"xterm Alt-F4", X, "\x1b[1;3S", 0, 0x6B},
      {"xterm Alt-F10", X, "\x1b[21;3~", 0, 0x71},
      {"xterm Meta-F2 counts as Alt", X, "\x1b[1;9Q", 0, 0x69},
      {"xterm Ctrl-Alt-F1: Alt wins", X, "\x1b[1;7P", 0, 0x68},
      // xterm family: cursor keys, normal and application mode
      {"xterm Up", X, "\x1b[A", 0, 0x48},
      {"xterm Down", X, "\x1b[B", 0, 0x50},
      {"xterm Right", X, "\x1b[C", 0, 0x4D},
      {"xterm Left", X, "\x1b[D", 0, 0x4B},
      {"xterm application Up", X, "\x1bOA", 0, 0x48},
      {"xterm application Left", X, "\x1bOD", 0, 0x4B},
      {"xterm Home", X, "\x1b[H", 0, 0x47},
      {"xterm End", X, "\x1b[F", 0, 0x4F},
      {"xterm application Home", X, "\x1bOH", 0, 0x47},
      {"xterm application End", X, "\x1bOF", 0, 0x4F},
      {"xterm PgUp", X, "\x1b[5~", 0, 0x49},
      {"xterm PgDn", X, "\x1b[6~", 0, 0x51},
      {"xterm Ins", X, "\x1b[2~", 0, 0x52},
      {"xterm Del", X, "\x1b[3~", 0, 0x53},
      {"xterm Shift-Up is Up", X, "\x1b[1;2A", 0, 0x48},
      {"xterm Ctrl-Left", X, "\x1b[1;5D", 0, 0x73},
      {"xterm Ctrl-Right", X, "\x1b[1;5C", 0, 0x74},
      {"old xterm Ctrl-Right", X, "\x1b[5C", 0, 0x74},
      {"old xterm Ctrl-Left", X, "\x1b[5D", 0, 0x73},
      {"xterm Ctrl-End", X, "\x1b[1;5F", 0, 0x75},
      {"xterm Ctrl-PgDn", X, "\x1b[6;5~", 0, 0x76},
      {"xterm Ctrl-Home", X, "\x1b[1;5H", 0, 0x77},
      {"xterm Ctrl-PgUp", X, "\x1b[5;5~", 0, 0x84},
      {"xterm Alt-Up", X, "\x1b[1;3A", 0, 0x98},
      {"xterm Shift-Tab", X, "\x1b[Z", 0, 0x0F},
      {"keypad Enter", X, "\x1bOM", 0x0D, 0x1C},
      // Alt as an Esc prefix
      {"Alt-c", X, "\x1b" "c", 0, 0x2E},
      {"Alt-C", X, "\x1b" "C", 0, 0x2E},
      {"Alt-x", X, "\x1bx", 0, 0x2D},
      {"Alt-1", X, "\x1b" "1", 0, 0x78},
      {"Alt-0", X, "\x1b" "0", 0, 0x81},
      {"Alt-=", X, "\x1b=", 0, 0x83},
      {"Alt-Backspace", X, "\x1b\x7f", 0, 0x0E},
      {"Alt-Enter", X, "\x1b\r", 0, 0x1C},
      // Alt as an Esc prefix to a sequence (rxvt, PuTTY)
      {"rxvt Alt-F1", R, "\x1b\x1b[11~", 0, 0x68},
      {"PuTTY Alt-Up", X, "\x1b\x1b[A", 0, 0x98},
      {"Esc prefix Alt-F4", X, "\x1b\x1bOS", 0, 0x6B},
      {"Esc prefix Alt-F10", X, "\x1b\x1b[21~", 0, 0x71},
      // Linux console
      {"linux F1", L, "\x1b[[A", 0, 0x3B},
      {"linux F2", L, "\x1b[[B", 0, 0x3C},
      {"linux F3", L, "\x1b[[C", 0, 0x3D},
      {"linux F4", L, "\x1b[[D", 0, 0x3E},
      {"linux F5", L, "\x1b[[E", 0, 0x3F},
      {"linux F6", L, "\x1b[17~", 0, 0x40},
      {"linux F10", L, "\x1b[21~", 0, 0x44},
      {"linux Shift-F1", L, "\x1b[23~", 0, 0x54},
      {"linux Shift-F2", L, "\x1b[24~", 0, 0x55},
      {"linux Shift-F3", L, "\x1b[25~", 0, 0x56},
      {"linux Shift-F5", L, "\x1b[28~", 0, 0x58},
      {"linux Shift-F10", L, "\x1b[34~", 0, 0x5D},
      {"linux Home", L, "\x1b[1~", 0, 0x47},
      {"linux End", L, "\x1b[4~", 0, 0x4F},
      {"linux Up", L, "\x1b[A", 0, 0x48},
      // rxvt
      {"rxvt F1", R, "\x1b[11~", 0, 0x3B},
      {"rxvt F4", R, "\x1b[14~", 0, 0x3E},
      {"rxvt Shift-F1", R, "\x1b[23~", 0, 0x54},
      {"rxvt Shift-F3", R, "\x1b[25~", 0, 0x56},
      {"rxvt Shift-F11", R, "\x1b[23$", 0, 0x87},  // Shift given by the code: F11's own, not Shift-F1's
      {"rxvt Shift-F12", R, "\x1b[24$", 0, 0x88},
      {"rxvt Ctrl-F1", R, "\x1b[11^", 0, 0x5E},
      {"rxvt Ctrl-F10", R, "\x1b[21^", 0, 0x67},
      {"rxvt Home", R, "\x1b[7~", 0, 0x47},
      {"rxvt End", R, "\x1b[8~", 0, 0x4F},
      {"rxvt Ctrl-Home", R, "\x1b[7^", 0, 0x77},
      {"rxvt Ctrl-End", R, "\x1b[8^", 0, 0x75},
      {"rxvt Ctrl-PgUp", R, "\x1b[5^", 0, 0x84},
      {"rxvt Ctrl-PgDn", R, "\x1b[6^", 0, 0x76},
      {"rxvt Shift-Ins", R, "\x1b[2$", 0, 0x52},
      {"rxvt Shift-Up", R, "\x1b[a", 0, 0x48},
      {"rxvt Shift-Left", R, "\x1b[d", 0, 0x4B},
      {"rxvt Ctrl-Left", R, "\x1bOd", 0, 0x73},
      {"rxvt Ctrl-Right", R, "\x1bOc", 0, 0x74},
      // screen and tmux
      {"screen Home", X, "\x1b[1~", 0, 0x47},
      {"screen End", X, "\x1b[4~", 0, 0x4F},
      {"tmux application Down", X, "\x1bOB", 0, 0x50},
      // plain bytes
      {"Enter", X, "\r", 0x0D, 0x1C},
      {"Backspace as DEL", X, "\x7f", 0x08, 0x0E},
      {"Backspace as BS", X, "\x08", 0x08, 0x0E},
      {"Tab", X, "\t", 0x09, 0x0F},
      {"Ctrl-A", X, "\x01", 0x01, 0x1E},
      {"Ctrl-C", X, "\x03", 0x03, 0x2E},
      {"Ctrl-L", X, "\x0c", 0x0C, 0x26},
      {"Ctrl-S", X, "\x13", 0x13, 0x1F},
      {"Ctrl-Z", X, "\x1a", 0x1A, 0x2C},
      {"Ctrl-Space", X, std::string(1, '\0'), 0x00, 0x03},
      {"a", X, "a", 'a', 0x1E},
      {"H as a letter", X, "H", 'H', 0x23},
      {"q", X, "q", 'q', 0x10},
      {"1", X, "1", '1', 0x02},
      {"blank", X, " ", ' ', 0x39},
      {"plus", X, "+", '+', 0x0D},
      {"minus", X, "-", '-', 0x0C},
      {"closing brace", X, "}", '}', 0x1B},
      {"tilde", X, "~", '~', 0x29},
      // UTF-8 back to code page 437
      {"e acute", X, "\xc3\xa9", 0x82, 0},
      {"sharp s", X, "\xc3\x9f", 0xE1, 0},
      {"light shade", X, "\xe2\x96\x91", 0xB0, 0},
      {"pound sign", X, "\xc2\xa3", 0x9C, 0},
  };
  return cases;
}

// The length matters as much as the key: if too little were consumed, the tail of a sequence would
// come back as typed characters. Expectations, not assertions, let the remaining rows run after a
// failure.
TEST(TerminalKeyParser, EverySequenceGivesItsPcKey) {
  for (const KeyCase& c : KeyCases()) {
    ParseResult r = ParseTerminalKey(Bytes(c.bytes), c.family);
    std::size_t expectedLength = c.bytes.size();
    EXPECT_EQ(r.outcome, ParseOutcome::Key) << c.what;
    EXPECT_EQ(r.consumed, expectedLength) << c.what;
    EXPECT_EQ(r.key.character, c.character) << c.what;
    EXPECT_EQ(r.key.scanCode, c.scanCode) << c.what;
  }
}

// For ESC [ 1 5 ~ the cuts are 1 to 4 bytes long, and each must ask for more and consume nothing,
// because the caller has to offer the same bytes again with the next ones added. Rows of a single
// byte have no cut to test. A lone ESC is such a cut as well, so the parser by itself cannot
// report the Esc key.
TEST(TerminalKeyParser, EveryProperPrefixAsksForMore) {
  for (const KeyCase& c : KeyCases()) {
    for (std::size_t n = 1; n < c.bytes.size(); ++n) {
      ParseResult r = ParseTerminalKey(Bytes(c.bytes.substr(0, n)), c.family);
      EXPECT_EQ(r.outcome, ParseOutcome::NeedMore) << c.what << " cut to " << n;
      EXPECT_EQ(r.consumed, 0u) << c.what;
    }
  }
}

// Goes through the buffer instead of the bare parser, as if each byte arrived in a read of its
// own.
TEST(TerminalKeyParser, SequencesFedByteByByteGiveOneKeyAtTheEnd) {
  for (const KeyCase& c : KeyCases()) {
    TerminalInput input;
    input.family = c.family;
    for (std::size_t i = 0; i < c.bytes.size(); ++i) {
      // Checked before each byte is added, so the last check sees all but the final byte: a key
      // must not show up early.
      EXPECT_FALSE(HasKey(input)) << c.what;
      FeedInput(input, Bytes(c.bytes.substr(i, 1)));
    }
    std::optional<BiosKey> key = TakeKey(input);
    ASSERT_TRUE(key.has_value()) << c.what;
    EXPECT_EQ(key->scanCode, c.scanCode) << c.what;
    EXPECT_FALSE(HasKey(input)) << c.what;
    // Nothing may stay behind, or the next key would be read as the continuation of this one.
    EXPECT_FALSE(InputPending(input)) << c.what;
  }
}

struct RejectCase {
  const char* what;
  std::string bytes;
  std::size_t dropped;  // bytes the parser drops
};

// How much is dropped decides what is read next. A complete but unknown sequence goes as a whole,
// all 7 bytes of ESC [ ? 1 ; 2 c for instance. Malformed UTF-8 loses one byte, so in E2h "(" the
// "(" is still read. A control byte ends a sequence without belonging to it: of the 4 bytes ESC [
// 1 03h only 3 go, and Ctrl-C remains a key.
TEST(TerminalKeyParser, UnknownOrBrokenInputIsDroppedNotGuessed) {
  const std::vector<RejectCase> cases = {
      {"device attributes report", "\x1b[?1;2c", 7},
      {"bracketed paste start", "\x1b[200~", 6},
      {"focus in report", "\x1b[I", 3},
      {"unknown tilde number", "\x1b[99~", 5},
      {"CSI with an intermediate", "\x1b[1 q", 5},
      {"sub-parameters", "\x1b[1:5A", 6},
      {"unknown SS3 final", "\x1bOz", 3},
      {"linux console, unknown", "\x1b[[Z", 4},
      {"euro sign, not in code page 437", "\xe2\x82\xac", 3},
      {"smiley glyph would type Ctrl-A", "\xe2\x98\xba", 3},
      {"overlong slash", "\xc0\xaf", 1},
      {"continuation byte alone", "\xa9", 1},
      {"byte FF", "\xff", 1},
      {"surrogate half", "\xed\xa0\x80", 1},
      {"bad continuation keeps the next byte", "\xe2(", 1},
      {"control byte inside a sequence", "\x1b[1\x03", 3},
  };
  for (const RejectCase& c : cases) {
    ParseResult r = ParseTerminalKey(Bytes(c.bytes), TerminalFamily::Xterm);
    EXPECT_EQ(r.outcome, ParseOutcome::Rejected) << c.what;
    EXPECT_EQ(r.consumed, c.dropped) << c.what;
  }
}

// xterm's 8-bit meta characters (metaSendsEscape off): Alt with a key comes
// as its code + 80h, in UTF-8 as the character of that number. Where no
// text is typed they are the Alt key; where it is, the character, or no
// key when the PC has no such character.
struct MetaCase {
  const char* what;
  TerminalCharset charset;
  std::string bytes;
  std::optional<BiosKey> typed;  // where text is typed; empty: no key
  BiosKey alt;                   // anywhere else
};

// Worked through for Alt-c: 63h + 80h is E3h, sent as that byte in Latin-1 and as C3h A3h in
// UTF-8. As a key it is 2Eh, the same as for ESC c. Shift makes no difference to the key: "$" is
// 24h, so A4h arrives, and the expected 7Bh is Alt with the 4 key, three after Alt-1's 78h.
TEST(TerminalKeyParser, EightBitMetaCharactersAreAltKeysWhereNoTextIsTyped) {
  const MetaCase cases[] = {
      {"Alt-c in UTF-8: U+00E3, not on the PC", TerminalCharset::Utf8, "\xc3\xa3", std::nullopt, {0, 0x2E}},
      {"Alt-i in UTF-8: U+00E9, the PC's e acute", TerminalCharset::Utf8, "\xc3\xa9", BiosKey{0x82, 0}, {0, 0x17}},
      {"Alt-C with Shift: U+00C3", TerminalCharset::Utf8, "\xc3\x83", std::nullopt, {0, 0x2E}},
      {"Alt-1: the top row's own code", TerminalCharset::Utf8, "\xc2\xb1", BiosKey{0xF1, 0}, {0, 0x78}},
      {"Alt-c in Latin-1: the byte E3", TerminalCharset::Latin1, "\xe3", std::nullopt, {0, 0x2E}},
      {"Alt-d in Latin-1: E4, the PC's a umlaut", TerminalCharset::Latin1, "\xe4", BiosKey{0x84, 0}, {0, 0x20}},
      {"Alt-$ in Latin-9: A4 is the euro there", TerminalCharset::Latin9, "\xa4", std::nullopt, {0, 0x7B}},
      {"Alt-c in ASCII: no character at all", TerminalCharset::Ascii, "\xe3", std::nullopt, {0, 0x2E}},
  };
  for (const MetaCase& c : cases) {
    // Each row is read twice from a fresh buffer. FeedInput is not told the use, only TakeKey is,
    // so the choice between character and Alt key must stay open until the key is taken.
    for (KeyUse use : {KeyUse::TypedText, KeyUse::Keys}) {
      TerminalInput input;
      input.charset = c.charset;
      FeedInput(input, Bytes(c.bytes + "a"));
      std::optional<BiosKey> key = TakeKey(input, use);
      ASSERT_TRUE(key) << c.what;
      // No value here means that the bytes must vanish when text is typed; the first key taken is
      // then already the "a" that was fed behind them.
      const std::optional<BiosKey> want = use == KeyUse::Keys ? std::optional<BiosKey>(c.alt) : c.typed;
      if (want) {
        EXPECT_EQ(key->character, want->character) << c.what;
        EXPECT_EQ(key->scanCode, want->scanCode) << c.what;
        key = TakeKey(input, use);
        ASSERT_TRUE(key) << c.what;
      }
      EXPECT_EQ(key->character, 'a') << c.what << ": then the next key";
    }
  }
}

// Alt-Space, the C1 bytes and the PC's own bytes (code page 437) stay as
// they were: no Alt keys.
TEST(TerminalKeyParser, NoMetaReadingOutsidePrintableKeys) {
  // The same byte E3h is Alt-c in Latin-1 under KeyUse::Keys, but in code page 437 it must remain
  // a character.
  TerminalInput cp437;
  cp437.charset = TerminalCharset::Cp437;
  FeedInput(cp437, Bytes("\xe3"));
  std::optional<BiosKey> key = TakeKey(cp437, KeyUse::Keys);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->character, 0xE3) << "pi on the PC";
  TerminalInput latin1;
  latin1.charset = TerminalCharset::Latin1;
  // By the plus-80h rule A0h would be Alt with a blank (20h) and 9Bh Alt with Esc (1Bh). Both lie
  // outside the keys read that way: the first stays a character, the second gives nothing.
  FeedInput(latin1, Bytes("\xa0\x9b"));
  key = TakeKey(latin1, KeyUse::Keys);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->character, 0xFF) << "the no-break space, the PC's FFh, not Alt-Space";
  EXPECT_FALSE(TakeKey(latin1, KeyUse::Keys)) << "CSI: no key of the PC";
}

// The entries of the terminals the viewer is tested on: their key
// sequences are read besides the built-in forms, never instead of them.
std::vector<std::pair<std::string, KeySequences>> DatabaseKeySequences() {
  std::vector<std::pair<std::string, KeySequences>> all;
  for (const char* term : {"xterm-256color", "screen", "tmux-256color", "linux", "rxvt-unicode", "vt100", "dumb"}) {
    std::optional<TerminfoEntry> entry = SystemTerminfo(term);
    // An assertion cannot be used in a function that returns a value. A missing entry therefore
    // fails the test but is skipped, and the other terminals are still checked.
    EXPECT_TRUE(entry) << term;
    if (entry) all.emplace_back(term, KeySequencesOf(*entry));
  }
  return all;
}

// Guards against an entry's sequences taking over a form the parser already knows. The whole key
// table is repeated for each terminal, including the cuts, since an entry must not turn an
// unfinished sequence into a key or a rejection.
TEST(TerminalKeyParser, WithATerminalsEntryEveryBuiltInFormReadsAsBefore) {
  for (const auto& [term, sequences] : DatabaseKeySequences()) {
    for (const KeyCase& c : KeyCases()) {
      // The reading only points at the sequences, which the list being looped over keeps alive.
      // The family comes from the row and not from the entry's terminal, so forms of one family
      // are also tried with the entries of the others.
      KeyReading reading{c.family, TerminalCharset::Utf8, &sequences};
      ParseResult r = ParseTerminalKey(Bytes(c.bytes), reading);
      EXPECT_EQ(r.outcome, ParseOutcome::Key) << term << ": " << c.what;
      EXPECT_EQ(r.consumed, c.bytes.size()) << term << ": " << c.what;
      EXPECT_EQ(r.key.character, c.character) << term << ": " << c.what;
      EXPECT_EQ(r.key.scanCode, c.scanCode) << term << ": " << c.what;
      for (std::size_t n = 1; n < c.bytes.size(); ++n) {
        EXPECT_EQ(ParseTerminalKey(Bytes(c.bytes.substr(0, n)), reading).outcome, ParseOutcome::NeedMore)
            << term << ": " << c.what << " cut to " << n;
      }
    }
    // Sequences that are not keys must stay rejected too. The failure text leaves out the leading
    // ESC, so that printing it does not send the sequence to the terminal running the tests.
    for (const std::string bytes : {"\x1b[?1;2c", "\x1b[200~", "\x1b[I", "\x1b[99~", "\x1bOz", "\x1b[[Z"}) {
      KeyReading reading{TerminalFamily::Xterm, TerminalCharset::Utf8, &sequences};
      EXPECT_EQ(ParseTerminalKey(Bytes(bytes), reading).outcome, ParseOutcome::Rejected) << term << " " << bytes.substr(1);
    }
  }
}

// The input is 62 bytes of a sequence that has no final byte. Without a limit the parser would ask
// for more for as long as digits arrive, and keys typed later would be held up behind them. Only
// kMaxSequenceBytes are dropped, so that limit must not be above 62 for this test to reach it.
TEST(TerminalKeyParser, EndlessSequenceIsCutOff) {
  std::string bytes = "\x1b[" + std::string(60, '1');
  ParseResult r = ParseTerminalKey(Bytes(bytes), TerminalFamily::Xterm);
  EXPECT_EQ(r.outcome, ParseOutcome::Rejected);
  EXPECT_EQ(r.consumed, kMaxSequenceBytes);
}

// Covers each kind of unfinished start: ESC alone, the three sequence introducers, parameters
// without a final byte, and UTF-8 characters cut after one or two bytes.
TEST(TerminalKeyParser, ShortInputAsksForMore) {
  for (std::string bytes : {std::string("\x1b"), std::string("\x1b["), std::string("\x1b[1;5"),
                            std::string("\x1bO"), std::string("\x1b[["), std::string("\xc3"),
                            std::string("\xe2\x96"), std::string("")}) {
    EXPECT_EQ(ParseTerminalKey(Bytes(bytes), TerminalFamily::Xterm).outcome, ParseOutcome::NeedMore);
  }
}

// The lone Esc: the driver waits, then expires what is pending. Each case
// feeds its reads, lets the wait run out or not, and takes every key.
struct EscTiming {
  const char* name;                // what the case shows
  std::vector<std::string> reads;  // the bytes of each read, in turn
  bool keyBeforeExpiry;            // a key is ready right after the reads
  bool expire;                     // the wait runs out after the reads (they were pending)
  std::vector<std::pair<int, int>> keys;  // character and scan code of each key then taken
};

// The parser has no clock, so the rows set time by hand. ESC followed by "[6~" in a second read is
// PgDn, just as in one read. ESC "[" left to run out becomes Esc (1Bh, 01h) and an ordinary "["
// (scan code 1Ah). Half a UTF-8 character has no such reading and yields nothing.
TEST(TerminalInputBuffer, EscIsALoneKeyOnlyWhenTheWaitRunsOut) {
  const EscTiming cases[] = {
      {"LoneEscBecomesEscOnlyWhenExpired", {"\x1b"}, false, true, {{0x1B, 0x01}}},
      {"EscFollowedInTimeIsASequence", {"\x1b", "[6~"}, true, false, {{0x00, 0x51}}},
      {"ExpiredUnfinishedSequenceGivesEscAndTheRest", {"\x1b["}, false, true, {{0x1B, 0x01}, {'[', 0x1A}}},
      // A second Esc may begin an Alt key's sequence: both wait.
      {"TwoEscapesGiveTwoEscKeys", {"\x1b\x1b"}, false, true, {{0x1B, 0x01}, {0x1B, 0x01}}},
      {"EscBeforeAnAltSequenceInTimeIsTheAltKey", {"\x1b", "\x1b[A"}, true, false, {{0x00, 0x98}}},
      {"EscBeforeALetterPairIsEscThenAlt", {"\x1b\x1bx"}, true, false, {{0x1B, 0x01}, {0x00, 0x2D}}},
      {"ExpiredHalfCharacterIsDropped", {"\xc3"}, false, true, {}},
  };
  for (const EscTiming& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalInput input;
    for (const std::string& read : c.reads) FeedInput(input, Bytes(read));
    EXPECT_EQ(HasKey(input), c.keyBeforeExpiry);
    // The expire flag serves twice: as the expected answer here and as the order to expire below.
    // In each row the bytes either give a key at once or are pending, not both.
    EXPECT_EQ(InputPending(input), c.expire);
    if (c.expire) ExpirePending(input);
    std::vector<std::pair<int, int>> keys;
    while (std::optional<BiosKey> key = TakeKey(input)) keys.emplace_back(key->character, key->scanCode);
    // The whole list is compared, so a surplus key fails as well as a missing one.
    EXPECT_EQ(keys, c.keys);
    EXPECT_FALSE(HasKey(input));
    EXPECT_FALSE(InputPending(input));
  }
}

// The bytes hold "a" (1Eh), Down (50h), "q" (10h), F1 in the Linux console's form (3Bh) and e
// acute, which has scan code 0. No separator or wait is needed, because each sequence shows its
// own end.
TEST(TerminalInputBuffer, KeysInOneReadComeOutInOrder) {
  TerminalInput input;
  FeedInput(input, Bytes("a\x1b[Bq\x1b[[A\xc3\xa9"));
  std::vector<std::uint8_t> scans;
  while (std::optional<BiosKey> key = TakeKey(input)) scans.push_back(key->scanCode);
  EXPECT_EQ(scans, (std::vector<std::uint8_t>{0x1E, 0x50, 0x10, 0x3B, 0}));
}

// 101 keys go in at once. The oldest are kept and the rest dropped, so the final "b" must not
// appear.
TEST(TerminalInputBuffer, FullBufferDropsNewKeysLikeTheBios) {
  TerminalInput input;
  FeedInput(input, Bytes(std::string(100, 'a') + "b"));
  int count = 0;
  while (std::optional<BiosKey> key = TakeKey(input)) {
    EXPECT_EQ(key->character, 'a');
    ++count;
  }
  // The size of keys is the fixed capacity and not the number held, since it is read after the
  // buffer has been emptied. The equality also says that each slot can be used; a capacity above
  // 100 would need more input here.
  EXPECT_EQ(count, static_cast<int>(input.keys.size()));
}

TEST(TerminalInputBuffer, RandomBytesNeverCrashAndGiveOnlyRealKeys) {
  // The fixed seed makes a failure repeatable. The standard defines this generator's output
  // exactly, and the plain remainders below avoid distributions, whose results differ between
  // libraries.
  std::mt19937 random(1234);
  TerminalInput input;
  std::string chunk;
  for (int round = 0; round < 2000; ++round) {
    chunk.clear();
    // Chunks of 1 to 12 bytes often end in the middle of a sequence, which the next chunk then
    // continues or breaks.
    int n = static_cast<int>(random() % 12) + 1;
    for (int i = 0; i < n; ++i) {
      // Mostly escape-sequence material, so the parsers get exercised.
      static const char kAlphabet[] = "\x1b[O;0123456789~^$@ABCDEFHPQRSZabcd\xc3\xe2\x96\x91\xa9\xff\x7f\r\t";
      // About one byte in three can have any value; the others come from the alphabet, whose
      // closing NUL is left out by the minus 1.
      chunk.push_back(random() % 3 == 0 ? static_cast<char>(random() & 0xFF)
                                        : kAlphabet[random() % (sizeof(kAlphabet) - 1)]);
    }
    FeedInput(input, Bytes(chunk));
    // Expiring in only one round of seven lets unfinished input carry over into the next chunk in
    // the other rounds.
    if (round % 7 == 0) ExpirePending(input);
    // Emptying the buffer each round keeps it from filling up and dropping keys before they are
    // looked at.
    while (std::optional<BiosKey> key = TakeKey(input)) {
      // Character 0 is normal for keys without one, and scan code 0 for characters from outside
      // ASCII, but both at 0 would be no key at all. Even Ctrl-Space, whose character is 0, has
      // scan code 3.
      EXPECT_TRUE(key->character != 0 || key->scanCode != 0);
    }
  }
  // After a last expiry nothing may wait any longer, whatever the random bytes left unfinished.
  ExpirePending(input);
  EXPECT_FALSE(InputPending(input));
}

}  // namespace
