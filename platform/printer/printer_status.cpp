/*
 * Turns port status bits into BIOS status bits.
 */
#include "platform/printer/printer_status.h"

std::uint8_t BiosStatusFromPort(std::uint8_t portStatus) {
  // For example 0xDF is masked to 0xD8 and flipped to 0x90.
  return static_cast<std::uint8_t>((portStatus & 0xF8) ^ 0x48);
}

std::uint8_t BiosStatusFromUsbPort(std::uint8_t portStatus) {
  return BiosStatusFromPort(static_cast<std::uint8_t>(portStatus | 0x80));
}
