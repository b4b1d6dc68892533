#include "app/viewer.h"

#include <cstddef>
#include <cstring>
#include <new>

namespace {

RunState* FreshRunState(SwapRegion& region, const DocumentImage& document) {
  // Everything zeroed as a value-initialised record would be, except the
  // heap's bytes: those are the blocks' own to fill, and leaving them alone
  // keeps 64K of the region's pages untouched until the heap uses them.
  std::uint8_t* place = region.Bytes().data();
  std::memset(place, 0, offsetof(RunState, heap) + offsetof(HeapArena, bytes));
  auto* run = new (place) RunState;
  if (document.header != nullptr) run->viewer.header = *document.header;
  return run;
}

}  // namespace

Viewer::Viewer(Machine& machine, const DocumentImage& document)
    : Viewer(machine, document, std::make_unique<MappedSwapRegion>(sizeof(RunState), machine.dos.memory)) {}

Viewer::Viewer(Machine& machine, const DocumentImage& document, std::unique_ptr<SwapRegion> region)
    : region_(std::move(region)),
      run_(FreshRunState(*region_, document)),
      document_(document),
      output_(machine, run_->viewer.screen),
      windows_(machine, output_, run_->viewer.windows),
      keyboard_(machine, output_, windows_, run_->viewer.keyboard),
      decoder_(run_->viewer.header, document_, run_->viewer.decoder, run_->viewer.colours.text),
      context_{machine, run_->viewer, output_, windows_, keyboard_, decoder_},
      display_(context_),
      startup_(context_, display_),
      navigation_(context_, display_, startup_),
      search_(context_, display_, navigation_, run_->search),
      menus_(context_, display_, startup_, navigation_, run_->menus),
      swapper_(machine.dos, machine.process, *region_, run_->programs.swap),
      launcher_(machine, machine.dos, run_->programs, swapHooks_),
      programList_(context_, display_, startup_, run_->programs, launcher_),
      outputCommands_(OutputServices{context_, display_, startup_, navigation_, run_->output, machine.dos.files,
                                     machine.dos.printer}),
      mainLoop_(context_, *run_, display_, startup_, navigation_, search_, menus_, programList_, outputCommands_) {
  machine.heap.Attach(run_->heap);
  context_.moveObserver = &outputCommands_.range;
}

Viewer::~Viewer() { context_.machine.heap.Detach(run_->heap); }

void Viewer::StartServices() {
  output_.InitScreenOutput();
  windows_.InitWindows();
  keyboard_.InitKeyboardUnit();
  swapper_.InitSwapper();
  swapHooks_ = swapper_.Hooks();
  // The region ends at the top of the used heap, the last part of the run's
  // record; the free heap above it is not copied.
  swapHooks_.regionEnd = [this] { return run_->heap.bytes + context_.machine.heap.TopOfUsed(); };
  outputCommands_.print.OpenPrinter();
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
  // A document with a menu opens on it; the menu then shows the page.
  if (run_->viewer.header.menuCount >= 2) {
    menus_.menu.OpenDocumentMenu();
  } else {
    startup_.ShowFirstPage();
  }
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
