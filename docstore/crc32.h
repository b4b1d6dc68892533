#pragma once
// CRC-32/ISO-HDLC, the checksum zlib computes (reflected polynomial
// EDB88320, initial and final value FFFFFFFF; "123456789" gives CBF43926).
// The generic viewer sums its whole attached image at every start, so the
// sum runs in the fastest form the processor has; every form gives the
// same value.

#include <cstddef>
#include <cstdint>
#include <optional>

// The CRC-32 of bytes, in the fastest form this processor runs.
std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size);

// The table form, eight bytes a step: runs on every processor.
std::uint32_t Crc32ByTables(const std::uint8_t* bytes, std::size_t size);

// The folding form with carry-less multiplication (PCLMULQDQ), sixty-four
// bytes a step; empty when the processor lacks the instruction.
std::optional<std::uint32_t> Crc32ByFolding(const std::uint8_t* bytes, std::size_t size);
