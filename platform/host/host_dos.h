#pragma once
// The DOS of the host, put together: files and drives over POSIX, LPT1 over
// the printer device given, the printer BIOS over it, expanded memory of the
// size the VIEWER_EMS setting gives (none for 0) and the program execution
// given.

#include <memory>
#include <optional>
#include <string>

#include "platform/device_printer_bios.h"
#include "platform/dos.h"
#include "platform/host/host_dos_disks.h"
#include "platform/host/host_dos_files.h"
#include "platform/host/host_dos_memory.h"
#include "platform/host/host_ems.h"

inline constexpr std::uint32_t kDefaultEmsKilobytes = 1024;
inline constexpr std::uint32_t kMaxEmsKilobytes = 32768;  // what LIM 4.0 addresses

struct EmsSetting {
  std::uint32_t kilobytes = kDefaultEmsKilobytes;  // expanded memory to provide, 0 none
  std::string error;                               // why the setting was refused, empty when fine
};
// Reads the value of VIEWER_EMS (empty when unset).
EmsSetting ReadEmsSetting(const std::optional<std::string>& value);

class HostDos {
 public:
  HostDos(PrinterDevice& lpt1, DosPrograms& programs, std::uint32_t emsKilobytes);
  HostDos(const HostDos&) = delete;
  HostDos& operator=(const HostDos&) = delete;

  Dos& services() { return services_; }

 private:
  std::unique_ptr<HostEms> ems_;  // null when there is no expanded memory
  HostDosFiles files_;            // handles, LPT1, EMMXXXX0
  HostDosDisks disks_;            // drive C
  DevicePrinterBios printer_;     // 17h over LPT1's device
  HostDosMemory memory_;          // the memory block: pages given to the host and taken back
  Dos services_;                  // what the machine holds
};
