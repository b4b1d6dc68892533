#pragma once
// A document image as one run of bytes: the header, then its chunks.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "docstore/document_header.h"

// Bytes of an image with the given number of chunks.
constexpr std::size_t ImageBytes(std::size_t chunkCount) { return kHeaderBytes + chunkCount * kChunkBytes; }

// A view of the header and chunks inside bytes; empty when the size is not
// that of a header and one or two whole chunks, or the header's chunkCount
// disagrees with it. The bytes must outlive the view.
std::optional<DocumentImage> ViewImageBytes(const std::uint8_t* bytes, std::size_t size);
