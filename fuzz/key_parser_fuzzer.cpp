// The terminal's bytes read as keys.
//
// Input: one byte choosing the terminal family, then the bytes the terminal sent.
// Properties:
// - every parse either takes one key or drops bytes, taking at least one
//   byte and no more than it was given, or asks for more without taking any,
//   and only while the bytes could still begin a key's longest form (an Alt
//   prefix and the longest sequence), which fits the input buffer;
//   so reading always moves on (no hang);
// - the same bytes arriving in two reads, split at any byte, give the same
//   keys as in one read; and so do the bytes fed one at a time to the
//   keyboard's input buffer, emptied after each;
// - mouse reports come among the keys in the same places however the bytes
//   are split, each naming a cell from 1 up;
// - both readings of a meta character agree with the buffer's: as typed text
//   (a character the PC lacks is no key there) and as keys (Alt with its key).

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/fuzz_pc.h"
#include "platform/terminal/key_parser.h"
#include "platform/terminal/mouse_reports.h"
#include "platform/terminal/pc_keys.h"
#include "platform/terminal/terminal_input.h"

namespace {

constexpr TerminalFamily kFamilies[] = {TerminalFamily::Xterm, TerminalFamily::Linux, TerminalFamily::Rxvt};
constexpr std::size_t kMostInput = 512;
// The longest form a key takes: Esc as the Alt prefix before the longest
// sequence. It must fit the keyboard's input buffer, or reading would stall.
constexpr std::size_t kLongestForm = 1 + kMaxSequenceBytes;
static_assert(kLongestForm < sizeof(TerminalInput::bytes));

bool operator==(const BiosKey& a, const BiosKey& b) {
  return a.character == b.character && a.scanCode == b.scanCode && a.mouse.action == b.mouse.action &&
         a.mouse.column == b.mouse.column && a.mouse.row == b.mouse.row && a.mouse.lines == b.mouse.lines;
}

class Reader {
 public:
  explicit Reader(TerminalFamily family) : family_(family) {}

  void Receive(std::span<const std::uint8_t> bytes) {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    Decode();
  }
  // The waiting bytes are old: a lone Esc is the Esc key, the rest is read again.
  void Expire() {
    while (!pending_.empty()) {
      if (pending_.front() == 0x1B) Push(PcKeyWith(PcKey::Escape, 0), PcKeyWith(PcKey::Escape, 0), true);
      pending_.erase(pending_.begin());
      Decode();
    }
  }

  std::vector<BiosKey> keys;      // as typed text reads them
  std::vector<BiosKey> keysRead;  // where no text is typed

 private:
  void Push(BiosKey typed, BiosKey read, bool typedToo) {
    if (typedToo) keys.push_back(typed);
    keysRead.push_back(read);
  }

  void Decode() {
    while (!pending_.empty()) {
      const ParseResult r = ParseTerminalKey(pending_, family_);
      if (r.outcome == ParseOutcome::NeedMore) {
        FUZZ_CHECK(r.consumed == 0, "asks for more after taking %zu bytes", r.consumed);
        FUZZ_CHECK(pending_.size() < kLongestForm, "asks for more after %zu bytes", pending_.size());
        return;
      }
      FUZZ_CHECK(r.consumed >= 1 && r.consumed <= pending_.size(), "took %zu of %zu bytes", r.consumed,
                 pending_.size());
      if (r.outcome == ParseOutcome::Key) Push(r.key, r.hasAlt ? r.alt : r.key, !r.altOnly);
      if (r.outcome == ParseOutcome::Mouse) {
        FUZZ_CHECK(r.mouse.column >= 1 && r.mouse.row >= 1, "mouse report at cell %u,%u", r.mouse.column,
                   r.mouse.row);
        if (const auto event = MouseEventOf(r.mouse, kDefaultWheelLines)) Push(MouseKey(*event), MouseKey(*event), true);
      }
      pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(r.consumed));
    }
  }

  TerminalFamily family_;
  std::vector<std::uint8_t> pending_;
};

Reader ReadOf(std::span<const std::uint8_t> bytes, TerminalFamily family, std::size_t split) {
  Reader reader(family);
  reader.Receive(bytes.first(split));
  reader.Receive(bytes.subspan(split));
  reader.Expire();
  return reader;
}

void CheckSame(const std::vector<BiosKey>& want, const std::vector<BiosKey>& got, const char* how, std::size_t at) {
  FUZZ_CHECK(got.size() == want.size(), "%s %zu: %zu keys, in one read %zu", how, at, got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i)
    FUZZ_CHECK(got[i] == want[i], "%s %zu: key %zu is %02X/%02X, in one read %02X/%02X", how, at, i,
               got[i].character, got[i].scanCode, want[i].character, want[i].scanCode);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > kMostInput) return -1;
  const TerminalFamily family = kFamilies[data[0] % std::size(kFamilies)];
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);

  const Reader whole = ReadOf(bytes, family, bytes.size());
  for (std::size_t split = 0; split < bytes.size(); ++split) {
    const Reader part = ReadOf(bytes, family, split);
    CheckSame(whole.keys, part.keys, "split at byte", split);
    CheckSame(whole.keysRead, part.keysRead, "read as keys, split at byte", split);
  }

  for (const KeyUse use : {KeyUse::TypedText, KeyUse::Keys}) {
    TerminalInput input;
    input.family = family;
    std::vector<BiosKey> buffered;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      FeedInput(input, bytes.subspan(i, 1));
      while (const auto key = TakeKey(input, use)) buffered.push_back(*key);
    }
    ExpirePending(input);
    while (const auto key = TakeKey(input, use)) buffered.push_back(*key);
    CheckSame(use == KeyUse::TypedText ? whole.keys : whole.keysRead, buffered,
              use == KeyUse::TypedText ? "typed text fed one byte at a time, bytes" : "keys fed one byte at a time, bytes",
              bytes.size());
  }
  return 0;
}
