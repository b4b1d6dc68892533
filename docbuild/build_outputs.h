#pragma once
// What docbuild writes: the raw image, a C++ source that embeds it in a
// program, and a program file with the image attached (output_files.h puts
// them in place).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A C++ source defining TheEmbeddedDocument() (docstore/embedded_document.h)
// over the image. sourceName is named in its opening comment.
std::string EmbeddedSource(const std::vector<std::uint8_t>& image, std::string_view sourceName);

// The same for a program without a built-in document (size 0): the
// generic viewer. It carries the generic viewer's mark.
std::string EmptyEmbeddedSource();

// The bytes that only the generic viewer's program carries (docbuild itself
// holds them only in a scrambled form, so that it is no generic viewer).
std::string GenericViewerMark();

// Whether a program file is the generic viewer (with or without a document
// attached), the only program a document can be attached to.
bool IsGenericViewer(std::string_view program);

// A program file's bytes with the image and its trailer appended; an image
// attached earlier is replaced.
std::string AttachToProgram(std::string_view program, const std::vector<std::uint8_t>& image);

// The same in pieces, for a program that is not held whole: of a program of
// size bytes whose last bytes are tail (kTrailerBytes of them, or all of a
// shorter one), the bytes that stay before the attachment (an earlier one,
// whole or damaged, as long as its trailer says how long it is, is cut off);
// and what follows them.
std::uint64_t ProgramBytesKept(std::uint64_t size, std::string_view tail);
std::string Attachment(const std::vector<std::uint8_t>& image);
