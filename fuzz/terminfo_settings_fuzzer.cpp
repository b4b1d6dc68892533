// The terminal's compiled terminfo entry and the VIEWER_* settings, as the
// programs read them at start: random entry bytes, random values.
//
// Input: two bytes (little-endian) giving the length of the entry's bytes,
// those bytes, then the environment as lines NAME=VALUE (a later line of the
// same name wins). An entry the reader accepts is TERM's entry for the
// terminal settings.
//
// Properties:
// - the entry is accepted exactly when its standard part is whole (magic
//   0432 or 01036, no negative count, names, booleans, numbers, string
//   offsets and table all present, under 32 KB); then bce, colors and every
//   standard string and key it keeps are those that part holds, read here by
//   the format's own numbering (a string cut to 127 bytes, a key of more
//   than 15 left out), and the extended Ss and Se are strings of its bytes;
// - a setting with a documented value is accepted and takes that value; one
//   outside its documented range is refused, and the refusal names the
//   setting (the first refused one of its reader); the Esc timeout always
//   lies in 0..5000; an unset or empty setting takes its default (the
//   adapter by the entry's colours, COLORTERM and NO_COLOR, bce by the entry,
//   tmux and GNU screen, the character set by the locale's, given here as
//   LOCALE_CODESET).

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/test_hooks/test_settings.h"
#include "fuzz/fuzz_pc.h"
#include "platform/host/host_dos.h"
#include "platform/printer/printer_setting.h"
#include "platform/terminal/terminal_settings.h"
#include "platform/terminal/terminfo_entry.h"
#include "programs/swap_file_name.h"

namespace {

// --- The compiled entry's standard part, by the format (ncurses term.h numbering).

constexpr int kBackColorErase = 28;  // Booleans[28]
constexpr int kMaxColors = 13;       // Numbers[13]

struct NamedString {
  int index;  // Strings[index]
  TerminfoString cap;
};
constexpr NamedString kStrings[] = {
    {3, TerminfoString::Csr},      // change_scroll_region
    {129, TerminfoString::Ind},    // scroll_forward
    {130, TerminfoString::Ri},     // scroll_reverse
    {109, TerminfoString::Indn},   // parm_index
    {113, TerminfoString::Rin},    // parm_rindex
    {105, TerminfoString::Dch},    // parm_dch
    {21, TerminfoString::Dch1},    // delete_character
    {108, TerminfoString::Ich},    // parm_ich
    {52, TerminfoString::Ich1},    // insert_character
    {28, TerminfoString::Smcup},   // enter_ca_mode
    {40, TerminfoString::Rmcup},   // exit_ca_mode
    {25, TerminfoString::Smacs},   // enter_alt_charset_mode
    {38, TerminfoString::Rmacs},   // exit_alt_charset_mode
    {155, TerminfoString::Enacs},  // ena_acs
    {146, TerminfoString::Acsc},   // acs_chars
};

// key_up, key_down, key_left, key_right, key_home, key_end, key_ic, key_dc,
// key_npage, key_ppage, key_btab, key_enter, key_sleft, key_sright,
// key_shome, key_send, key_sdc, key_sic, key_snext, key_sprevious: the order
// of TerminfoKey up to F1.
constexpr int kKeys[] = {87, 61, 79, 83, 76, 164, 77, 59, 81, 82, 148, 165, 201, 210, 199, 194, 191, 200, 204, 206};

// key_f0 is Strings[65], key_f1..key_f9 66 and 68..75, key_f10 67, key_f11..key_f63 216..268.
int FunctionKey(int n) { return n == 10 ? 67 : n < 10 ? (n == 1 ? 66 : 66 + n) : 205 + n; }

struct Standard {
  bool bce = false;
  std::int32_t colours = -1;
  std::map<int, std::string> strings;  // Strings[i] that are present
};

int Short(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
}

std::optional<Standard> ReadStandard(std::span<const std::uint8_t> b) {
  if (b.size() > kMaxTerminfoBytes || b.size() < 12) return std::nullopt;
  const int magic = Short(b, 0);
  if (magic != 0432 && magic != 01036) return std::nullopt;
  const std::size_t width = magic == 01036 ? 4 : 2;
  int counts[5];
  for (int i = 0; i < 5; ++i) {
    counts[i] = Short(b, 2 + 2 * i);
    if (counts[i] < 0) return std::nullopt;
  }
  const auto [names, bools, numbers, strings, table] = counts;
  std::size_t at = 12 + static_cast<std::size_t>(names);
  const std::size_t boolsAt = at;
  at += static_cast<std::size_t>(bools);
  at += at % 2;
  const std::size_t numbersAt = at;
  at += width * static_cast<std::size_t>(numbers);
  const std::size_t offsetsAt = at;
  at += 2 * static_cast<std::size_t>(strings);
  const std::size_t tableAt = at;
  at += static_cast<std::size_t>(table);
  if (at > b.size()) return std::nullopt;
  Standard s;
  s.bce = bools > kBackColorErase && b[boolsAt + kBackColorErase] == 1;
  if (numbers > kMaxColors) {
    const std::size_t n = numbersAt + width * kMaxColors;
    const std::int32_t v = width == 2 ? Short(b, n)
                                      : static_cast<std::int32_t>(b[n] | (b[n + 1] << 8) | (b[n + 2] << 16) |
                                                                  (static_cast<std::uint32_t>(b[n + 3]) << 24));
    if (v >= 0) s.colours = v;
  }
  for (int i = 0; i < strings; ++i) {
    const int offset = Short(b, offsetsAt + 2 * static_cast<std::size_t>(i));
    if (offset < 0 || offset >= table) continue;
    std::string value;
    std::size_t p = tableAt + static_cast<std::size_t>(offset);
    while (p < tableAt + static_cast<std::size_t>(table) && b[p] != 0) value.push_back(static_cast<char>(b[p++]));
    if (p < tableAt + static_cast<std::size_t>(table)) s.strings[i] = value;
  }
  return s;
}

std::string Present(const Standard& s, int index) {
  const auto found = s.strings.find(index);
  return found == s.strings.end() ? std::string() : found->second;
}

void CheckEntry(std::span<const std::uint8_t> bytes, const std::optional<TerminfoEntry>& entry) {
  const std::optional<Standard> standard = ReadStandard(bytes);
  FUZZ_CHECK(entry.has_value() == standard.has_value(), "the entry was %s, its standard part is %s",
             entry ? "accepted" : "refused", standard ? "whole" : "not");
  if (!entry) return;
  FUZZ_CHECK(entry->backgroundColourErase == standard->bce, "bce %d, the entry says %d", entry->backgroundColourErase,
             standard->bce);
  FUZZ_CHECK(entry->colours == standard->colours, "colors %d, the entry says %d", entry->colours, standard->colours);
  for (const NamedString& n : kStrings) {
    const std::string want = Present(*standard, n.index).substr(0, PString<127>::capacity());
    FUZZ_CHECK(StringOf(*entry, n.cap) == want, "Strings[%d]: %zu bytes kept, the entry holds %zu", n.index,
               StringOf(*entry, n.cap).size(), want.size());
  }
  for (std::size_t k = 0; k < kTerminfoKeys; ++k) {
    const int index = k < std::size(kKeys) ? kKeys[k] : FunctionKey(static_cast<int>(k - std::size(kKeys)) + 1);
    std::string want = Present(*standard, index);
    if (want.size() > TerminfoKeyBytes::capacity()) want.clear();
    FUZZ_CHECK(KeyOf(*entry, k) == want, "key %zu (Strings[%d]): %zu bytes kept, the entry holds %zu", k, index,
               KeyOf(*entry, k).size(), want.size());
  }
  for (TerminfoString cap : {TerminfoString::Ss, TerminfoString::Se}) {
    const std::string_view value = StringOf(*entry, cap).view();
    if (value.empty()) continue;
    bool found = false;
    for (std::size_t at = 0; !found && at + value.size() < bytes.size(); ++at)
      found = std::memcmp(bytes.data() + at, value.data(), value.size()) == 0 && bytes[at + value.size()] == 0;
    FUZZ_CHECK(found || value.size() == PString<127>::capacity(), "an extended string that is not in the entry");
  }
}

// --- The settings, by the README's table.

using Environment = std::map<std::string, std::string>;

std::optional<std::string> Set(const Environment& env, const char* name) {
  const auto found = env.find(name);
  if (found == env.end() || found->second.empty()) return std::nullopt;
  return found->second;
}

// A number written in decimal digits only, saturated past the range asked about.
std::optional<std::uint32_t> Decimal(const std::string& text, std::uint32_t most) {
  if (text.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = std::min<std::uint64_t>(v * 10 + static_cast<unsigned>(c - '0'), std::uint64_t{most} + 1);
  }
  if (v > most) return std::nullopt;
  return static_cast<std::uint32_t>(v);
}

enum class Verdict { kValid, kInvalid, kEither };

struct Checked {
  const char* name;
  Verdict verdict;
};

// The refusal names the first setting its reader refuses; with none
// refused, no error.
void CheckRefusal(const std::string& error, const Environment& env, const std::vector<Checked>& order) {
  for (const Checked& c : order) {
    const std::optional<std::string> value = Set(env, c.name);
    if (!value || c.verdict == Verdict::kValid) continue;
    const bool named = error.starts_with(c.name);
    if (c.verdict == Verdict::kInvalid) {
      FUZZ_CHECK(named, "%s=%s is outside its range, the error is \"%s\"", c.name, value->c_str(), error.c_str());
      return;
    }
    if (named) return;  // a value the table does not list, refused
  }
  FUZZ_CHECK(error.empty(), "the error \"%s\" names no refused setting", error.c_str());
}

struct AdapterValue {
  const char* name;
  AdapterModel model;
};
constexpr AdapterValue kAdapters[] = {
    {"mda", AdapterModel::Mda},         {"cga", AdapterModel::Cga},          {"ega-mono", AdapterModel::EgaMono},
    {"ega", AdapterModel::EgaColour},   {"mcga-mono", AdapterModel::McgaMono}, {"mcga", AdapterModel::McgaColour},
    {"vga-mono", AdapterModel::VgaMono}, {"vga", AdapterModel::VgaColour},
};

struct CharsetValue {
  const char* name;
  TerminalCharset charset;
};
constexpr CharsetValue kCharsets[] = {
    {"utf-8", TerminalCharset::Utf8},        {"iso-8859-1", TerminalCharset::Latin1},
    {"latin1", TerminalCharset::Latin1},     {"iso-8859-15", TerminalCharset::Latin9},
    {"latin9", TerminalCharset::Latin9},     {"ascii", TerminalCharset::Ascii},
    {"cp437", TerminalCharset::Cp437},
};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void CheckTerminalSettings(const Environment& env, const std::optional<TerminfoEntry>& entry) {
  const EnvironmentLookup lookup = [&](const char* name) -> std::optional<std::string> {
    const auto found = env.find(name);
    if (found == env.end()) return std::nullopt;
    return found->second;
  };
  const std::optional<std::string> codeset = Set(env, "LOCALE_CODESET");
  const SettingsResult read = ReadTerminalSettings(lookup, entry, codeset);
  const TerminalSettings& s = read.settings;
  FUZZ_CHECK(s.escTimeoutMs <= kMaxEscTimeoutMs, "Esc timeout %u", s.escTimeoutMs);

  const std::optional<std::string> adapter = Set(env, "VIEWER_ADAPTER");
  const AdapterValue* adapterWanted = nullptr;
  Verdict adapterVerdict = Verdict::kInvalid;
  for (const AdapterValue& a : kAdapters) {
    if (adapter && *adapter == a.name) adapterWanted = &a, adapterVerdict = Verdict::kValid;
    else if (adapter && Lower(*adapter) == a.name) adapterVerdict = Verdict::kEither;
  }
  const std::optional<std::string> timeout = Set(env, "VIEWER_ESC_TIMEOUT_MS");
  const std::optional<std::uint32_t> timeoutWanted = timeout ? Decimal(*timeout, kMaxEscTimeoutMs) : std::nullopt;
  const std::optional<std::string> bce = Set(env, "VIEWER_TERMINAL_BCE");
  const bool bceValid = bce && (*bce == "0" || *bce == "1");
  const std::optional<std::string> charset = Set(env, "VIEWER_CHARSET");
  const CharsetValue* charsetWanted = nullptr;
  for (const CharsetValue& c : kCharsets)
    if (charset && *charset == c.name) charsetWanted = &c;
  // The mouse: 0 or 1, and 1 to 10 lines a wheel step (README's table).
  const std::optional<std::string> mouse = Set(env, "VIEWER_MOUSE");
  const bool mouseValid = mouse && (*mouse == "0" || *mouse == "1");
  const std::optional<std::string> wheel = Set(env, "VIEWER_MOUSE_LINES");
  const std::optional<std::uint32_t> wheelWanted = wheel ? Decimal(*wheel, 10) : std::nullopt;
  const bool wheelValid = wheelWanted && *wheelWanted >= 1;

  CheckRefusal(read.error, env,
               {{"VIEWER_ADAPTER", adapterVerdict},
                {"VIEWER_ESC_TIMEOUT_MS", timeoutWanted ? Verdict::kValid : Verdict::kInvalid},
                {"VIEWER_TERMINAL_BCE", bceValid ? Verdict::kValid : Verdict::kInvalid},
                {"VIEWER_CHARSET", charsetWanted ? Verdict::kValid : Verdict::kEither},
                {"VIEWER_MOUSE", mouseValid ? Verdict::kValid : Verdict::kInvalid},
                {"VIEWER_MOUSE_LINES", wheelValid ? Verdict::kValid : Verdict::kInvalid}});
  if (!read.error.empty()) return;
  if (adapterWanted) FUZZ_CHECK(s.adapter == adapterWanted->model, "VIEWER_ADAPTER=%s gave another adapter", adapterWanted->name);
  FUZZ_CHECK(s.escTimeoutMs == (timeout ? *timeoutWanted : kDefaultEscTimeoutMs), "VIEWER_ESC_TIMEOUT_MS=%s gave %u",
             timeout.value_or("").c_str(), s.escTimeoutMs);
  if (bce) FUZZ_CHECK(s.backgroundColourErase == (*bce == "1"), "VIEWER_TERMINAL_BCE=%s gave %d", bce->c_str(), s.backgroundColourErase);
  if (charsetWanted) FUZZ_CHECK(s.charset == charsetWanted->charset, "VIEWER_CHARSET=%s gave another set", charsetWanted->name);
  if (mouse) FUZZ_CHECK(s.mouse == (*mouse == "1"), "VIEWER_MOUSE=%s gave %d", mouse->c_str(), s.mouse);
  FUZZ_CHECK(s.wheelLines == (wheel ? *wheelWanted : kDefaultWheelLines), "VIEWER_MOUSE_LINES=%s gave %u",
             wheel.value_or("").c_str(), s.wheelLines);

  // The defaults of the settings left unset, as the table gives them.
  if (!adapter) {
    const bool colours = ((entry && entry->colours >= 8) || Set(env, "COLORTERM")) && !Set(env, "NO_COLOR");
    FUZZ_CHECK(s.adapter == (colours ? AdapterModel::VgaColour : AdapterModel::Mda), "the default adapter is %s",
               colours ? "not vga" : "not mda");
  }
  if (!bce) {
    const std::string term = Set(env, "TERM").value_or("");
    const bool erases = Set(env, "TMUX") || term.starts_with("tmux") ? true
                        : Set(env, "STY")                           ? term.find("bce") != std::string::npos
                                                                    : entry && entry->backgroundColourErase;
    FUZZ_CHECK(s.backgroundColourErase == erases, "bce %d by default, not %d", s.backgroundColourErase, erases);
  }
  if (!charset && !codeset) FUZZ_CHECK(s.charset == TerminalCharset::Utf8, "no locale and no VIEWER_CHARSET: not UTF-8");
  if (!charset && codeset) {
    for (const CharsetValue& c : kCharsets) {
      if (*codeset == c.name && c.charset != TerminalCharset::Cp437)
        FUZZ_CHECK(s.charset == c.charset, "the locale's %s gave another set", c.name);
    }
  }
}

void CheckEms(const Environment& env) {
  const std::optional<std::string> value = Set(env, "VIEWER_EMS");
  const EmsSetting ems = ReadEmsSetting(value);
  const std::optional<std::uint32_t> wanted = value ? Decimal(*value, kMaxEmsKilobytes) : std::nullopt;
  CheckRefusal(ems.error, env, {{"VIEWER_EMS", wanted ? Verdict::kValid : Verdict::kInvalid}});
  if (ems.error.empty()) {
    FUZZ_CHECK(ems.kilobytes == (value ? *wanted : kDefaultEmsKilobytes), "VIEWER_EMS=%s gave %u KB",
               value.value_or("").c_str(), ems.kilobytes);
  }
}

// socket://HOST[:PORT] (an IPv6 address in brackets), the port 1..65535, 9100 unless given.
struct Socket {
  std::string host;
  unsigned port = 9100;
};
std::optional<Socket> ReadSocket(std::string_view rest) {
  Socket s;
  std::optional<std::string_view> port;
  if (rest.starts_with('[')) {
    const std::size_t close = rest.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view after = rest.substr(close + 1);
    if (!after.empty() && !after.starts_with(':')) return std::nullopt;
    s.host = rest.substr(1, close - 1);
    if (!after.empty()) port = after.substr(1);
  } else if (const std::size_t colon = rest.rfind(':'); colon != std::string_view::npos) {
    s.host = rest.substr(0, colon);
    port = rest.substr(colon + 1);
  } else {
    s.host = rest;
  }
  if (s.host.empty()) return std::nullopt;
  if (port) {
    const std::optional<std::uint32_t> n = Decimal(std::string(*port), 65535);
    if (!n || *n == 0) return std::nullopt;
    s.port = *n;
  }
  return s;
}

void CheckPrinter(const Environment& env) {
  const std::optional<std::string> value = Set(env, kPrinterVariable);
  std::string error;
  const PrinterSetting setting = ParsePrinterSetting(value.value_or(""), error);
  if (!value) {
    FUZZ_CHECK(error.empty() && setting.kind == PrinterKind::kSpooler, "no VIEWER_PRINTER is not the spooler");
    return;
  }
  const std::string& v = *value;
  if (v.starts_with("socket://")) {
    const std::optional<Socket> wanted = ReadSocket(std::string_view(v).substr(9));
    CheckRefusal(error, env, {{kPrinterVariable, wanted ? Verdict::kValid : Verdict::kInvalid}});
    if (wanted) {
      FUZZ_CHECK(setting.kind == PrinterKind::kSocket && setting.host == wanted->host && setting.port == wanted->port,
                 "VIEWER_PRINTER=%s is not host %s port %u", v.c_str(), wanted->host.c_str(), wanted->port);
    }
    return;
  }
  if (v.starts_with('|')) {
    const bool words = v.find_first_not_of(" \t", 1) != std::string::npos;
    CheckRefusal(error, env, {{kPrinterVariable, words ? Verdict::kEither : Verdict::kInvalid}});
    if (error.empty()) {
      // The words are split as a program tag's are, so a quoted "" is an
      // empty argument of its own; only the program itself must be there.
      FUZZ_CHECK(setting.kind == PrinterKind::kCommand && !setting.arguments.empty(), "a command with no program");
    }
    return;
  }
  CheckRefusal(error, env, {{kPrinterVariable, Verdict::kValid}});
  FUZZ_CHECK(setting.path == v, "the path %s became %s", v.c_str(), setting.path.c_str());
  FUZZ_CHECK(setting.kind == PrinterKind::kDevice || (setting.kind == PrinterKind::kFile && !v.starts_with("/dev/")),
             "VIEWER_PRINTER=%s is neither a device nor a file", v.c_str());
}

void CheckSwapDirectory(const Environment& env) {
  TestProcess process;
  for (const char* name : {"VIEWER_SWAP_DIR", "XDG_RUNTIME_DIR", "TMPDIR"}) {
    if (const auto found = env.find(name); found != env.end()) process.SetEnvironment(name, found->second);
  }
  std::string wanted = "/tmp";
  for (const char* name : {"TMPDIR", "XDG_RUNTIME_DIR", "VIEWER_SWAP_DIR"}) {
    if (std::optional<std::string> v = Set(env, name)) wanted = *v;
  }
  FUZZ_CHECK(SwapDirectory(process) == wanted, "the swap directory is not %s", wanted.c_str());
}

void CheckTestSettings(const Environment& env) {
  const EnvironmentLookup lookup = [&](const char* name) -> std::optional<std::string> {
    const auto found = env.find(name);
    if (found == env.end()) return std::nullopt;
    return found->second;
  };
  const TestSettingsResult read = ReadTestSettings(lookup);
  const std::optional<std::string> heap = Set(env, "VIEWER_TEST_HEAP_BYTES");
  const std::optional<std::uint32_t> heapWanted = heap ? Decimal(*heap, 65536) : std::nullopt;
  const std::optional<std::string> fault = Set(env, "VIEWER_TEST_SWAP_FAULT");
  const bool faultValid = fault && (*fault == "grow" || *fault == "read" || *fault == "map");
  const std::optional<std::string> crash = Set(env, "VIEWER_TEST_CRASH");
  const bool crashValid = crash && (*crash == "segv" || *crash == "abort");
  CheckRefusal(read.error, env,
               {{"VIEWER_TEST_HEAP_BYTES", heapWanted ? Verdict::kValid : Verdict::kInvalid},
                {"VIEWER_TEST_SWAP_FAULT", faultValid ? Verdict::kValid : Verdict::kInvalid},
                {"VIEWER_TEST_CRASH", crashValid ? Verdict::kValid : Verdict::kInvalid}});
  if (!read.error.empty()) return;
  FUZZ_CHECK(read.settings.heapBytes == heapWanted, "VIEWER_TEST_HEAP_BYTES=%s gave another size", heap.value_or("").c_str());
  if (heapWanted) FUZZ_CHECK(*read.settings.heapBytes <= 65536, "a heap of %u bytes", *read.settings.heapBytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return -1;
  const std::size_t entrySize = std::min<std::size_t>(data[0] | (data[1] << 8), size - 2);
  const std::span<const std::uint8_t> entryBytes(data + 2, entrySize);
  const std::optional<TerminfoEntry> entry = ParseTerminfo(entryBytes);
  CheckEntry(entryBytes, entry);

  Environment env;
  const std::string_view text(reinterpret_cast<const char*>(data + 2 + entrySize), size - 2 - entrySize);
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    if (const std::size_t eq = line.find('='); eq != std::string_view::npos && eq > 0)
      env[std::string(line.substr(0, eq))] = std::string(line.substr(eq + 1));
    at = end + 1;
  }
  CheckTerminalSettings(env, entry);
  CheckEms(env);
  CheckPrinter(env);
  CheckSwapDirectory(env);
  CheckTestSettings(env);
  return 0;
}
