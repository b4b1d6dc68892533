#include "platform/web/browser_keys.h"

#include <array>
#include <string>

#include "platform/ascii_case.h"
#include "platform/terminal/pc_keys.h"

namespace {

struct NamedKey {
  std::string_view name;  // KeyboardEvent.key
  PcKey key;
};

// The DOM's names of the keys that have no character of their own.
constexpr std::array<NamedKey, 26> kNamedKeys = {{
    {"F1", PcKey::F1},         {"F2", PcKey::F2},          {"F3", PcKey::F3},
    {"F4", PcKey::F4},         {"F5", PcKey::F5},          {"F6", PcKey::F6},
    {"F7", PcKey::F7},         {"F8", PcKey::F8},          {"F9", PcKey::F9},
    {"F10", PcKey::F10},       {"F11", PcKey::F11},        {"F12", PcKey::F12},
    {"ArrowUp", PcKey::Up},    {"ArrowDown", PcKey::Down}, {"ArrowLeft", PcKey::Left},
    {"ArrowRight", PcKey::Right}, {"Home", PcKey::Home},   {"End", PcKey::End},
    {"PageUp", PcKey::PageUp}, {"PageDown", PcKey::PageDown}, {"Insert", PcKey::Insert},
    {"Delete", PcKey::Delete}, {"Tab", PcKey::Tab},        {"Enter", PcKey::Enter},
    {"Backspace", PcKey::Backspace}, {"Escape", PcKey::Escape},
}};

struct KeptKey {
  std::string_view name;  // KeyboardEvent.key, lower case for a letter
  unsigned modifiers;     // exactly these held
};

// Keys the page leaves to the browser although the PC has them, so that the
// reader can copy the screen's text, use the browser's own find, print the
// page, zoom, reload and go full screen; the viewer's key map uses none of them.
constexpr std::array<KeptKey, 12> kKeptKeys = {{
    {"c", kBrowserCtrl}, {"a", kBrowserCtrl}, {"f", kBrowserCtrl}, {"g", kBrowserCtrl},
    {"p", kBrowserCtrl}, {"+", kBrowserCtrl}, {"-", kBrowserCtrl}, {"=", kBrowserCtrl},
    {"0", kBrowserCtrl}, {"F5", 0},           {"F11", 0},          {"F12", 0},
}};

bool KeptByTheBrowser(std::string_view key, unsigned modifiers) {
  std::string name(key);
  // A letter counts with Shift or without (Ctrl-Shift-C copies too).
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') name[0] = static_cast<char>(name[0] - 'A' + 'a');
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') modifiers &= ~kBrowserShift;
  for (const KeptKey& kept : kKeptKeys) {
    if (kept.name == name && kept.modifiers == modifiers) return true;
  }
  return false;
}

}  // namespace

std::optional<BiosKey> BiosKeyOfBrowserKey(std::string_view key, unsigned modifiers) {
  if (KeptByTheBrowser(key, modifiers)) return std::nullopt;
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == key) return PcKeyWith(named.key, modifiers);
  }
  // A character key: the DOM gives the character typed, one ASCII byte here.
  if (key.size() != 1) return std::nullopt;
  const auto ascii = static_cast<std::uint8_t>(key[0]);
  if (ascii < 0x20 || ascii > 0x7E) return std::nullopt;
  if (modifiers & kBrowserAlt) return AltCharacterKey(ascii);
  if (modifiers & kBrowserCtrl) {
    // Ctrl with a letter or one of @ [ \ ] ^ _ gives its control byte, as a
    // terminal sends it; Ctrl with anything else types the character.
    const std::uint8_t upper = UpperCasedCode(ascii);
    if (upper >= 0x40 && upper <= 0x5F) return ControlKey(static_cast<std::uint8_t>(upper & 0x1F));
  }
  return CharacterKey(ascii);
}
