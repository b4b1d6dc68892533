// The main of the viewer in a web page: the page carries the document image
// (docbuild --html attaches it to the generic web viewer).

#include <optional>

#include "docstore/document_image.h"
#include "platform/machine.h"
#include "platform/web/browser/run_in_browser.h"
#include "app/viewer.h"

int main() {
  const std::vector<std::uint8_t> bytes = PageDocumentImage();
  if (bytes.empty()) {
    ShowPageProblem("This page has no document. Make one with: docbuild SOURCE.txt --html PAGE.html");
    return 1;
  }
  const std::optional<DocumentImage> document = ViewImageBytes(bytes.data(), bytes.size());
  if (!document) {
    ShowPageProblem("The document this page carries is damaged.");
    return 1;
  }
  const DocumentImage image = *document;
  return RunInBrowser([&image](Machine& machine) {
    const int code = RunViewer(machine, image);
    machine.process.Exit(code);
  });
}
