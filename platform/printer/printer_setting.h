#pragma once
// VIEWER_PRINTER: what stands behind LPT1.
//
//   /dev/usb/lp0, /dev/lp0     a printer device (any path under /dev, or a character device)
//   socket://HOST[:PORT]       a network printer taking raw bytes, port 9100 unless given
//   |PROGRAM ARGS...           a command reading the stream on its standard input,
//                              split at blanks, double quotes grouping words (as
//                              program tags are), and started without a shell
//   any other path             a file the stream is appended to
//
// Unset or empty: the system spooler ("lp -o raw", else "lpr -l") when one is
// installed, else no printer ("Printer not ready").

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer_device.h"

inline constexpr const char* kPrinterVariable = "VIEWER_PRINTER";

enum class PrinterKind : std::uint8_t { kSpooler, kDevice, kSocket, kCommand, kFile };

struct PrinterSetting {
  PrinterKind kind = PrinterKind::kSpooler;
  std::string path;                     // kDevice, kFile
  std::string host;                     // kSocket
  std::uint16_t port = 0;               // kSocket
  std::vector<std::string> arguments;   // kCommand: program and its arguments
};

// The setting read from the variable's value; error says what is wrong.
PrinterSetting ParsePrinterSetting(std::string_view value, std::string& error);

struct PrinterChoice {
  std::unique_ptr<PrinterDevice> device;  // never null when error is empty
  std::string error;                      // a wrong VIEWER_PRINTER, in words
};

// The destination the environment names (getenv answers null for an unset variable).
PrinterChoice OpenPrinterFromSetting(const std::function<const char*(const char*)>& getenv);
