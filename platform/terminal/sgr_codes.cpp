#include "platform/terminal/sgr_codes.h"

#include "platform/terminal/eight_colours.h"
#include "platform/terminal/terminal_sequences.h"

namespace {

// What the terminal is sent for style: on a terminal of eight colours (its
// entry's colors#8), which knows no SGR 90..97 or 100..107, the nearest of
// its colours that keeps apart what the PC shows apart.
CellStyle SentStyle(const CellStyle& style, const WriterOptions& options) {
  if (options.brightColours) return style;
  return EightColourStyle(style);
}

// SGR numbers for the colours of an ANSI index: 30..37 / 90..97, 40..47 / 100..107.
int ForegroundCode(std::uint8_t index) { return index < 8 ? 30 + index : 90 + (index - 8); }
int BackgroundCode(std::uint8_t index) { return index < 8 ? 40 + index : 100 + (index - 8); }

// "code;code;...m" without the CSI: from scratch, or changing pen into style.
// From scratch starts with the reset, 0, left out: an empty parameter is 0
// (so SGR 0 alone is "m", and ";31m" is "0;31m").
void FullSgrCodes(const CellStyle& style, std::string& codes) {
  codes.clear();
  auto add = [&](int code) {
    codes.push_back(';');
    AppendNumber(codes, code);
  };
  if (style.colour) {
    add(ForegroundCode(style.foreground));
    add(BackgroundCode(style.background));
  }
  if (style.bold) add(1);
  if (style.underline) add(4);
  if (style.blink) add(5);
  if (style.reverse) add(7);
  codes.push_back('m');
}

void ChangeSgrCodes(const CellStyle& pen, const CellStyle& style, std::string& codes) {
  codes.clear();
  auto add = [&](int code) {
    if (!codes.empty()) codes.push_back(';');
    AppendNumber(codes, code);
  };
  if (style.colour) {
    if (!pen.colour || pen.foreground != style.foreground) add(ForegroundCode(style.foreground));
    if (!pen.colour || pen.background != style.background) add(BackgroundCode(style.background));
  } else if (pen.colour) {
    add(39);  // the terminal's own colours again
    add(49);
  }
  struct Flag {
    bool was, wanted;  // in pen, in style
    int on, off;       // SGR codes
  };
  const Flag flags[] = {
      {pen.bold, style.bold, 1, 22},
      {pen.underline, style.underline, 4, 24},
      {pen.blink, style.blink, 5, 25},
      {pen.reverse, style.reverse, 7, 27},
  };
  for (const Flag& flag : flags) {
    if (flag.was != flag.wanted) add(flag.wanted ? flag.on : flag.off);
  }
  codes.push_back('m');
}

}  // namespace

void SetPen(TerminalPicture& picture, const CellStyle& style, const WriterOptions& options, std::string& out) {
  if (picture.penKnown && picture.pen == style) return;
  // The pen is kept as the PC's style; what counts is what the terminal was sent.
  const CellStyle sent = SentStyle(style, options);
  const CellStyle sentPen = SentStyle(picture.pen, options);
  if (picture.penKnown && sentPen == sent) {
    picture.pen = style;  // two styles the terminal shows alike (a bright background and its dark one)
    return;
  }
  std::string full;
  FullSgrCodes(sent, full);
  // The Linux console shows SGR 90..97 as bold, which a later dark colour does
  // not undo: going back to a dark one starts afresh there. With bright as an
  // explicit bold (eight colours) the change turns the bold off itself.
  bool dropsBright = options.linuxConsole && options.brightColours && style.colour && picture.pen.colour &&
                     picture.pen.foreground >= 8 && style.foreground < 8;
  out += kCsi;
  if (picture.penKnown && !dropsBright) {
    std::string change;
    ChangeSgrCodes(sentPen, sent, change);
    out += change.size() <= full.size() ? change : full;  // a tie: the change, which keeps what stays
  } else {
    out += full;
  }
  picture.pen = style;
  picture.penKnown = true;
}

void AppendFullSgr(const CellStyle& style, const WriterOptions& options, std::string& out) {
  std::string codes;
  FullSgrCodes(SentStyle(style, options), codes);
  out += kCsi;
  out += codes;
}

