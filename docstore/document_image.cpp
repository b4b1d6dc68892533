#include "docstore/document_image.h"

std::optional<DocumentImage> ViewImageBytes(const std::uint8_t* bytes, std::size_t size) {
  if (bytes == nullptr || size < kHeaderBytes) return std::nullopt;
  std::uint8_t chunkCount = bytes[offsetof(DocumentHeader, chunkCount)];
  if (chunkCount < 1 || chunkCount > kMaxChunks || size != ImageBytes(chunkCount)) return std::nullopt;
  // Every field of the header and chunks is made of bytes (alignment 1),
  // so the image can be read in place.
  DocumentImage image;
  image.header = reinterpret_cast<const DocumentHeader*>(bytes);
  for (std::size_t k = 0; k < chunkCount; ++k)
    image.chunks[k] = reinterpret_cast<const TextChunk*>(bytes + kHeaderBytes + k * kChunkBytes);
  image.chunkCount = chunkCount;
  return image;
}
