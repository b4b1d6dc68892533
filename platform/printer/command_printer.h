#pragma once
// LPT1 as a command that takes the printer stream on its standard input
// (the system spooler, "lp -o raw"): started without a shell at the first
// byte of a print run, ended with the run. Its output never reaches the
// screen; what it writes to its error output comes back as the job's text.

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/printer_device.h"

class CommandPrinter : public PrinterDevice {
 public:
  // arguments[0] is the program, looked up along PATH when it has no "/".
  explicit CommandPrinter(std::vector<std::string> arguments);
  ~CommandPrinter() override;
  CommandPrinter(const CommandPrinter&) = delete;
  CommandPrinter& operator=(const CommandPrinter&) = delete;

  std::optional<std::uint8_t> Status() override;
  std::uint32_t Write(std::span<const std::uint8_t> bytes) override;
  std::string EndJob() override;

 private:
  bool Start();
  // How far DrainErrors reads the error output: what is there now, or up to
  // its end (the command has its whole input and is finishing).
  enum class Drain { kWhatIsThere, kToTheEnd };
  void DrainErrors(Drain how);
  std::vector<std::string> arguments_;
  pid_t child_ = -1;          // the job's process; -1 between jobs
  int input_ = -1;            // the write end of its standard input
  int errors_ = -1;           // the read end of its error output
  std::string errorText_;     // what it wrote there, the first few hundred bytes
  std::string problem_;       // a failure to start or to write
};

// The program's full path along PATH; empty when it is not there.
std::string FindProgram(const std::string& name, const char* path);
