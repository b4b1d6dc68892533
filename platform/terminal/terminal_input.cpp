/*
 * Bytes from the terminal pass through two fixed buffers: raw bytes gather in one until they form
 * a whole sequence, and the keys read from them queue in the other, oldest first. Feeding decodes
 * at once, so the bytes left afterwards are an unfinished sequence. Nothing here knows the time:
 * the caller judges when such a remainder is too old and has it expired.
 */
#include "platform/terminal/terminal_input.h"

#include <algorithm>
#include <cstring>

#include "platform/terminal/mouse_reports.h"
#include "platform/terminal/pc_keys.h"

namespace {

// When the array is full the new key is lost and the queued ones stay.
void PushKey(TerminalInput& input, const BufferedKey& key) {
  if (input.keyCount < input.keys.size()) input.keys[input.keyCount++] = key;
}

void PushKey(TerminalInput& input, BiosKey key) { PushKey(input, BufferedKey{key, false, {}, false}); }

// Whether the key is one for this use: a meta character the PC has no
// character for is no key where text is typed.
bool Readable(const BufferedKey& key, KeyUse use) { return use == KeyUse::Keys || !key.altOnly; }

void DropBytes(TerminalInput& input, std::size_t count) {
  count = std::min<std::size_t>(count, input.byteCount);
  std::memmove(input.bytes.data(), input.bytes.data() + count, input.byteCount - count);
  input.byteCount = static_cast<std::uint8_t>(input.byteCount - count);
}

void Decode(TerminalInput& input) {
  while (input.byteCount > 0) {
    KeyReading reading{input.family, input.charset, input.sequences.count > 0 ? &input.sequences : nullptr};
    ParseResult result = ParseTerminalKey(std::span(input.bytes.data(), input.byteCount), reading);
    if (result.outcome == ParseOutcome::NeedMore) {
      // A full buffer must give up a byte here: otherwise FeedInput would find no room, copy
      // nothing and loop for ever.
      if (input.byteCount < input.bytes.size()) return;
      result.consumed = 1;  // cannot happen with sequences of bounded length; never stall
    }
    if (result.outcome == ParseOutcome::Key) {
      PushKey(input, BufferedKey{result.key, result.hasAlt, result.alt, result.altOnly});
    }
    if (result.outcome == ParseOutcome::Mouse) {
      if (std::optional<MouseEvent> event = MouseEventOf(result.mouse, input.wheelLines)) PushKey(input, MouseKey(*event));
    }
    // At least one byte goes each round, so the loop ends even if the parser reports none
    // consumed.
    DropBytes(input, std::max<std::size_t>(result.consumed, 1));
  }
}

}  // namespace

void FeedInput(TerminalInput& input, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    std::size_t room = input.bytes.size() - input.byteCount;
    // Long input goes in pieces: with 3 bytes waiting, 100 new ones start with a piece of 61, and
    // decoding makes room for the next.
    std::size_t n = std::min(room, bytes.size());
    std::memcpy(input.bytes.data() + input.byteCount, bytes.data(), n);
    input.byteCount = static_cast<std::uint8_t>(input.byteCount + n);
    bytes = bytes.subspan(n);
    Decode(input);
  }
}

bool InputPending(const TerminalInput& input) { return input.byteCount > 0; }

void ExpirePending(TerminalInput& input) {
  while (input.byteCount > 0) {
    // Only the first byte is settled; those after it are decoded afresh and may give keys of their
    // own.
    if (input.bytes[0] == 0x1B) PushKey(input, PcKeyWith(PcKey::Escape, 0));
    DropBytes(input, 1);
    Decode(input);
  }
}

bool HasKey(const TerminalInput& input, KeyUse use) {
  for (std::size_t i = 0; i < input.keyCount; ++i) {
    if (Readable(input.keys[i], use)) return true;
  }
  return false;
}

std::size_t KeyRoom(const TerminalInput& input) {
  // The queue can hold more than kKeyBufferKeys, and the test keeps the unsigned difference from
  // wrapping: 10 keys leave 22, 40 leave 0.
  return input.keyCount < kKeyBufferKeys ? kKeyBufferKeys - input.keyCount : 0;
}

void DropKeysNotFor(TerminalInput& input, KeyUse use) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < input.keyCount; ++i) {
    // Compacts in place and in order; kept never passes i, so no unread key is overwritten.
    if (Readable(input.keys[i], use)) input.keys[kept++] = input.keys[i];
  }
  input.keyCount = static_cast<std::uint8_t>(kept);
}

std::optional<BiosKey> TakeKey(TerminalInput& input, KeyUse use) {
  while (input.keyCount > 0) {
    const BufferedKey first = input.keys[0];
    std::copy(input.keys.begin() + 1, input.keys.begin() + input.keyCount, input.keys.begin());
    --input.keyCount;
    // A key unreadable for this use is discarded, not put back, so the result can be empty though
    // keys were queued.
    if (Readable(first, use)) return first.hasAlt && use == KeyUse::Keys ? first.alt : first.key;
  }
  return std::nullopt;
}
