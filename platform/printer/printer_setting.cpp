/*
 * Reads the printer setting from the environment and builds the matching device object.
 * ParsePrinterSetting decides the kind by the form of the value, testing for the socket scheme,
 * then for a leading |, and taking the rest as a path. OpenPrinterFromSetting then creates the
 * device, or returns only the error text when the value is wrong. An empty value leads to a search
 * for a spooler program along PATH.
 */
#include "platform/printer/printer_setting.h"

#include <sys/stat.h>

#include <charconv>

#include "platform/command_tail.h"
#include "platform/printer/command_printer.h"
#include "platform/printer/device_printer.h"
#include "platform/printer/file_printer.h"
#include "platform/printer/no_printer_device.h"
#include "platform/printer/socket_printer.h"

namespace {

constexpr std::string_view kSocketScheme = "socket://";

bool IsDevicePath(const std::string& path) {
  // The name alone decides here, so a printer that is switched off and has no node yet is still a
  // device. As a file, its path would be opened with O_CREAT.
  if (path.rfind("/dev/", 0) == 0) return true;
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

// Changes setting only on success; on failure it returns false with the reason in error.
bool ParseSocket(std::string_view rest, PrinterSetting& setting, std::string& error) {
  std::string_view host = rest;
  std::string_view port;
  bool portGiven = false;
  if (!rest.empty() && rest.front() == '[') {  // [IPv6 address] and :PORT
    const std::size_t close = rest.find(']');
    const std::string_view after = close == std::string_view::npos ? "" : rest.substr(close + 1);
    if (close == std::string_view::npos || (!after.empty() && after.front() != ':')) {
      error = "VIEWER_PRINTER: write an IPv6 address as socket://[ADDRESS]:PORT";
      return false;
    }
    // For "[::1]:9100" close is 4, so the host is the 3 characters "::1" and after is ":9100".
    host = rest.substr(1, close - 1);
    portGiven = !after.empty();
    if (portGiven) port = after.substr(1);
  } else if (const std::size_t colon = rest.rfind(':'); colon != std::string_view::npos) {
    host = rest.substr(0, colon);
    port = rest.substr(colon + 1);
    portGiven = true;
  }
  // Catches "", ":9100" and "[]:9100" alike.
  if (host.empty()) {
    error = "VIEWER_PRINTER: socket:// needs a host, as in socket://printer:9100";
    return false;
  }
  unsigned value = kRawPrinterPort;
  if (portGiven) {
    const auto [end, problem] = std::from_chars(port.data(), port.data() + port.size(), value);
    // from_chars stops at the first character that is no digit, so the end test is what refuses
    // "9100x". A colon with nothing behind it is refused too, and does not fall back to the
    // default port.
    if (port.empty() || problem != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535) {
      error = "VIEWER_PRINTER: the port must be a number 1 to 65535";
      return false;
    }
  }
  setting.kind = PrinterKind::kSocket;
  setting.host = std::string(host);
  setting.port = static_cast<std::uint16_t>(value);
  return true;
}

}  // namespace

PrinterSetting ParsePrinterSetting(std::string_view value, std::string& error) {
  PrinterSetting setting;
  error.clear();
  if (value.empty()) return setting;
  if (value.substr(0, kSocketScheme.size()) == kSocketScheme) {
    // The result can be ignored because a failure always leaves text in error, which is what the
    // caller tests.
    ParseSocket(value.substr(kSocketScheme.size()), setting, error);
    return setting;
  }
  if (value.front() == '|') {
    setting.kind = PrinterKind::kCommand;
    // The words as a program tag's parameters are split: blanks separate
    // them, double quotes hold blanks in a word. There is no shell: > or |
    // are plain characters ("|sh -c \"cat > file\"" gives a shell its line).
    setting.arguments = SplitCommandTail(value.substr(1));
    if (setting.arguments.empty()) error = "VIEWER_PRINTER: no command after |";
    return setting;
  }
  setting.path = std::string(value);
  setting.kind = IsDevicePath(setting.path) ? PrinterKind::kDevice : PrinterKind::kFile;
  return setting;
}

PrinterChoice OpenPrinterFromSetting(const std::function<const char*(const char*)>& getenv) {
  PrinterChoice choice;
  const char* value = getenv(kPrinterVariable);
  const PrinterSetting setting = ParsePrinterSetting(value != nullptr ? value : "", choice.error);
  // device stays null here, so error has to be looked at first.
  if (!choice.error.empty()) return choice;
  switch (setting.kind) {
    case PrinterKind::kDevice:
      choice.device = std::make_unique<DevicePrinter>(setting.path);
      break;
    case PrinterKind::kFile:
      choice.device = std::make_unique<FilePrinter>(setting.path);
      break;
    case PrinterKind::kSocket:
      choice.device = std::make_unique<SocketPrinter>(setting.host, setting.port);
      break;
    case PrinterKind::kCommand:
      choice.device = std::make_unique<CommandPrinter>(setting.arguments);
      break;
    case PrinterKind::kSpooler: {
      // May be null when PATH is unset; FindProgram then looks in /usr/bin and /bin.
      const char* path = getenv("PATH");
      if (!FindProgram("lp", path).empty()) {
        choice.device = std::make_unique<CommandPrinter>(std::vector<std::string>{"lp", "-o", "raw"});
      } else if (!FindProgram("lpr", path).empty()) {
        choice.device = std::make_unique<CommandPrinter>(std::vector<std::string>{"lpr", "-l"});
      } else {
        // Without a spooler there is still an object, so callers need no null test once error is
        // empty.
        choice.device = std::make_unique<NoPrinterDevice>();
      }
      break;
    }
  }
  return choice;
}
