// The native side of the web reader's same-screens test: runs the viewer on
// the modelled PC with the services a page has (HELP.DOC on C:\, the model
// disk, a ready printer, expanded memory), feeds it keys named as the
// browser names them through the page's own key table, and prints the
// screen (every cell's character and attribute, in hex, one line a screen)
// each time the viewer waits for a key, as the page shows it then.
//
//   replay_screens IMAGE HELP.DOC KEYS [OUTDIR]   (KEYS: one "KEY MODIFIERS" a line)
//
// With OUTDIR, the files the viewer wrote on the model disk go there at the
// end, under their names, and what LPT1 received as LPT1.prn.

#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "docstore/document_image.h"
#include "platform/model/model_dos.h"
#include "platform/pc/pc_machine.h"
#include "platform/web/browser_keys.h"
#include "platform/web/page_file_system.h"
#include "tests/support/test_process.h"
#include "app/viewer.h"

namespace {

struct KeysDone {};

class NoSleep : public Sleeper {
 public:
  void Sleep(unsigned) override {}
};

// Hands out the next key only when the viewer waits for one, as the page's
// keyboard does when the test presses a key after each screen.
class ReplayKeyboard : public KeyboardBios {
 public:
  explicit ReplayKeyboard(std::deque<BiosKey> keys) : keys_(std::move(keys)) {}
  void Attach(VisibleScreen& screen) { screen_ = &screen; }
  bool KeyWaiting() override { return queued_.has_value(); }
  BiosKey ReadKey() override {
    if (!queued_) Wait();
    const BiosKey key = *queued_;
    queued_.reset();
    return key;
  }
  void Idle() override {
    if (!queued_) Wait();
  }

 private:
  void Wait() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string line;
    for (std::uint8_t b : screen_->Cells()) {
      line += kHex[b >> 4];
      line += kHex[b & 15];
    }
    std::cout << line << "\n";
    if (keys_.empty()) throw KeysDone{};
    queued_ = keys_.front();
    keys_.pop_front();
  }
  std::deque<BiosKey> keys_;
  std::optional<BiosKey> queued_;
  VisibleScreen* screen_ = nullptr;
};

std::optional<std::string> Slurp(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::cerr << "usage: replay_screens IMAGE HELP.DOC KEYS [OUTDIR]\n";
    return 2;
  }
  const std::optional<std::string> image = Slurp(argv[1]);
  const std::optional<std::string> help = Slurp(argv[2]);
  const std::optional<std::string> keyText = Slurp(argv[3]);
  if (!image || !help || !keyText) {
    std::cerr << "replay_screens: cannot read the image, HELP.DOC or the keys\n";
    return 2;
  }
  std::deque<BiosKey> keys;
  std::istringstream lines(*keyText);
  std::string key;
  unsigned modifiers = 0;
  while (lines >> key >> modifiers) {
    if (key == "Space") key = " ";
    const std::optional<BiosKey> bios = BiosKeyOfBrowserKey(key, modifiers);
    if (!bios) {
      std::cerr << "replay_screens: no PC key for " << key << "\n";
      return 2;
    }
    keys.push_back(*bios);
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(image->data());
  const std::optional<DocumentImage> document = ViewImageBytes(bytes, image->size());
  if (!document) {
    std::cerr << "replay_screens: the image is damaged\n";
    return 2;
  }

  ReplayKeyboard keyboard(std::move(keys));
  TestProcess process;
  PageFileSystem files(*help);
  NoSleep sleeper;
  ModelDos dos;
  PcMachine pc(PcConfig{}, keyboard, process, files, dos.services, sleeper);
  keyboard.Attach(pc);
  try {
    RunViewer(pc.machine(), *document);
  } catch (const KeysDone&) {
  } catch (const ProcessExited&) {
  }
  std::cout.flush();
  if (argc == 5) {
    const std::string out = argv[4];
    for (const std::string& name : dos.disks.Names()) {
      const std::optional<std::string> contents = dos.disks.Contents(name);
      if (!contents) continue;
      std::ofstream(out + "/" + dos.disks.Entry(name)->name, std::ios::binary) << *contents;
    }
    std::ofstream(out + "/LPT1.prn", std::ios::binary) << dos.printer.Text();
  }
  return 0;
}
