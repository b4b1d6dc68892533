// docbuild: turns a source document into a document image, a C++ source
// that embeds it, or a viewer program with it attached.

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "docbuild/build_outputs.h"
#include "docbuild/document_builder.h"
#include "docbuild/input_files.h"
#include "docbuild/markdown_builder.h"
#include "docbuild/output_files.h"
#include "docstore/attached_image.h"

namespace {

constexpr const char* kUsage =
    "usage: docbuild SOURCE [--markdown] [--image FILE] [--cpp FILE] [--attach-to PROGRAM -o FILE] [--stats] [--greedy]\n"
    "       docbuild --empty-cpp FILE\n"
    "\n"
    "Reads the source document SOURCE (UTF-8 text, see docbuild/README.md), checks it and builds its image.\n"
    "  --markdown           read SOURCE as Markdown (the default for a name ending in .md or .markdown)\n"
    "  --image FILE         write the image (header and chunks) to FILE\n"
    "  --cpp FILE           write a C++ source that builds the image into a viewer program\n"
    "  --attach-to PROGRAM  copy the generic viewer PROGRAM with the image attached ...\n"
    "  -o FILE              ... to FILE (made executable)\n"
    "  --stats              print the document's figures\n"
    "  --greedy             pick phrases greedily instead of optimally (to compare sizes)\n"
    "  --empty-cpp FILE     write the C++ source of a program with no document built in\n"
    "With no output named, the source is only checked. Refusals are printed as\n"
    "file:line:column: message; the exit code is then 1 and no file is written.\n";

// The command line, once read.
struct Options {
  std::string source;       // the source document
  std::string image;        // --image
  std::string cpp;          // --cpp
  std::string attachTo;     // --attach-to
  std::string output;       // -o
  std::string emptyCpp;     // --empty-cpp
  bool stats = false;       // --stats
  bool greedy = false;      // --greedy
  bool markdown = false;    // --markdown
};

std::optional<Options> ReadOptions(int argc, char** argv) {
  Options o;
  struct Valued {
    const char* flag;     // the option
    std::string Options::*field;  // where its value goes
  };
  static const Valued kValued[] = {{"--image", &Options::image},     {"--cpp", &Options::cpp},
                                   {"--attach-to", &Options::attachTo}, {"-o", &Options::output},
                                   {"--empty-cpp", &Options::emptyCpp}};
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool matched = false;
    for (const Valued& v : kValued) {
      if (arg != v.flag) continue;
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        std::cerr << "docbuild: " << arg << " needs a file name\n";
        return std::nullopt;
      }
      o.*v.field = argv[++i];
      matched = true;
    }
    if (matched) continue;
    if (arg == "--stats") {
      o.stats = true;
    } else if (arg == "--greedy") {
      o.greedy = true;
    } else if (arg == "--markdown") {
      o.markdown = true;
    } else if (arg.starts_with("-") && arg != "-") {
      std::cerr << "docbuild: unknown option " << arg << "\n";
      return std::nullopt;
    } else if (arg.empty()) {
      std::cerr << "docbuild: the source document's name is empty\n";
      return std::nullopt;
    } else if (o.source.empty()) {
      o.source = arg;
    } else {
      std::cerr << "docbuild: only one source document, not also " << arg << "\n";
      return std::nullopt;
    }
  }
  if (o.source.empty() && o.emptyCpp.empty()) {
    std::cerr << "docbuild: no source document named\n";
    return std::nullopt;
  }
  if (o.attachTo.empty() != o.output.empty()) {
    std::cerr << "docbuild: --attach-to and -o go together\n";
    return std::nullopt;
  }
  return o;
}

void PrintStats(const BuildResult& r) {
  const LayoutStats& s = r.stats;
  std::printf("%zu lines, %zu literal; text %zu bytes, encoded %zu bytes (%.1f%%)\n", s.lines, s.literalLines,
              s.decodedBytes, s.encodedBytes, 100.0 * static_cast<double>(s.encodedBytes) / static_cast<double>(s.decodedBytes));
  for (std::size_t k = 0; k < s.chunkCount; ++k)
    std::printf("chunk %zu: lines up to %u, %zu of 64512 bytes\n", k + 1, s.chunkLastLine[k], s.chunkUsed[k]);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
      std::cout << kUsage;
      return 0;
    }
  std::optional<Options> options = ReadOptions(argc, argv);
  if (!options) {
    std::cerr << kUsage;
    return 2;
  }
  const Options& o = *options;
  std::vector<OutputFile> outputs;
  std::vector<GuardedFile> inputs;  // no output may be written over these
  if (!o.emptyCpp.empty()) outputs.push_back({o.emptyCpp, EmptyEmbeddedSource(), false});

  if (!o.source.empty()) {
    std::string error;
    std::optional<InputFile> source = ReadInputFile(o.source, kMaxSourceBytes, error);
    if (!source) {
      std::cerr << "docbuild: " << error << "\n";
      return 1;
    }
    inputs.push_back({"the source document " + o.source, source->identity});
    // The program is looked through and later copied in pieces: it is many
    // times the image, and holding it whole would make docbuild's peak its size twice over.
    std::optional<ScannedFile> program;
    if (!o.attachTo.empty()) {
      program = ScanInputFile(o.attachTo, kMaxProgramBytes, GenericViewerMark(), kTrailerBytes, error);
      if (!program) {
        std::cerr << "docbuild: " << error << "\n";
        return 1;
      }
      if (!program->holdsMark) {
        std::cerr << "docbuild: " << o.attachTo
                  << " is not the generic viewer docview; a document can be attached only to docview\n";
        return 1;
      }
      inputs.push_back({"the program " + o.attachTo, program->identity});
    }
    const PhraseParse parse = o.greedy ? PhraseParse::kGreedy : PhraseParse::kOptimal;
    std::vector<Diagnostic> warnings;
    BuildResult result = o.markdown || IsMarkdownName(o.source)
                             ? BuildMarkdownDocument(source->bytes, o.source, warnings, parse)
                             : BuildDocument(source->bytes, o.source, parse);
    for (const Diagnostic& w : warnings) std::cerr << FormatDiagnostic({w.file, w.where, "warning: " + w.message}) << "\n";
    if (!result.ok()) {
      std::cerr << result.Messages();
      return 1;
    }
    if (o.stats) PrintStats(result);
    const std::vector<std::uint8_t>& image = result.image;
    if (!o.image.empty()) outputs.push_back({o.image, std::string(image.begin(), image.end()), false});
    if (!o.cpp.empty()) outputs.push_back({o.cpp, EmbeddedSource(image, o.source), false});
    if (program) {
      outputs.push_back({o.output, Attachment(image), true, o.attachTo, ProgramBytesKept(program->size, program->tail)});
    }
  }
  std::string error;
  if (!WriteAllOrNothing(outputs, error, inputs)) {
    std::cerr << "docbuild: " << error << "\n";
    return 1;
  }
  return 0;
}
