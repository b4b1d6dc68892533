/*
 * Turns a running 64-bit state into a weighted random stream of key presses and mouse events, and
 * names a key for output. NextKey draws a number below the table's total weight, walks the table
 * to the entry it falls in, then returns that entry's fixed codes or makes a key with further
 * draws, depending on the entry's kind. Every draw goes through Below and Next and advances the
 * shared state, so an added, removed or reordered draw or a changed weight alters the keys that
 * follow. KeyName reads the same table backwards, from codes to name.
 */
#include "tests/viewer/random_keys.h"

#include <cstdio>
#include <string_view>

namespace {

constexpr std::uint8_t kExt = 0;  // the character code of an extended key

// Weights in tenths of a per cent, roughly: the commands first.
constexpr WeightedKey kTable[] = {
    // Movement.
    {"Down", kExt, 0x50, 80},
    {"Up", kExt, 0x48, 60},
    {"PgDn", kExt, 0x51, 60},
    {"PgUp", kExt, 0x49, 50},
    {"Home", kExt, 0x47, 20},
    {"Ctrl-PgUp", kExt, 0x84, 10},
    {"End", kExt, 0x4F, 20},
    {"Ctrl-PgDn", kExt, 0x76, 10},
    {"Right", kExt, 0x4D, 30},
    {"Left", kExt, 0x4B, 30},
    {"Ctrl-Right", kExt, 0x74, 10},
    {"Ctrl-Left", kExt, 0x73, 10},
    {"Del", kExt, 0x53, 10},
    {"Shift-Tab", kExt, 0x0F, 20},
    {"Tab", 9, 0x0F, 20},
    {"Space", ' ', 0x39, 30},
    {"+", '+', 0x0D, 40},
    {"-", '-', 0x0C, 40},
    {"S", 's', 0x1F, 20},
    {"Ctrl-S", 0x13, 0x1F, 20},
    // Commands.
    {"F", 'f', 0x21, 40},
    {"R", 'r', 0x13, 20},
    {"Enter", 13, 0x1C, 50},
    {"Ctrl-L", 0x0C, 0x26, 10},
    {"Alt-C", kExt, 0x2E, 20},
    {"F1", kExt, 0x3B, 10},
    {"H", 'h', 0x23, 10},
    {"I", 'i', 0x17, 20},
    {"M", 'm', 0x32, 20},
    {"F10", kExt, 0x44, 10},
    {"Ctrl-F7", kExt, 0x64, 5},
    {"X", 'x', 0x2D, 40},
    {"B", 'b', 0x30, 30},
    {"P", 'p', 0x19, 20},
    {"T", 't', 0x14, 20},
    {"Esc", 27, 0x01, 15},
    {"Q", 'Q', 0x10, 2},
    {"q", 'q', 0x10, 1},
    // Answers to the prompts.
    {"Y", 'y', 0x15, 10},
    {"N", 'n', 0x31, 20},
    {"G", 'g', 0x22, 20},
    {"L", 'l', 0x26, 20},
    {"W", 'w', 0x11, 10},
    {"C", 'c', 0x2E, 20},
    {"Backspace", 8, 0x0E, 10},
    {"Ins", kExt, 0x52, 5},
    {"find text", 0, 0, 60, KeyMaking::kFindText},
    {"letter", 0, 0, 20, KeyMaking::kLetter},
    // Keys that read as others in some loop: Shift-F5 as X, Shift-F6 as Y, Alt-F10 as Q.
    {"Shift-F5", kExt, 0x58, 3},
    {"Shift-F6", kExt, 0x59, 3},
    {"Alt-F10", kExt, 0x71, 3},
    // Anything else.
    {"any character", 0, 0, 10, KeyMaking::kAnyCharacter},
    {"any extended", 0, 0, 10, KeyMaking::kAnyExtended},
    // The mouse: clicks land on hints, entries, program lines and answers now and then.
    {"click", 0, 0, 40, KeyMaking::kClick},
    {"wheel", 0, 0, 20, KeyMaking::kWheel},
};

// Summed from the table itself, so a new entry or weight needs no second edit; NextKey relies on
// its draw staying below this sum.
constexpr std::uint32_t TotalWeight() {
  std::uint32_t total = 0;
  for (const WeightedKey& k : kTable) total += k.weight;
  return total;
}

// Scan codes of the letters a..z (US layout).
constexpr std::uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                          0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                          0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Keeps the case of c in the character but looks up the scan code by the lower-case letter: 'L'
// gives 0x4C with scan code 0x26. Only letters, digits and the space are expected, since whatever
// is left gets the scan code of '0'.
BiosKey Letter(char c) {
  const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  if (lower >= 'a' && lower <= 'z') return {static_cast<std::uint8_t>(c), kLetterScan[lower - 'a']};
  if (c == ' ') return {' ', 0x39};
  // The digit row's scan codes run on from '1' at 0x02 to '9' at 0x0A; '0' comes after them and is
  // handled below.
  if (c >= '1' && c <= '9') return {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(0x02 + c - '1')};
  return {static_cast<std::uint8_t>(c), 0x0B};  // '0'
}

}  // namespace

std::span<const WeightedKey> RandomRunKeyTable() { return kTable; }

// This is the SplitMix64 generator: the state advances by an odd constant, and the shifts and
// multiplications scramble only the returned copy.
std::uint64_t RandomKeys::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// n must not be zero. The remainder favours low results very slightly, which is negligible for the
// small ranges used here.
std::uint32_t RandomKeys::Below(std::uint32_t n) { return static_cast<std::uint32_t>(Next() % n); }

BiosKey RandomKeys::NextKey() {
  std::uint32_t pick = Below(TotalWeight());
  const WeightedKey* chosen = &kTable[0];
  for (const WeightedKey& k : kTable) {
    if (pick < k.weight) {
      chosen = &k;
      break;
    }
    // Makes pick relative to the next entry: 150 passes Down (80) leaving 70, passes Up (60)
    // leaving 10, and lands in PgDn.
    pick -= k.weight;
  }
  switch (chosen->making) {
    case KeyMaking::kFixed:
      return {chosen->character, chosen->scanCode};
    case KeyMaking::kFindText: {
      // Repeated characters are drawn more often; the space, for one, has 2 chances in 24.
      constexpr std::string_view kText = "LineLINEline 0123456789 ";
      return Letter(kText[Below(kText.size())]);
    }
    case KeyMaking::kLetter: {
      const char c = static_cast<char>((Below(2) == 0 ? 'a' : 'A') + Below(26));
      return Letter(c);
    }
    case KeyMaking::kAnyCharacter:
      // Starts at 1 because character 0 would make it an extended key.
      return {static_cast<std::uint8_t>(1 + Below(255)), 0};
    case KeyMaking::kAnyExtended:
      return {kExt, static_cast<std::uint8_t>(1 + Below(255))};
    case KeyMaking::kClick: {
      const auto column = static_cast<std::uint8_t>(1 + Below(80));
      // Rows go up to 50, so on a 25-row screen about half of the clicks fall below the last row.
      const auto row = static_cast<std::uint8_t>(1 + Below(50));
      return MouseKey(MouseEvent{MouseAction::kClick, column, row, 0});
    }
    case KeyMaking::kWheel: {
      const MouseAction action = Below(2) == 0 ? MouseAction::kWheelUp : MouseAction::kWheelDown;
      return MouseKey(MouseEvent{action, 40, 12, static_cast<std::uint8_t>(1 + Below(kMaxWheelLines))});
    }
  }
  return {};
}

std::string KeyName(BiosKey key) {
  if (IsMouseKey(key) && key.mouse.action != MouseAction::kNone) {
    char text[32];
    if (key.mouse.action == MouseAction::kClick) {
      std::snprintf(text, sizeof text, "click %u,%u", key.mouse.column, key.mouse.row);
    } else {
      std::snprintf(text, sizeof text, "wheel %s %u", key.mouse.action == MouseAction::kWheelUp ? "up" : "down",
                    key.mouse.lines);
    }
    return text;
  }
  // Both codes must match, so 'f' with scan code 0x21 is named F, while an 'f' with scan code 0
  // falls through to the quoted form.
  for (const WeightedKey& k : kTable) {
    if (k.making == KeyMaking::kFixed && k.character == key.character && k.scanCode == key.scanCode) return k.name;
  }
  char text[24];
  if (key.character == kExt) {
    std::snprintf(text, sizeof text, "ext %02Xh", key.scanCode);
  } else if (key.character >= 0x20 && key.character < 0x7F) {
    std::snprintf(text, sizeof text, "'%c'", key.character);
  } else {
    std::snprintf(text, sizeof text, "char %02Xh", key.character);
  }
  return text;
}
