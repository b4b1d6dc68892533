// docbuild: turns a source document into a document image, a C++ source
// that embeds it, or a viewer program with it attached.

#include <unistd.h>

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
#include "docbuild/page_output.h"
#include "docstore/attached_image.h"
#include "docstore/document_image.h"
#include "platform/cp437.h"
#include "platform/utf8.h"

namespace {

// Goes to standard output for --help, and to standard error after a command line that ReadOptions
// refuses.
constexpr const char* kUsage =
    "usage: docbuild SOURCE [--markdown [--strict]] [--image FILE] [--cpp FILE] [--attach-to PROGRAM -o FILE]\n"
    "                       [--html FILE [--web-viewer PAGE] [--page-beside NAME.html]...] [--stats] [--greedy]\n"
    "       docbuild --empty-cpp FILE\n"
    "       docbuild --help | --version\n"
    "\n"
    "Reads the source document SOURCE (UTF-8 text, see docbuild/README.md), checks it and builds its image.\n"
    "  --markdown           read SOURCE as Markdown (the default for a name ending in .md or .markdown)\n"
    "  --strict             Markdown: refuse characters code page 437 lacks instead of writing stand-ins\n"
    "  --image FILE         write the image (header and chunks) to FILE\n"
    "  --cpp FILE           write a C++ source that builds the image into a viewer program\n"
    "  --attach-to PROGRAM  copy the generic viewer PROGRAM with the image attached ...\n"
    "  -o FILE              ... to FILE (made executable)\n"
    "  --html FILE          write a self-contained web page that shows the document (no server needed)\n"
    "  --web-viewer PAGE    the generic web viewer page to start from (default: docview.html beside\n"
    "                       docbuild or in the folder above it)\n"
    "  --page-beside NAME.html  a page beside this one that a program line may open (the program\n"
    "                       NAME, in any case, opens NAME.html); may be given more than once\n"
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
  // Set together with output or not at all; ReadOptions refuses one without the other.
  std::string attachTo;     // --attach-to
  std::string output;       // -o
  std::string emptyCpp;     // --empty-cpp
  std::string html;         // --html
  std::string webViewer;    // --web-viewer
  std::vector<std::string> pagesBeside;  // --page-beside, without ".html"
  bool stats = false;       // --stats
  bool greedy = false;      // --greedy
  bool markdown = false;    // --markdown
  bool strict = false;      // --strict
};

// Reads the arguments from left to right and stops at the first wrong one, having printed what is
// wrong with it; rules between options are checked once all are read. A valued option given twice
// keeps its last value, while --page-beside collects.
std::optional<Options> ReadOptions(int argc, char** argv) {
  Options o;
  struct Valued {
    const char* flag;     // the option
    // A pointer to member lets one loop fill whichever string belongs to the flag; a new option
    // with a value needs a field and a row in the table.
    std::string Options::*field;  // where its value goes
  };
  static const Valued kValued[] = {{"--image", &Options::image},     {"--cpp", &Options::cpp},
                                   {"--attach-to", &Options::attachTo}, {"-o", &Options::output},
                                   {"--empty-cpp", &Options::emptyCpp}, {"--html", &Options::html},
                                   {"--web-viewer", &Options::webViewer}};
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool matched = false;
    for (const Valued& v : kValued) {
      if (arg != v.flag) continue;
      // An empty value is refused because an empty field later means that the option was not
      // given. A value that begins with a dash is taken as it stands.
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        std::cerr << "docbuild: " << arg << " needs a file name\n";
        return std::nullopt;
      }
      // Steps over the value too, so that the outer loop does not read it as an argument of its
      // own.
      o.*v.field = argv[++i];
      matched = true;
    }
    if (matched) continue;
    if (arg == "--page-beside") {
      std::string name = i + 1 < argc ? argv[i + 1] : "";
      // A size of 5 is the bare ending with no name before it, and a slash or backslash would lead
      // to another folder. menu.html passes and is kept as menu.
      if (!name.ends_with(".html") || name.size() == 5 || name.find_first_of("/\\") != std::string::npos) {
        std::cerr << "docbuild: --page-beside needs the name of a page beside this one, NAME.html\n";
        return std::nullopt;
      }
      ++i;
      name.resize(name.size() - 5);
      o.pagesBeside.push_back(name);
    } else if (arg == "--stats") {
      o.stats = true;
    } else if (arg == "--greedy") {
      o.greedy = true;
    } else if (arg == "--markdown") {
      o.markdown = true;
    } else if (arg == "--strict") {
      o.strict = true;
    } else if (arg.starts_with("-") && arg != "-") {
      std::cerr << "docbuild: unknown option " << arg << "\n";
      return std::nullopt;
    } else if (arg.empty()) {
      std::cerr << "docbuild: the source document's name is empty\n";
      return std::nullopt;
    } else if (o.source.empty()) {
      // A lone dash also arrives here and is taken as a source name, since the test for unknown
      // options lets it by.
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
  // True when exactly one of the two is empty.
  if (o.attachTo.empty() != o.output.empty()) {
    std::cerr << "docbuild: --attach-to and -o go together\n";
    return std::nullopt;
  }
  if (o.html.empty() && (!o.webViewer.empty() || !o.pagesBeside.empty())) {
    std::cerr << "docbuild: --web-viewer and --page-beside go with --html\n";
    return std::nullopt;
  }
  return o;
}

// The generic web viewer's page beside docbuild (installed) or in the folder
// above it (the build tree, where docbuild stands in docbuild/).
std::string DefaultWebViewer() {
  // readlink adds no terminating zero and cuts a longer path without an error, so a result that
  // fills the whole buffer is treated as possibly cut and not used.
  std::string self(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= self.size()) return "docview.html";
  self.resize(static_cast<std::size_t>(length));
  std::string directory = self.substr(0, self.rfind('/'));
  // For /opt/build/docbuild/docbuild the first round tries /opt/build/docbuild/docview.html and
  // the second /opt/build/docview.html.
  for (int up = 0; up < 2; ++up) {
    const std::string candidate = directory + "/docview.html";
    if (::access(candidate.c_str(), R_OK) == 0) return candidate;
    directory = directory.substr(0, directory.rfind('/'));
  }
  // Found in neither place: the bare name is relative to the working directory, and when it cannot
  // be read there, main's message points to --web-viewer.
  return "docview.html";
}

// The document's title in UTF-8, for the page's.
std::string TitleOf(const std::vector<std::uint8_t>& image) {
  // An image that cannot be viewed gives an empty title, with which AttachToPage leaves the page's
  // own title alone.
  const std::optional<DocumentImage> view = ViewImageBytes(image.data(), image.size());
  std::string title;
  if (!view || view->header == nullptr) return title;
  // The header holds code page 437 bytes, so each is mapped to its Unicode character before it is
  // written as UTF-8; blanks at both ends are then dropped.
  for (char c : view->header->title.str()) AppendUtf8(title, Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  while (!title.empty() && title.back() == ' ') title.pop_back();
  while (!title.empty() && title.front() == ' ') title.erase(title.begin());
  return title;
}

// Prints to standard output, apart from the warnings and refusals on standard error. The
// percentage is encoded over decoded size: 400 bytes from 1000 print as 40.0%.
void PrintStats(const BuildResult& r) {
  const LayoutStats& s = r.stats;
  std::printf("%zu lines, %zu literal; text %zu bytes, encoded %zu bytes (%.1f%%)\n", s.lines, s.literalLines,
              s.decodedBytes, s.encodedBytes, 100.0 * static_cast<double>(s.encodedBytes) / static_cast<double>(s.decodedBytes));
  for (std::size_t k = 0; k < s.chunkCount; ++k)
    std::printf("chunk %zu: lines up to %u, %zu of 64512 bytes\n", k + 1, s.chunkLastLine[k], s.chunkUsed[k]);
}

}  // namespace

// Collects what is to be written in outputs and what was read in inputs, and leaves all writing to
// the one WriteAllOrNothing call at the end, so an earlier return writes no file. The exit code is
// 0 when done, 1 when an input, the document or an output is refused, and 2 for a wrong command
// line.
int main(int argc, char** argv) {
  // Looked for before the options are read, so help and version answer even when the rest of the
  // line is wrong.
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (std::string(argv[i]) == "--version") {
      std::cout << "docbuild " << VIEWER_VERSION << "\n";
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
  // Needs no source document. When one is named as well, a refusal of that document keeps this
  // file from being written too.
  if (!o.emptyCpp.empty()) outputs.push_back({o.emptyCpp, EmptyEmbeddedSource(), false});

  if (!o.source.empty()) {
    std::string error;
    std::optional<InputFile> source = ReadInputFile(o.source, kMaxSourceBytes, error);
    if (!source) {
      std::cerr << "docbuild: " << error << "\n";
      return 1;
    }
    // Guarded by identity, not by name: an output that reaches the same file through another path
    // or a link is refused as well.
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
      // Checked before the document is built, so that a wrong program is refused without that
      // work.
      if (!program->holdsMark) {
        std::cerr << "docbuild: " << o.attachTo
                  << " is not the generic viewer docview; a document can be attached only to docview\n";
        return 1;
      }
      inputs.push_back({"the program " + o.attachTo, program->identity});
    }
    std::optional<InputFile> webViewer;
    if (!o.html.empty()) {
      const std::string pagePath = o.webViewer.empty() ? DefaultWebViewer() : o.webViewer;
      webViewer = ReadInputFile(pagePath, kMaxProgramBytes, error);
      if (!webViewer) {
        std::cerr << "docbuild: " << error << " (the generic web viewer docview.html; name it with --web-viewer)\n";
        return 1;
      }
      // Replaced passes over tags it does not find, so a page without them would come out with no
      // document in it; this check stops that.
      if (!IsGenericWebViewer(webViewer->bytes)) {
        std::cerr << "docbuild: " << pagePath << " is not the generic web viewer docview.html\n";
        return 1;
      }
      inputs.push_back({"the web viewer " + pagePath, webViewer->identity});
    }
    const PhraseParse parse = o.greedy ? PhraseParse::kGreedy : PhraseParse::kOptimal;
    std::vector<Diagnostic> warnings;
    // Either the option or the name's ending selects Markdown. Only that branch uses --strict and
    // fills warnings.
    BuildResult result =
        o.markdown || IsMarkdownName(o.source)
            ? BuildMarkdownDocument(source->bytes, o.source, warnings, parse, o.strict ? StandIns::kRefuse : StandIns::kWrite)
            : BuildDocument(source->bytes, o.source, parse);
    // Warnings and refusals in the order of the source.
    std::cerr << MessagesInSourceOrder(result, warnings);
    // Warnings alone do not stop the build; with a refusal, nothing collected in outputs is
    // written.
    if (!result.ok()) return 1;
    if (o.stats) PrintStats(result);
    const std::vector<std::uint8_t>& image = result.image;
    if (!o.image.empty()) outputs.push_back({o.image, std::string(image.begin(), image.end()), false});
    if (!o.cpp.empty()) outputs.push_back({o.cpp, EmbeddedSource(image, o.source), false});
    if (program) {
      // The program's own bytes come first, copied from its file while the output is written, and
      // the attachment follows them. ProgramBytesKept sets how many are copied from the size and
      // the tail that the scan gave.
      outputs.push_back({o.output, Attachment(image), true, o.attachTo, ProgramBytesKept(program->size, program->tail)});
    }
    if (webViewer) outputs.push_back({o.html, AttachToPage(webViewer->bytes, image, TitleOf(image), o.pagesBeside), false});
  }
  std::string error;
  // With no output named the list is empty and the call succeeds without writing, which leaves a
  // check of the source.
  if (!WriteAllOrNothing(outputs, error, inputs)) {
    std::cerr << "docbuild: " << error << "\n";
    return 1;
  }
  return 0;
}
