// The native side of bench/compare_web.sh: the same keys as the page's
// bench (C, 100 PgDn, Home, 100 Down) through the viewer on the native
// modelled PC, each timed from the key handed out to the viewer's next wait
// for a key (its screen then complete), as the page times a key to its frame.
// Prints the medians of the PgDn and the Down keys in milliseconds.
//
//   web_key_times IMAGE

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iterator>
#include <optional>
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

using Clock = std::chrono::steady_clock;
struct KeysDone {};

class NoSleep : public Sleeper {
 public:
  void Sleep(unsigned) override {}
};

class TimedKeyboard : public KeyboardBios {
 public:
  explicit TimedKeyboard(std::deque<BiosKey> keys) : keys_(std::move(keys)) {}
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
  std::vector<double> times;  // milliseconds, one a key

 private:
  void Wait() {
    const Clock::time_point now = Clock::now();
    if (handedOut_) times.push_back(std::chrono::duration<double, std::milli>(now - *handedOut_).count());
    if (keys_.empty()) throw KeysDone{};
    queued_ = keys_.front();
    keys_.pop_front();
    handedOut_ = Clock::now();
  }
  std::deque<BiosKey> keys_;
  std::optional<BiosKey> queued_;
  std::optional<Clock::time_point> handedOut_;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: web_key_times IMAGE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::optional<DocumentImage> document =
      ViewImageBytes(reinterpret_cast<const std::uint8_t*>(image.data()), image.size());
  if (!document) {
    std::fprintf(stderr, "web_key_times: cannot read the image %s\n", argv[1]);
    return 2;
  }
  std::deque<BiosKey> keys{*BiosKeyOfBrowserKey("c", 0)};
  for (int i = 0; i < 100; ++i) keys.push_back(*BiosKeyOfBrowserKey("PageDown", 0));
  keys.push_back(*BiosKeyOfBrowserKey("Home", 0));
  for (int i = 0; i < 100; ++i) keys.push_back(*BiosKeyOfBrowserKey("ArrowDown", 0));

  TimedKeyboard keyboard(std::move(keys));
  TestProcess process;
  PageFileSystem files("");
  NoSleep sleeper;
  ModelDos dos;
  PcMachine pc(PcConfig{}, keyboard, process, files, dos.services, sleeper);
  try {
    RunViewer(pc.machine(), *document);
  } catch (const KeysDone&) {
  }
  const std::vector<double>& t = keyboard.times;
  const std::vector<double> pageDown(t.begin() + 1, t.begin() + 101);
  const std::vector<double> down(t.begin() + 102, t.end());
  std::printf("%.4f %.4f\n", Median(pageDown), Median(down));
  return 0;
}
