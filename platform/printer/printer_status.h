#pragma once
// Printer status bytes: the parallel port's status register as the kernel
// reports it (LPGETSTATUS), turned into the printer BIOS's status byte.

#include <cstdint>

// Port register: 80h not busy, 40h acknowledge (low active), 20h paper out,
// 10h selected, 08h fault (low active). The BIOS inverts acknowledge and
// fault, so that 08h means an I/O error; its bits 2..0 are cleared.
std::uint8_t BiosStatusFromPort(std::uint8_t portStatus);
// A USB printer (the printer class's port status) has only paper out,
// selected and fault; it has no busy line, so it never reads as busy.
std::uint8_t BiosStatusFromUsbPort(std::uint8_t portStatus);

inline constexpr std::uint8_t kStatusReady = 0x90;     // not busy and selected
inline constexpr std::uint8_t kStatusOffline = 0x09;   // I/O error and time out: nothing answers
