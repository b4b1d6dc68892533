// The one main of every viewer program. A program built with its document
// carries it compiled in; the generic program (docview) reads the document
// attached to its own program file.

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/machine_hooks.h"
#include "docstore/attached_image.h"
#include "docstore/document_image.h"
#include "docstore/embedded_document.h"
#include "platform/machine.h"
#include "app/run_in_terminal.h"
#include "app/viewer.h"

namespace {

std::string RunningProgramPath(const char* argv0) {
  // readlink rather than std::filesystem, whose paths bring in the locale
  // machinery of the static program. A link that fills the buffer may have
  // been cut: try a larger one.
  for (std::size_t size = 256; size <= 65536; size *= 4) {
    std::string self(size, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size());
    if (length < 0) break;
    if (static_cast<std::size_t>(length) < self.size()) {
      self.resize(static_cast<std::size_t>(length));
      if (!self.empty()) return self;
      break;
    }
  }
  return argv0 != nullptr ? std::string(argv0) : std::string();
}

// The name the program was started by, without its directory.
std::string ProgramName(const char* argv0) {
  const std::string path = argv0 != nullptr && argv0[0] != '\0' ? argv0 : "docview";
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// --help and --version, answered on standard output before the terminal is
// touched; any other argument is the viewer's own (a colour scheme number).
bool AnswerInformationOption(int argc, char** argv) {
  if (argc != 2) return false;
  const std::string option = argv[1], name = ProgramName(argv[0]);
  if (option == "--version") {
    std::printf("%s %s\n", name.c_str(), VIEWER_VERSION);
    return true;
  }
  if (option != "--help") return false;
  std::printf(
      "usage: %s [COLOUR]\n"
      "Shows the document this program carries, on the whole terminal (at least 80 columns\n"
      "and 25 rows).\n"
      "  COLOUR     a colour scheme, 0 to 18 (Alt-C cycles them while reading)\n"
      "  --help     this text\n"
      "  --version  the program's version\n"
      "Inside, H or F1 shows the help and Q quits. Settings come from the VIEWER_*\n"
      "environment variables.\n",
      name.c_str());
  return true;
}

int Refuse(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (AnswerInformationOption(argc, argv)) return 0;
  const char* name = argc > 0 ? argv[0] : "docview";
  AttachedImage attached;  // holds the bytes of an attached document for the whole run
  std::optional<DocumentImage> document;

  const EmbeddedDocument embedded = TheEmbeddedDocument();
  if (embedded.size > 0) {
    document = ViewImageBytes(embedded.bytes, embedded.size);
    if (!document) return Refuse(std::string(name) + ": the document built into this program is damaged.");
  } else {
    const std::string self = RunningProgramPath(argv[0]);
    attached = LoadAttachedImage(self);
    switch (attached.status) {
      case AttachedStatus::kNone:
        return Refuse(std::string(name) +
                      ": this program has no document attached. Make one with: "
                      "docbuild SOURCE.txt --attach-to docview -o PROGRAM");
      case AttachedStatus::kDamaged:
        return Refuse(std::string(name) + ": the document attached to this program is damaged: " +
                      (attached.problems.empty() ? std::string("no details") : attached.problems.front()));
      case AttachedStatus::kChangedAfterAttaching:
        return Refuse(std::string(name) + ": " +
                      (attached.problems.empty() ? std::string("the program file was changed after the document "
                                                               "was attached")
                                                 : attached.problems.front()) +
                      ". Attach the document again with docbuild --attach-to.");
      case AttachedStatus::kFound:
        document = attached.View();
        if (!document) return Refuse(std::string(name) + ": the document attached to this program is damaged.");
        break;
    }
  }

  const DocumentImage image = *document;
  const std::unique_ptr<MachineHooks> hooks = ProgramMachineHooks();  // none in the programs users get
  return RunInTerminal(argc, argv, *hooks, [&image](Machine& machine) {
    const int code = RunViewer(machine, image);
    machine.process.Exit(code);
  });
}
