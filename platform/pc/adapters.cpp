#include "platform/pc/adapters.h"

#include <initializer_list>
#include <iterator>

namespace {

constexpr std::uint16_t Modes(std::initializer_list<int> modes) {
  std::uint16_t bits = 0;
  for (int m : modes) bits = static_cast<std::uint16_t>(bits | (1u << m));
  return bits;
}

constexpr std::uint32_t Graphics(std::initializer_list<int> modes) {
  std::uint32_t bits = 0;
  for (int m : modes) bits |= 1u << m;
  return bits;
}

// The answers of each adapter. EGA information CX: the low nibble of CL is
// the switch setting (9: enhanced colour display, 0Bh: monochrome monitor).
// A VGA drives a monochrome monitor in the colour modes too (summed to grey);
// an EGA's monochrome monitor takes only the monochrome modes.
const AdapterTraits kAdapters[] = {
    //   model                     name           1A00h  12h/10h CX      1C00h  1200h/32h 1003h  3D8h   snow   eq  text modes            graphics modes                  rows         h25 mode
    {AdapterModel::Mda,        "MDA",          std::nullopt, false, 0x0000, false, false, false, false, false, 3, Modes({7}),          Graphics({}),                 {25, 0, 0},  14, 7},
    {AdapterModel::Cga,        "CGA",          std::nullopt, false, 0x0000, false, false, false, true,  true,  2, Modes({0, 1, 2, 3}), Graphics({4, 5, 6}),          {25, 0, 0},  8,  3},
    {AdapterModel::EgaMono,    "EGA mono",     std::nullopt, true, 0x000B, false, false, true,  false, false, 3, Modes({7}),          Graphics({0x0F}),             {25, 43, 0}, 14, 7},
    {AdapterModel::EgaColour,  "EGA colour",   std::nullopt, true, 0x0009, false, false, true,  false, false, 2, Modes({0, 1, 2, 3}), Graphics({4, 5, 6, 0x0D, 0x0E, 0x10}), {25, 43, 0}, 14, 3},
    {AdapterModel::McgaMono,   "MCGA mono",    0x0B, false, 0x0000, false, true,  true,  false, false, 2, Modes({0, 1, 2, 3}), Graphics({4, 5, 6, 0x11, 0x13}), {25, 0, 0}, 16, 3},
    {AdapterModel::McgaColour, "MCGA colour",  0x0C, false, 0x0000, false, true,  true,  false, false, 2, Modes({0, 1, 2, 3}), Graphics({4, 5, 6, 0x11, 0x13}), {25, 0, 0}, 16, 3},
    {AdapterModel::VgaMono,    "VGA mono",     0x07, true, 0x000B, true,  true,  true,  false, false, 3, Modes({0, 1, 2, 3, 7}), Graphics({4, 5, 6, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13}), {25, 43, 50}, 16, 7},
    {AdapterModel::VgaColour,  "VGA colour",   0x08, true, 0x0009, true,  true,  true,  false, false, 2, Modes({0, 1, 2, 3}), Graphics({4, 5, 6, 0x0D, 0x0E, 0x10, 0x11, 0x12, 0x13}), {25, 43, 50}, 16, 3},
};

static_assert(std::size(kAdapters) == kAdapterModelCount);

}  // namespace

const AdapterTraits& TraitsOf(AdapterModel model) {
  for (const AdapterTraits& traits : kAdapters)
    if (traits.model == model) return traits;
  return kAdapters[static_cast<int>(AdapterModel::VgaColour)];
}

bool SupportsTextMode(const AdapterTraits& traits, std::uint8_t mode) {
  return mode < 16 && IsTextMode(mode) && ((traits.textModes >> mode) & 1u) != 0;
}

bool SupportsGraphicsMode(const AdapterTraits& traits, std::uint8_t mode) {
  return mode < 32 && !IsTextMode(mode) && ((traits.graphicsModes >> mode) & 1u) != 0;
}

bool SupportsRows(const AdapterTraits& traits, std::uint8_t rows) {
  for (std::uint8_t choice : traits.rowChoices)
    if (choice != 0 && choice == rows) return true;
  return false;
}

bool IsTextMode(std::uint8_t mode) { return mode <= 3 || mode == 7; }

bool IsMonochromeMode(std::uint8_t mode) { return mode == 7 || mode == 0x0F; }

std::uint8_t CharacterHeightFor(const AdapterTraits& traits, std::uint8_t rows) {
  return rows > 25 ? 8 : traits.characterHeight25;
}
