/*
 * Supplies the printer bytes from constant tables. SequencesFor copies one family's strings into
 * the form kept in the output state, and SequenceForCode later picks from that copy by emphasis
 * code. Line-drawing characters are replaced by a separate lookup that does not depend on the
 * family.
 */
#include "output/printer_sequences.h"

#include <array>
#include <string_view>

#include "docstore/line_decoder.h"

namespace {

using namespace std::string_view_literals;

struct FamilySequences {
  std::string_view boldOn, boldOff, italicOn, italicOff, underlineOn, underlineOff;
  // When false, runStart stays empty and the print run sends nothing before its first header.
  bool startWithPageLength;  // ESC "C" and the page length before the first page
};

// The literals are split because E, F, 4 and 5 are hex digits and would be read as part of the
// \x1B escape. The sv suffix keeps the zero byte that ends underlineOff, which a plain C string
// would lose.
constexpr FamilySequences kEpson{"\x1B" "E"sv, "\x1B" "F"sv, "\x1B" "4"sv, "\x1B" "5"sv,
                                 "\x1B-\x01"sv, "\x1B-\x00"sv, true};
constexpr FamilySequences kHpLaser{"\x1B(s5B"sv, "\x1B(s0B"sv, "\x1B(s1S"sv, "\x1B(s0S"sv,
                                   "\x1B&dD"sv, "\x1B&d@"sv, false};

constexpr std::array<std::uint8_t, 256> kAlternativeLines = [] {
  std::array<std::uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = static_cast<std::uint8_t>(i);
  for (std::uint8_t c : {0xC4, 0xCD}) table[c] = '-';
  for (std::uint8_t c : {0xB3, 0xBA}) table[c] = '|';
  // Corners, tees and crossings, single and double, all become a plus.
  for (std::uint8_t c : {0xDA, 0xBF, 0xC0, 0xD9, 0xC9, 0xBB, 0xC8, 0xBC, 0xC3, 0xB4, 0xCC, 0xB9, 0xC5, 0xCE}) {
    table[c] = '+';
  }
  return table;
}();

}  // namespace

PrinterSequences SequencesFor(PrinterFamily family, std::int16_t pageLength) {
  const FamilySequences& f = family == PrinterFamily::kHpLaser ? kHpLaser : kEpson;
  PrinterSequences s;
  s.boldOn = f.boldOn;
  s.boldOff = f.boldOff;
  s.italicOn = f.italicOn;
  s.italicOff = f.italicOff;
  s.underlineOn = f.underlineOn;
  s.underlineOff = f.underlineOff;
  if (f.startWithPageLength) {
    s.runStart.Append('\x1B');
    s.runStart.Append('C');
    // One byte holds every length up to 255; 66 is sent as 0x42.
    s.runStart.Append(static_cast<char>(pageLength & 0xFF));
  }
  return s;
}

// The pointer leads into s, so s must outlive its use.
const PString<7>* SequenceForCode(const PrinterSequences& s, std::uint8_t code) {
  if (!IsEmphasisCode(code)) return nullptr;  // nearly every character: answered at once
  const struct {
    std::uint8_t code;
    const PString<7>* sequence;
  } table[] = {
      {kEmphasis1On, &s.boldOn},      {kEmphasis1Off, &s.boldOff},      {kEmphasis2On, &s.italicOn},
      {kEmphasis2Off, &s.italicOff},  {kEmphasis3On, &s.underlineOn},   {kEmphasis3Off, &s.underlineOff},
  };
  for (const auto& entry : table) {
    if (entry.code == code) return entry.sequence;
  }
  return nullptr;
}

std::uint8_t AlternativeLineCharacter(std::uint8_t ch) { return kAlternativeLines[ch]; }
