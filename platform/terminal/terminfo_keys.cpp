/*
 * Pairs the key sequences of a parsed entry with PC keys in one list, the named keys first and the
 * function keys after them. Both tables are matched to the entry purely by position, so their
 * order has to follow TerminfoKey.
 */
#include "platform/terminal/terminfo_keys.h"

#include "platform/terminal/pc_keys.h"

namespace {

struct NamedKey {
  PcKey key;           // the PC key
  unsigned modifiers;  // held with it
};

// In TerminfoKey order up to F1.
constexpr std::array<NamedKey, static_cast<std::size_t>(TerminfoKey::F1)> kNamedKeys = {{
    {PcKey::Up, 0}, {PcKey::Down, 0}, {PcKey::Left, 0}, {PcKey::Right, 0}, {PcKey::Home, 0}, {PcKey::End, 0},
    {PcKey::Insert, 0}, {PcKey::Delete, 0}, {PcKey::PageDown, 0}, {PcKey::PageUp, 0}, {PcKey::Tab, kShift},
    {PcKey::Enter, 0}, {PcKey::Left, kShift}, {PcKey::Right, kShift}, {PcKey::Home, kShift}, {PcKey::End, kShift},
    {PcKey::Delete, kShift}, {PcKey::Insert, kShift}, {PcKey::PageDown, kShift}, {PcKey::PageUp, kShift},
}};

// Modifiers of each dozen of function keys.
constexpr std::array<unsigned, 5> kFunctionKeyModifiers = {0, kShift, kCtrl, kCtrl | kShift, kAlt};

}  // namespace

KeySequences KeySequencesOf(const TerminfoEntry& entry) {
  KeySequences sequences;
  auto add = [&](const TerminfoKeyBytes& bytes, BiosKey key) {
    // An absent key is an empty sequence, so the length test drops it too.
    if (bytes.size() < 2 || bytes[0] != '\x1b' || sequences.count >= sequences.entries.size()) return;
    sequences.entries[sequences.count++] = KeySequence{bytes, key};
  };
  for (std::size_t k = 0; k < kNamedKeys.size(); ++k) {
    add(KeyOf(entry, k), PcKeyWith(kNamedKeys[k].key, kNamedKeys[k].modifiers));
  }
  for (std::size_t n = 0; n < kTerminfoFunctionKeys; ++n) {
    // Needs F1 to F12 consecutive in PcKey. For kf14, n is 13: 13 % 12 = 1 gives F2 and 13 / 12 =
    // 1 gives Shift.
    auto key = static_cast<PcKey>(static_cast<int>(PcKey::F1) + static_cast<int>(n % 12));
    add(KeyOf(entry, static_cast<std::size_t>(TerminfoKey::F1) + n), PcKeyWith(key, kFunctionKeyModifiers[n / 12]));
  }
  return sequences;
}
