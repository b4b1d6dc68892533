#include "platform/pc/pc_bios.h"

#include <algorithm>
#include <iterator>

#include "platform/pc/pc_ports.h"

namespace {

constexpr std::uint8_t kBlank = 0x20;
constexpr std::uint8_t kNormalAttr = 0x07;
constexpr std::uint16_t kStateBufferBlocks = 0x000D;  // 64-byte blocks for CX = 0007h
constexpr std::uint8_t kEgaMemory256K = 3;

// Port 3D8h values the ROM writes on a mode set, modes 0 to 6 (blink bit 5 on).
constexpr std::uint8_t kModeControl[] = {0x2C, 0x28, 0x2D, 0x29, 0x2A, 0x2E, 0x1E};

}  // namespace

// Mode 7 lies past the end of the table and gets 29h, the same value as mode 3.
std::uint8_t ModeControlFor(std::uint8_t mode) {
  return mode < std::size(kModeControl) ? kModeControl[mode] : 0x29;
}

void PcBios::Int10(Registers& regs) {
  switch (regs.ah()) {
    case 0x00:
      ModeSet(regs);
      break;
    case 0x01:
      state_.cursorStart = regs.ch();
      state_.cursorEnd = regs.cl();
      break;
    case 0x02:
      if (regs.bh() < kDisplayPages) {
        state_.cursorRow[regs.bh()] = regs.dh();
        state_.cursorColumn[regs.bh()] = regs.dl();
      }
      break;
    case 0x03:
      if (regs.bh() < kDisplayPages) {
        regs.dx = Registers::Pair(state_.cursorRow[regs.bh()], state_.cursorColumn[regs.bh()]);
        regs.cx = Registers::Pair(state_.cursorStart, state_.cursorEnd);
      }
      break;
    case 0x06:
      Scroll(regs, ScrollWay::kUp);
      break;
    case 0x07:
      Scroll(regs, ScrollWay::kDown);
      break;
    case 0x0F:
      regs.ax = Registers::Pair(state_.mode <= 1 ? 40 : kScreenColumns, state_.mode);
      regs.SetBh(state_.activePage);
      break;
    case 0x10:
      if (regs.al() == 0x03 && traits().answersBlinkToggle && regs.bl() <= 1) state_.blink = regs.bl() == 1;
      break;
    case 0x11:
      FontLoad(regs);
      break;
    case 0x12:
      Alternate(regs);
      break;
    case 0x1A:
      if (regs.al() == 0x00 && traits().displayCode) {
        regs.SetAl(0x1A);
        regs.bx = Registers::Pair(0, *traits().displayCode);
      }
      break;
    case 0x1C:
      if (regs.al() == 0x00 && traits().answersStateBufferSize) {
        regs.SetAl(0x1C);
        regs.bx = kStateBufferBlocks;
      }
      break;
    default:
      break;  // unknown to this ROM: registers stay as they are
  }
}

void PcBios::Int11(Registers& regs) { regs.ax = EquipmentList(); }

void PcBios::ModeSet(Registers& regs) {
  const std::uint8_t mode = regs.al() & 0x7F;
  const bool keepMemory = (regs.al() & 0x80) != 0 && traits().answersEgaInformation;
  const AdapterTraits& t = traits();
  if (!SupportsTextMode(t, mode) && !SupportsGraphicsMode(t, mode)) return;
  state_.mode = mode;
  state_.rows = 25;
  state_.characterHeight = CharacterHeightFor(t, 25);
  state_.activePage = 0;
  state_.cursorRow.fill(0);
  state_.cursorColumn.fill(0);
  if (mode == 7) {
    state_.cursorStart = 0x0B;
    state_.cursorEnd = 0x0C;
  } else {
    state_.cursorStart = 0x06;
    state_.cursorEnd = 0x07;
  }
  state_.blink = true;
  state_.modeControl = ModeControlFor(mode);
  state_.biosModeControl = state_.modeControl;
  state_.writtenRows = kAllRowsWritten;  // another mode shows other cells
  if (keepMemory) return;
  auto& memory = mode == 7 ? state_.monoMemory : state_.colourMemory;
  if (IsTextMode(mode)) {
    for (std::size_t i = 0; i + 1 < memory.size(); i += 2) {
      memory[i] = kBlank;
      memory[i + 1] = kNormalAttr;
    }
  } else {
    memory.fill(0);
  }
}

void PcBios::Scroll(Registers& regs, ScrollWay way) {
  if (!IsTextMode(state_.mode)) return;
  const bool up = way == ScrollWay::kUp;
  const int top = regs.ch();
  const int left = regs.cl();
  const int bottom = std::min<int>(regs.dh(), state_.rows - 1);
  const int right = std::min<int>(regs.dl(), kScreenColumns - 1);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  int lines = regs.al();
  if (lines == 0 || lines > height) lines = height;  // AL = 0 blanks the window
  auto memory = memory_.Untracked(VisibleSegment(state_));
  auto cell = [&](int row, int col) { return static_cast<std::size_t>(row * kRowBytes + col * kCellBytes); };
  const std::size_t width = static_cast<std::size_t>(right - left + 1) * 2;
  if (up) {
    for (int row = top; row + lines <= bottom; ++row)
      std::copy_n(memory.begin() + cell(row + lines, left), width, memory.begin() + cell(row, left));
  } else {
    for (int row = bottom; row - lines >= top; --row)
      std::copy_n(memory.begin() + cell(row - lines, left), width, memory.begin() + cell(row, left));
  }
  const int firstBlank = up ? bottom - lines + 1 : top;
  for (int row = firstBlank; row < firstBlank + lines; ++row) {
    for (int col = left; col <= right; ++col) {
      memory[cell(row, col)] = kBlank;
      memory[cell(row, col) + 1] = regs.bh();
    }
  }
  // A CGA's BIOS turns the video off while it moves the rows (against snow)
  // and back on from its own copy of the mode control value, which has the
  // blink bit of the mode set: bright backgrounds switched on at the port are gone.
  if (traits().blinkThroughModePort) {
    state_.modeControl = state_.biosModeControl;
    state_.blink = (state_.biosModeControl & kModeControlBlink) != 0;
  }
  // Only whole-width moves can be shown as a terminal scroll (which moves the
  // rows' written marks along); other moves write the rows.
  if (lines < height && left == 0 && right == kScreenColumns - 1) {
    memory_.NoteScroll(static_cast<std::uint8_t>(top + 1), static_cast<std::uint8_t>(bottom + 1),
                       up ? lines : -lines);
  } else {
    memory_.NoteWritten(VisibleSegment(state_), cell(top, 0), static_cast<std::size_t>(height) * kRowBytes);
  }
}

void PcBios::FontLoad(Registers& regs) {
  // 1111h (8x14), 1112h (8x8), 1114h (8x16) load a ROM font and set the rows
  // the scan lines give; EGA and VGA only.
  if (!traits().answersEgaInformation || !IsTextMode(state_.mode)) return;
  std::uint8_t rows = 0;
  switch (regs.al()) {
    case 0x11:
    case 0x14:
      rows = 25;
      break;
    case 0x12:
      // The 8x8 font gives 50 rows where the adapter has them, otherwise 43.
      rows = SupportsRows(traits(), 50) ? 50 : 43;
      break;
    default:
      return;
  }
  // Rows and cell height change together or not at all; screen contents and cursor stay.
  if (!SupportsRows(traits(), rows)) return;
  state_.rows = rows;
  state_.characterHeight = CharacterHeightFor(traits(), rows);
}

// An unanswered call leaves BX and AL alone, and the typed queries depend on that. An answer to BL
// = 10h puts 3 in BL, so BX can't still be 0010h afterwards.
void PcBios::Alternate(Registers& regs) {
  const AdapterTraits& t = traits();
  if (regs.bl() == 0x10 && t.answersEgaInformation) {
    // BH: 1 while a monochrome mode is in effect, 0 in a colour mode.
    regs.bx = Registers::Pair(IsMonochromeMode(state_.mode) ? 1 : 0, kEgaMemory256K);
    regs.cx = t.egaSwitches;
  } else if (regs.bl() == 0x32 && regs.al() <= 1 && t.answersVideoAddressing) {
    // The call is only acknowledged; no addressing state is kept.
    regs.SetAl(0x12);
  }
}

std::uint8_t PcBios::CurrentMode() {
  Registers regs{.ax = 0x0F00};
  Int10(regs);
  return regs.al();
}

std::uint8_t PcBios::ActivePage() {
  Registers regs{.ax = 0x0F00};
  Int10(regs);
  return regs.bh();
}

// An unsupported mode is dropped without a result; CurrentMode shows whether the change took
// place.
void PcBios::SetMode(std::uint8_t mode) {
  Registers regs{.ax = Registers::Pair(0x00, mode)};
  Int10(regs);
}

bool PcBios::SetTextRows(std::uint8_t rows) {
  // The ROM reaches 43 rows on a VGA through a 350-line mode first; the model
  // sets the rows the font and scan lines would give.
  if (!IsTextMode(state_.mode) || !SupportsRows(traits(), rows)) return false;
  if (rows != 25 && !traits().answersEgaInformation) return false;
  // The host's screen shows fewer rows than the font gives: the most it shows.
  if (rows > state_.mostRows) {
    std::uint8_t most = 25;
    for (std::uint8_t choice : traits().rowChoices) {
      if (choice <= state_.mostRows && choice > most) most = choice;
    }
    rows = most;
  }
  state_.rows = rows;
  state_.characterHeight = CharacterHeightFor(traits(), rows);
  return true;
}

std::uint8_t PcBios::TextRows() { return state_.rows; }

void PcBios::SetCursorShape(std::uint8_t startLine, std::uint8_t endLine) {
  Registers regs{.ax = 0x0100, .cx = Registers::Pair(startLine, endLine)};
  Int10(regs);
}

void PcBios::SetCursorPosition(std::uint8_t page, std::uint8_t row, std::uint8_t column) {
  Registers regs{.ax = 0x0200, .bx = Registers::Pair(page, 0), .dx = Registers::Pair(row, column)};
  Int10(regs);
}

CursorReading PcBios::ReadCursor(std::uint8_t page) {
  Registers regs{.ax = 0x0300, .bx = Registers::Pair(page, 0)};
  Int10(regs);
  return CursorReading{regs.dl(), regs.dh(), regs.ch(), regs.cl()};
}

void PcBios::ScrollWindow(std::uint8_t top, std::uint8_t left, std::uint8_t bottom, std::uint8_t right, int lines,
                          std::uint8_t attr) {
  // The sign picks the direction and the size goes into AL: -1 becomes AX = 0701h, and 0 becomes
  // 0600h, which blanks the window. The cap keeps a large count from wrapping in the byte, where
  // 257 would turn into a move by one line.
  const int count = std::min(lines < 0 ? -lines : lines, 255);
  Registers regs{.ax = Registers::Pair(lines < 0 ? 0x07 : 0x06, static_cast<std::uint8_t>(count)),
                 .bx = Registers::Pair(attr, 0),
                 .cx = Registers::Pair(top, left),
                 .dx = Registers::Pair(bottom, right)};
  Int10(regs);
}

void PcBios::SetBlinking(bool blink) {
  Registers regs{.ax = 0x1003, .bx = static_cast<std::uint16_t>(blink ? 1 : 0)};
  Int10(regs);
}

std::optional<std::uint8_t> PcBios::DisplayCombination() {
  Registers regs{.ax = 0x1A00};
  Int10(regs);
  // AL went in as 0, so any value but 1Ah means the function was not answered.
  if (regs.al() != 0x1A) return std::nullopt;
  return regs.bl();
}

std::optional<EgaInformation> PcBios::QueryEgaInformation() {
  Registers regs{.ax = 0x1200, .bx = 0x0010, .cx = 0xFFFF};
  Int10(regs);
  // BX still holding the request means no answer; CX can't be the test, as it carries the
  // switches.
  if (regs.bx == 0x0010) return std::nullopt;
  return EgaInformation{regs.bh(), regs.bl(), regs.cx};
}

std::optional<std::uint16_t> PcBios::VideoStateBufferSize() {
  Registers regs{.ax = 0x1C00, .cx = 0x0007};
  Int10(regs);
  if (regs.al() != 0x1C) return std::nullopt;
  // The result counts 64-byte blocks, not bytes: 000Dh is 13 blocks, or 832 bytes.
  return regs.bx;
}

bool PcBios::VideoAddressingAnswered() {
  Registers regs{.ax = 0x1200, .bx = 0x0032};
  Int10(regs);
  return regs.al() == 0x12;
}

std::uint16_t PcBios::EquipmentList() {
  // One diskette drive, one serial port, one printer; bits 4-5 the video.
  constexpr std::uint16_t kOtherEquipment = 0x420D;
  // Bits 4-5 are clear in the constant, so the video bits can simply be merged in: a value of 3
  // gives 423Dh.
  return static_cast<std::uint16_t>(kOtherEquipment | (traits().equipmentVideoBits << 4));
}
