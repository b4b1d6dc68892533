#include "viewer/app/viewer.h"

namespace {

std::unique_ptr<RunState> FreshRunState(const DocumentImage& document) {
  auto run = std::make_unique<RunState>();
  if (document.header != nullptr) run->viewer.header = *document.header;
  return run;
}

}  // namespace

Viewer::Viewer(Machine& machine, const DocumentImage& document)
    : run_(FreshRunState(document)),
      document_(document),
      output_(machine, run_->viewer.screen),
      windows_(machine, output_, run_->viewer.windows),
      keyboard_(machine, output_, windows_, run_->viewer.keyboard),
      decoder_(run_->viewer.header, document_, run_->viewer.decoder, run_->viewer.colours.text),
      context_{machine, run_->viewer, output_, windows_, keyboard_, decoder_},
      display_(context_),
      startup_(context_, display_),
      navigation_(context_, display_, startup_),
      mainLoop_(context_, *run_, display_, startup_, navigation_) {}

void Viewer::StartServices() {
  output_.InitScreenOutput();
  windows_.InitWindows();
  keyboard_.InitKeyboardUnit();
  // A resized terminal changes the screen's rows: the video is set up again
  // as after a program run, and the page drawn again where it was.
  keyboard_.OnScreenRowsChanged([this] {
    startup_.InitVideo();
    display_.DrawStatusLines();
    display_.DrawPage();
  });
}

void Viewer::Start() {
  startup_.StartViewer();
  // The document menu comes first when there is one; until it is built, the
  // first page is shown in every case.
  startup_.ShowFirstPage();
}

int Viewer::Run() {
  StartServices();
  Start();
  mainLoop_.Run();
  startup_.RestoreScreen();
  return 0;
}

int RunViewer(Machine& machine, const DocumentImage& document) {
  Viewer viewer(machine, document);
  return viewer.Run();
}
