#pragma once
// What docbuild writes: the raw image, a C++ source that embeds it in a
// program, and a program file with the image attached. Files are written
// all or nothing: each under a temporary name beside its target, renamed
// into place only when every one was written.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A C++ source defining TheEmbeddedDocument() (docstore/embedded_document.h)
// over the image. sourceName is named in its opening comment.
std::string EmbeddedSource(const std::vector<std::uint8_t>& image, std::string_view sourceName);

// The same for a program without a built-in document (size 0).
std::string EmptyEmbeddedSource();

// A program file's bytes with the image and its trailer appended; an image
// attached earlier is replaced.
std::string AttachToProgram(std::string_view program, const std::vector<std::uint8_t>& image);

struct OutputFile {
  std::string path;         // where it goes
  std::string bytes;        // its contents
  bool executable = false;  // give it execute permission (a program)
};

// Writes every file or none; on failure error says why in words and no
// file (not even a temporary one) is left behind.
bool WriteAllOrNothing(const std::vector<OutputFile>& files, std::string& error);
