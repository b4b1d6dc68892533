#pragma once
// One output command (send to file, or a print) on the host's own DOS
// against a destination that misbehaves as a script says: a FIFO or a
// network printer whose reader takes some bytes, stalls, vanishes or resets
// the connection; a command that reads part of the stream or nothing; a
// file appended to. Esc comes after a scripted time. Shared by the fuzzer
// and the long randomised test.
//
// What must hold, whatever the script: once Esc is there the command is
// over within a bound; a file appended to is byte for byte as before when
// the command was cancelled (or holds the whole text when it was not); no
// descriptor and no child process is left behind.

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

inline constexpr std::chrono::milliseconds kEscOutBound{1500};  // generous: only a hang breaks it

// Runs one command as script says; the broken property in words, or empty
// when all held. Creates and removes its own files under the system's
// temporary directory.
std::string RunMisbehavingDestination(std::span<const std::uint8_t> script);
