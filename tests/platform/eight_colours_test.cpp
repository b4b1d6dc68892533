// The colours a terminal of eight colours is sent for the PC's attributes:
// the dark colours as they are, bright foregrounds as bold, bright
// backgrounds as their dark colour unless that loses what the PC keeps
// apart (the bars of black text on dark grey or bright blue), and never a
// foreground in its background's colour.

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/terminal/eight_colours.h"

namespace {

// ANSI colour indices.
constexpr std::uint8_t kBlack = 0, kRed = 1, kGreen = 2, kYellow = 3, kBlue = 4, kGrey = 7;

CellStyle Sent(std::uint8_t attr) {
  return EightColourStyle(LookOfCell('x', attr, AttrMeaning::kColour, Bit7Meaning::kBrightBackground).style);
}

struct AttrCase {
  std::uint8_t attr;       // the PC's colours
  std::uint8_t foreground;  // what goes to the terminal
  std::uint8_t background;
  bool bold;
  const char* why;
};

TEST(EightColours, TheNearestColoursThatKeepThePcsApart) {
  const AttrCase cases[] = {
      {0x07, kGrey, kBlack, false, "dark colours as they are"},
      {0x4F, kGrey, kRed, true, "white is bold light grey"},
      {0x1E, kYellow, kBlue, true, "yellow is bold brown"},
      {0x80, kBlack, kGrey, false, "the bar of schemes 3 and 6: not black on black"},
      {0x90, kBlack, kGrey, false, "the bar of schemes 8, 10 and 14: not the blue of the text area"},
      {0x9F, kGrey, kBlue, true, "scheme 15's text: bright blue as blue"},
      {0x9A, kGreen, kBlue, true, "its emphasis on the same blue"},
      {0x8F, kGrey, kBlack, true, "scheme 17's text: dark grey as black"},
      {0xF0, kBlack, kGrey, false, "scheme 18's text: white as light grey"},
      {0xF4, kRed, kGrey, false, "its emphasis on the same grey"},
      {0xF7, kGrey, kBlack, false, "light grey on white: the grey would hide the text"},
      {0x08, kGrey, kBlack, false, "dark grey text on black: not bold black"},
      {0x19, kGrey, kBlue, false, "bright blue text on blue: not bold blue"},
      {0x11, kBlue, kBlue, false, "alike on the PC: alike here"},
  };
  for (const AttrCase& c : cases) {
    const CellStyle sent = Sent(c.attr);
    EXPECT_TRUE(sent.colour);
    EXPECT_EQ(int(sent.foreground), int(c.foreground)) << c.why;
    EXPECT_EQ(int(sent.background), int(c.background)) << c.why;
    EXPECT_EQ(sent.bold, c.bold) << c.why;
  }
}

// Every attribute: only the eight colours, and text shown apart from its
// background wherever the PC shows it apart.
TEST(EightColours, EveryAttributeKeepsTextApartFromItsBackground) {
  for (int attr = 0; attr < 256; ++attr) {
    const CellStyle pc =
        LookOfCell('x', static_cast<std::uint8_t>(attr), AttrMeaning::kColour, Bit7Meaning::kBrightBackground).style;
    const CellStyle sent = EightColourStyle(pc);
    EXPECT_LT(sent.foreground, 8) << attr;
    EXPECT_LT(sent.background, 8) << attr;
    if (pc.foreground != pc.background) {
      EXPECT_NE(sent.foreground, sent.background) << std::hex << attr;
    }
  }
}

// Monochrome cells have no colours to choose.
TEST(EightColours, MonochromeStaysAsItIs) {
  const CellStyle mono = LookOfCell('x', 0x70, AttrMeaning::kMonochrome, Bit7Meaning::kBrightBackground).style;
  EXPECT_EQ(EightColourStyle(mono), mono);
}

}  // namespace
