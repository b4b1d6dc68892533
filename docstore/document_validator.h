#pragma once
// Checks every rule a valid document obeys. The builder runs it before it
// writes an image; the generic viewer runs it on an image attached to its
// program file, whose bytes come from outside, so it reads nothing outside
// the bytes it is given, whatever they hold.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "docstore/document_header.h"

// At most this many problems are listed; one more line says how many were left out.
inline constexpr std::size_t kMaxProblemsListed = 100;

// The problems of an image given as bytes (header, then its chunks), in
// words; empty when the image is valid.
std::vector<std::string> ValidateImageBytes(const std::uint8_t* bytes, std::size_t size);

// The same for an image already viewed as header and chunks.
std::vector<std::string> ValidateDocument(const DocumentImage& image);
