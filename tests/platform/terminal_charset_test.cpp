// The terminal's character set: chosen from the locale or VIEWER_CHARSET, the
// glyphs sent in it (own characters, line drawing through the alternate
// character set, stand-ins) and typed characters read in it.

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <vector>
#include <string>

#include "platform/cp437.h"
#include "platform/terminal/glyph_encoding.h"
#include "platform/terminal/host_locale.h"
#include "platform/terminal/key_parser.h"
#include "platform/terminal/terminal_charset.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_sequences.h"
#include "tests/support/case_names.h"
#include "tests/support/terminfo_entries.h"

namespace {

using case_names::PrintTo;

// Follows characters in both directions between the PC program and the terminal. A codeset, taken
// from locale variables or a setting, selects a TerminalCharset. For output, GlyphEncodingFor
// combines that set with the line drawing of a terminfo entry, and RecodeForTerminal uses the
// result to turn the writer's text into the bytes sent. For input, the same set decides which key
// TakeKey returns for the bytes given to FeedInput. Most checks run over tables of cases, while
// the locale test changes the process environment and has to put it back after each case.
struct LocaleCase {
  std::optional<std::string> codeset;  // the locale's; empty: no locale set
  TerminalCharset charset;
};

TEST(TerminalCharset, FollowsTheLocale) {
  const LocaleCase cases[] = {
      {std::nullopt, TerminalCharset::Utf8},  // no locale at all: the terminal is usually UTF-8
      {"UTF-8", TerminalCharset::Utf8},
      {"utf8", TerminalCharset::Utf8},
      {"ISO-8859-1", TerminalCharset::Latin1},
      {"ISO8859-1", TerminalCharset::Latin1},
      {"ISO-8859-15", TerminalCharset::Latin9},
      {"ANSI_X3.4-1968", TerminalCharset::Ascii},  // the C and POSIX locales
      {"KOI8-R", TerminalCharset::Ascii},          // no table: what every terminal shows
      {"", TerminalCharset::Ascii},
      {"IBM437", TerminalCharset::Ascii},  // raw PC bytes only when asked for
  };
  // An absent codeset goes to CharsetOfLocale as nullopt and is expected to give Utf8, while a
  // name without a table, such as KOI8-R, gives Ascii. The "(no locale)" text only labels a
  // failure and is not what was looked up.
  for (const LocaleCase& c : cases) {
    EXPECT_EQ(CharsetOfLocale(c.codeset), c.charset) << c.codeset.value_or("(no locale)");
  }
  // The codeset is what stands between the dot and the @, so the modifier "euro" must not end up
  // in it.
  EXPECT_EQ(CodesetOfLocaleName("de_DE.ISO-8859-1@euro"), "ISO-8859-1");
  EXPECT_EQ(CodesetOfLocaleName("en_US.UTF-8"), "UTF-8");
  // C and POSIX have no dot, yet they yield a codeset: the name that the table above maps to
  // Ascii.
  EXPECT_EQ(CodesetOfLocaleName("C"), "ANSI_X3.4-1968");
  EXPECT_EQ(CodesetOfLocaleName("POSIX"), "ANSI_X3.4-1968");
  // Any other name without a dot yields nullopt, which tells the caller that the name alone does
  // not settle the codeset.
  EXPECT_EQ(CodesetOfLocaleName("en_US"), std::nullopt);
}

// The second argument of ReadSettingsFor plays the locale's codeset. Where a charset is named, it
// differs from that codeset, so a value taken from the wrong source shows up as a mismatch.
TEST(TerminalCharset, TheSettingOverridesTheLocale) {
  EXPECT_EQ(ReadSettingsFor({{"TERM", "linux"}}, "UTF-8").settings.charset, TerminalCharset::Utf8);
  EXPECT_EQ(ReadSettingsFor({{"TERM", "linux"}, {"VIEWER_CHARSET", "cp437"}}, "UTF-8").settings.charset,
            TerminalCharset::Cp437);
  EXPECT_EQ(ReadSettingsFor({{"VIEWER_CHARSET", "ISO-8859-15"}}, "UTF-8").settings.charset, TerminalCharset::Latin9);
  EXPECT_EQ(ReadSettingsFor({{"VIEWER_CHARSET", "utf-8"}}, "ISO-8859-1").settings.charset, TerminalCharset::Utf8);
  EXPECT_EQ(ReadSettingsFor({{"VIEWER_CHARSET", ""}}, "ISO-8859-1").settings.charset, TerminalCharset::Latin1);
  // An unknown name has to be reported with the variable and the value as the user typed them. The
  // search leaves the rest of the message free to change.
  SettingsResult wrong = ReadSettingsFor({{"VIEWER_CHARSET", "ebcdic"}});
  EXPECT_NE(wrong.error.find("VIEWER_CHARSET=ebcdic"), std::string::npos);
}

// The bytes the terminal gets for text the writer spells with these glyphs.
std::string Sent(const std::string& term, TerminalCharset charset, std::initializer_list<std::uint8_t> glyphs,
                 const std::string& before = "") {
  std::optional<TerminfoEntry> entry = SystemTerminfo(term);
  GlyphEncoding encoding = GlyphEncodingFor(charset, entry ? LineDrawingOf(*entry) : LineDrawing{});
  // The text in before goes in untouched, ahead of the glyphs, so control sequences can be mixed
  // with glyphs that AppendGlyph spells.
  std::string written = before;
  for (std::uint8_t glyph : glyphs) AppendGlyph(written, glyph);
  std::string out;
  RecodeForTerminal(written, encoding, out);
  return out;
}

// One row of the glyph table. The name also becomes the test's name, so two rows must still differ
// once their punctuation and blanks have turned into underscores.
struct SentCase {
  const char* name;
  const char* term;
  TerminalCharset charset;
  // Copying a row copies only the view of this list, not its elements. That works because the rows
  // are namespace constants whose arrays last for the whole run; a row built inside a function
  // would leave the copy dangling.
  std::initializer_list<std::uint8_t> glyphs;
  std::string bytes;
};

// e acute 82h, horizontal line C4h, double corner C9h, degree F8h, up arrow 18h,
// light shade B0h, cent 9Bh, face 01h, one half ABh.
const SentCase kSentCases[] = {
    {"latin1 letter", "xterm-256color", TerminalCharset::Latin1, {0x82, 'a'}, "\xe9" "a"},
    {"latin1 line drawing", "xterm-256color", TerminalCharset::Latin1, {0xC4, 0xC4, 'a'}, "\x1b(0qq\x1b(B" "a"},
    {"latin1 double corner drawn single", "xterm-256color", TerminalCharset::Latin1, {0xC9}, "\x1b(0l\x1b(B"},
    {"latin1 own degree before drawing's", "xterm-256color", TerminalCharset::Latin1, {0xF8}, "\xb0"},
    {"latin1 arrow the entry lacks", "xterm-256color", TerminalCharset::Latin1, {0x18}, "^"},
    {"latin1 arrow the entry has", "screen", TerminalCharset::Latin1, {0x18}, "\x0e-\x0f"},
    {"rxvt's own line characters", "rxvt-unicode", TerminalCharset::Latin1, {0x18, 0xC4}, "\x1b(0Aq\x1b(B"},
    {"latin9 lacks one half", "xterm-256color", TerminalCharset::Latin9, {0xAB, 0x82}, "/\xe9"},
    {"ascii letter", "xterm-256color", TerminalCharset::Ascii, {0x82, 0x9B}, "ec"},
    {"ascii drawing through the entry", "vt100", TerminalCharset::Ascii, {0xDA, 0xB3}, "\x0elx\x0f"},
    {"ascii light shade as the checkerboard", "xterm-256color", TerminalCharset::Ascii, {0xB0, 0xB0}, "\x1b(0aa\x1b(B"},
    {"latin1 light shade as the checkerboard", "screen", TerminalCharset::Latin1, {0xB0}, "\x0e" "a\x0f"},
    {"ascii without line drawing", "dumb", TerminalCharset::Ascii, {0xDA, 0xC4, 0xB3, 0xB0, 0x01}, "+-|#o"},
    {"no entry", "no-such-terminal", TerminalCharset::Latin1, {0xC4, 0x82}, "-\xe9"},
    {"cp437 raw", "linux", TerminalCharset::Cp437, {0x82, 0xC4, 0xB0, 0xFE}, "\x82\xc4\xb0\xfe"},
    {"cp437 console csi and controls", "linux", TerminalCharset::Cp437, {0x9B, 0x01, 0x18}, "co\x0e-\x0f"},
    {"utf8 unchanged", "xterm-256color", TerminalCharset::Utf8, {0x82, 0xC4}, "\xc3\xa9\xe2\x94\x80"},
};

// The parameterized cases run as the suite Glyphs/GlyphsSent, separate from the plain TEST cases
// below that use the same name.
class GlyphsSent : public ::testing::TestWithParam<SentCase> {};

TEST_P(GlyphsSent, AsTheCharacterSetAndTheEntryAllow) {
  const SentCase& c = GetParam();
  EXPECT_EQ(Sent(c.term, c.charset, c.glyphs), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Glyphs, GlyphsSent, ::testing::ValuesIn(kSentCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name) {
    // Test names may hold only letters, digits and underscores, so "cp437 raw" becomes cp437_raw.
    // The cast matters because isalnum is undefined for a negative char.
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});

TEST(GlyphsSent, ControlSequencesPassAndLineDrawingEndsBeforeThem) {
  // The cursor move's digits are no glyphs; the line drawing is left before the letter.
  EXPECT_EQ(Sent("xterm-256color", TerminalCharset::Latin1, {0xC4, 'x', 0x82}, "\x1b[12;5H\x1b[0;31m"),
            "\x1b[12;5H\x1b[0;31m\x1b(0q\x1b(Bx\xe9");
  // A control sequence inside the line drawing keeps it on.
  std::optional<TerminfoEntry> entry = SystemTerminfo("xterm-256color");
  // The entry is dereferenced on the next line, so a missing one must end the test here.
  ASSERT_TRUE(entry);
  GlyphEncoding encoding = GlyphEncodingFor(TerminalCharset::Latin1, LineDrawingOf(*entry));
  std::string written;
  AppendGlyph(written, 0xC4);
  written += "\x1b[2;1H";
  AppendGlyph(written, 0xB3);
  std::string out;
  // The expected text switches line drawing on before the first glyph and off after the last, so
  // the end of the text also ends it and the next output starts in the normal set.
  RecodeForTerminal(written, encoding, out);
  EXPECT_EQ(out, "\x1b(0q\x1b[2;1Hx\x1b(B");
}

// With an empty LineDrawing no glyph can come from the alternate set, so the table shows the
// character set alone. Unicode's first 256 numbers are Latin-1's bytes: 82h is U+00E9 and must be
// sent as E9h.
TEST(GlyphsSent, Latin1HasEveryGlyphUnicodePlacesInItsFirst256) {
  GlyphEncoding encoding = GlyphEncodingFor(TerminalCharset::Latin1, LineDrawing{});
  // An int counter is needed, since an eight-bit one would wrap before reaching 100h and the loop
  // would not end.
  for (int b = 0x20; b < 0x100; ++b) {
    char32_t c = Cp437ToUnicode(static_cast<std::uint8_t>(b));
    if (c >= 0xA0 && c <= 0xFF) {
      EXPECT_EQ(encoding.byte[b], c) << b;
      EXPECT_FALSE(encoding.alternate[b]) << b;
    }
    // Together these three checks leave 20h to 7Eh and A0h to FFh, so a glyph cannot be taken by
    // the terminal as a command.
    EXPECT_GE(encoding.byte[b], 0x20) << "never a control byte: " << b;
    EXPECT_NE(encoding.byte[b], 0x7F) << b;
    EXPECT_FALSE(encoding.byte[b] >= 0x80 && encoding.byte[b] < 0xA0) << "never a C1 control: " << b;
  }
}

struct TypedCase {
  const char* name;
  TerminalCharset charset;
  std::string bytes;
  std::optional<std::uint8_t> cp437;  // empty: no key
};

const TypedCase kTypedCases[] = {
    {"latin1 e acute", TerminalCharset::Latin1, "\xe9", 0x82},
    {"latin1 u umlaut", TerminalCharset::Latin1, "\xfc", 0x81},
    {"latin1 pound", TerminalCharset::Latin1, "\xa3", 0x9C},
    {"latin1 currency sign", TerminalCharset::Latin1, "\xa4", std::nullopt},  // not in code page 437
    {"latin1 c1 control", TerminalCharset::Latin1, "\x9b", std::nullopt},
    {"latin9 e acute", TerminalCharset::Latin9, "\xe9", 0x82},
    {"latin9 euro", TerminalCharset::Latin9, "\xa4", std::nullopt},
    {"ascii high byte", TerminalCharset::Ascii, "\xe9", std::nullopt},
    {"cp437 raw", TerminalCharset::Cp437, "\x82", 0x82},
    {"utf8 e acute", TerminalCharset::Utf8, "\xc3\xa9", 0x82},
};

class TypedCharacters : public ::testing::TestWithParam<TypedCase> {};

// The extra "a" is a marker. Where a row expects no key, the first key taken must already be the
// "a"; otherwise it must come second. This shows both that unusable bytes are dropped and that
// they do not swallow what follows.
TEST_P(TypedCharacters, AreReadInTheCharacterSet) {
  const TypedCase& c = GetParam();
  TerminalInput input;
  input.charset = c.charset;
  FeedInput(input, std::span(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()));
  FeedInput(input, std::span(reinterpret_cast<const std::uint8_t*>("a"), 1));
  EXPECT_FALSE(InputPending(input)) << "a byte of an 8-bit set waits for nothing";
  std::optional<BiosKey> key = TakeKey(input);
  ASSERT_TRUE(key);
  if (c.cp437) {
    EXPECT_EQ(key->character, *c.cp437);
    EXPECT_EQ(key->scanCode, 0);
    key = TakeKey(input);
    ASSERT_TRUE(key);
  }
  EXPECT_EQ(key->character, 'a') << "the next key is read as it is";
  EXPECT_FALSE(TakeKey(input));
}

INSTANTIATE_TEST_SUITE_P(Input, TypedCharacters, ::testing::ValuesIn(kTypedCases), [](const auto& info) {
  std::string name = info.param.name;
  // The same renaming as for the glyph cases, so these names must stay distinct after it too.
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});

}  // namespace

namespace {

// Sets the locale variables for one case and puts the old values back.
class LocaleVariables {
 public:
  // Old values are copied before anything is changed, because a pointer from getenv may not
  // survive setenv or unsetenv. All three names are then cleared, so a case sees just the values
  // it lists and nothing from the shell that started the tests.
  explicit LocaleVariables(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      const char* old = std::getenv(name);
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      unsetenv(name);
    }
    for (const auto& [name, value] : values) setenv(name, value, 1);
  }
  // Restores the three saved names and no others, so a case must not set a further variable
  // through this class. A variable that was unset is removed again, not left empty.
  ~LocaleVariables() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The lookup handed to LocaleCodeset. It keeps an unset variable apart from one that is set but
// empty.
std::optional<std::string> FromProcess(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

// Each block's LocaleVariables ends with the block, so every case starts from the original
// environment.
TEST(HostLocale, TheCodesetOfTheLocaleAndTheCLocaleKeptAfterwards) {
  {
    LocaleVariables none({});
    EXPECT_EQ(LocaleCodeset(FromProcess), std::nullopt) << "no locale set at all";
  }
  {
    LocaleVariables utf8({{"LANG", "C.UTF-8"}});
    // Compared as a charset, not as text, since a system may spell the codeset UTF-8 or utf8.
    EXPECT_EQ(CharsetOfLocale(LocaleCodeset(FromProcess)), TerminalCharset::Utf8);
  }
  {
    // A locale this system lacks is taken by the codeset its name spells; LC_ALL wins.
    LocaleVariables latin1({{"LANG", "C.UTF-8"}, {"LC_ALL", "xx_XX.ISO-8859-1"}});
    EXPECT_EQ(LocaleCodeset(FromProcess), "ISO-8859-1");
  }
  {
    // A name without a codeset must be looked up; one this system lacks is unknown.
    LocaleVariables bare({{"LANG", "xx_XX"}});
    EXPECT_EQ(LocaleCodeset(FromProcess), "");
  }
  {
    LocaleVariables posix({{"LC_CTYPE", "POSIX"}});
    EXPECT_EQ(CharsetOfLocale(LocaleCodeset(FromProcess)), TerminalCharset::Ascii);
  }
  // The program's own character classes stay those of code page 437 bytes in the C locale.
  EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
}

}  // namespace
