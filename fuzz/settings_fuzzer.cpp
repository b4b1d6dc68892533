// The terminfo reader and the VIEWER_* settings read from the environment:
// a compiled terminfo entry, then the values of the variables.
//
// Input: two bytes (little-endian) giving the length of the terminfo part,
// the terminfo bytes, then the values of the variables in the order of
// kVariables, separated by NUL bytes (a variable past the last value is unset).
//
// Properties:
// - the reader takes or refuses any bytes; an entry it takes gives settings
//   whatever the variables say;
// - a number setting is taken exactly when it is decimal digits whose value
//   lies in its range (an oracle of its own here), and then it is the value
//   used; otherwise its setting is refused;
// - every refusal names the variable it is about;
// - a VIEWER_PRINTER taken is usable: a network printer has a host and a
//   port, a command has a program; a file or device has its path.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "fuzz/fuzz_pc.h"
#include "platform/host/host_dos.h"
#include "platform/printer/printer_setting.h"
#include "platform/terminal/terminal_settings.h"
#include "platform/terminal/terminfo_entry.h"
#include "platform/terminal/terminfo_keys.h"
#include "app/test_hooks/test_settings.h"

namespace {

constexpr const char* kVariables[] = {
    "VIEWER_ESC_TIMEOUT_MS", "VIEWER_EMS",     "VIEWER_TEST_HEAP_BYTES", "VIEWER_ADAPTER", "VIEWER_TERMINAL_BCE",
    "VIEWER_CHARSET",        "VIEWER_PRINTER", "VIEWER_TEST_SWAP_FAULT", "TERM",           "COLORTERM",
    "NO_COLOR",              "STY",            "TMUX",
};

// The oracle of a number setting: decimal digits only, at most most.
std::optional<std::uint32_t> DecimalUpTo(const std::optional<std::string>& text, std::uint32_t most) {
  if (!text || text->empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : *text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > most) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size > 40000) return -1;
  const std::size_t entryBytes = std::min<std::size_t>(data[0] | (data[1] << 8), size - 2);
  const std::span<const std::uint8_t> entryPart(data + 2, entryBytes);
  std::map<std::string, std::string> environment;
  std::string_view rest(reinterpret_cast<const char*>(data + 2 + entryBytes), size - 2 - entryBytes);
  for (const char* name : kVariables) {
    if (rest.empty()) break;
    const std::size_t end = rest.find('\0');
    environment[name] = std::string(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  const EnvironmentLookup lookup = [&](const char* name) -> std::optional<std::string> {
    const auto it = environment.find(name);
    return it == environment.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
  const auto value = [&](const char* name) { return lookup(name); };

  const std::optional<TerminfoEntry> entry = ParseTerminfo(entryPart);
  if (entry) {
    FUZZ_CHECK(entry->colours >= -1, "colours %d", entry->colours);
    KeySequencesOf(*entry);
  }

  const SettingsResult terminal = ReadTerminalSettings(lookup, entry, std::nullopt);
  FUZZ_CHECK(terminal.settings.escTimeoutMs <= kMaxEscTimeoutMs, "Esc timeout %u", terminal.settings.escTimeoutMs);
  FUZZ_CHECK(terminal.error.empty() || terminal.error.rfind("VIEWER_", 0) == 0, "refusal without its name: %s",
             terminal.error.c_str());
  const std::optional<std::string> timeout = value("VIEWER_ESC_TIMEOUT_MS");
  if (timeout && !timeout->empty()) {
    const std::optional<std::uint32_t> expected = DecimalUpTo(timeout, kMaxEscTimeoutMs);
    if (expected) {
      FUZZ_CHECK(terminal.settings.escTimeoutMs == *expected, "Esc timeout %u for \"%s\"",
                 terminal.settings.escTimeoutMs, timeout->c_str());
    } else {
      FUZZ_CHECK(!terminal.error.empty(), "\"%s\" taken as an Esc timeout", timeout->c_str());
    }
  }

  const std::optional<std::string> ems = value("VIEWER_EMS");
  const EmsSetting emsSetting = ReadEmsSetting(ems);
  if (ems && !ems->empty()) {
    const std::optional<std::uint32_t> expected = DecimalUpTo(ems, kMaxEmsKilobytes);
    FUZZ_CHECK(emsSetting.error.empty() == expected.has_value(), "VIEWER_EMS \"%s\": %s", ems->c_str(),
               emsSetting.error.c_str());
    if (expected) FUZZ_CHECK(emsSetting.kilobytes == *expected, "VIEWER_EMS %u for \"%s\"", emsSetting.kilobytes, ems->c_str());
  }
  FUZZ_CHECK(emsSetting.error.empty() || emsSetting.error.find("VIEWER_EMS") != std::string::npos, "%s",
             emsSetting.error.c_str());

  const TestSettingsResult test = ReadTestSettings(lookup);
  FUZZ_CHECK(test.error.empty() || test.error.rfind("VIEWER_TEST_", 0) == 0, "%s", test.error.c_str());
  const std::optional<std::string> heap = value("VIEWER_TEST_HEAP_BYTES");
  if (heap && !heap->empty()) {
    const std::optional<std::uint32_t> expected = DecimalUpTo(heap, 65536);
    if (expected) {
      FUZZ_CHECK(test.settings.heapBytes == expected, "heap for \"%s\"", heap->c_str());
    } else {
      FUZZ_CHECK(!test.error.empty(), "\"%s\" taken as a heap size", heap->c_str());
    }
  }

  std::string printerError;
  const std::optional<std::string> printer = value("VIEWER_PRINTER");
  const PrinterSetting setting = ParsePrinterSetting(printer.value_or(""), printerError);
  if (!printerError.empty()) {
    FUZZ_CHECK(printerError.find("VIEWER_PRINTER") != std::string::npos, "%s", printerError.c_str());
  } else {
    switch (setting.kind) {
      case PrinterKind::kSocket:
        FUZZ_CHECK(!setting.host.empty() && setting.port != 0, "socket printer %s:%u", setting.host.c_str(),
                   setting.port);
        break;
      case PrinterKind::kCommand:
        FUZZ_CHECK(!setting.arguments.empty(), "a command without a program from \"%s\"", printer->c_str());
        break;
      case PrinterKind::kDevice:
      case PrinterKind::kFile:
        FUZZ_CHECK(!setting.path.empty() && setting.path == *printer, "path \"%s\" from \"%s\"", setting.path.c_str(),
                   printer->c_str());
        break;
      case PrinterKind::kSpooler:
        FUZZ_CHECK(!printer || printer->empty(), "the spooler for \"%s\"", printer->c_str());
        break;
    }
  }
  return 0;
}
