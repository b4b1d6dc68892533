/*
 * Computes where menu entries stand in one to three columns and where an extended key takes the
 * selection. ComputeMenuLayout fills a MenuLayout, and the other functions derive columns, rows
 * and moves from it. Entries run down the columns in order, so subtracting the last entry number
 * of the column before gives the place within a column.
 */
#include "menus/menu_layout.h"

#include <algorithm>
#include <iterator>

#include "screen/keyboard.h"

namespace {

constexpr std::uint8_t kOneColumnMost = 16, kTwoColumnsMost = 32;

std::uint8_t U8(int value) { return static_cast<std::uint8_t>(value); }

// Which column (1..3) entry n stands in.
int ColumnOf(const MenuLayout& layout, int n) {
  if (n <= layout.firstColumnEntries) return 1;
  if (layout.columns == 2 || n <= layout.secondColumnEnd) return 2;
  return 3;
}

using Move = int (*)(const MenuLayout& l, int count, int s);

// Up and Down follow the entry numbers, so they pass from one column to the next and wrap at the
// ends of the list.
int Up(const MenuLayout&, int count, int s) { return s == 1 ? count : s - 1; }
int Down(const MenuLayout&, int count, int s) { return s >= count ? 1 : s + 1; }
int Home(const MenuLayout&, int, int) { return 1; }
int End(const MenuLayout&, int count, int) { return count; }

// Keeps the row and wraps from the first column to the last. With 40 entries h is 14 and k is 27:
// entry 30 goes to 30 - 27 + 14 = 17, while entry 14 would reach 41 and is held at 40, as the last
// column may be shorter.
int Left(const MenuLayout& l, int count, int s) {
  const int h = l.firstColumnEntries, k = l.secondColumnEnd;
  switch (l.columns) {
    case 2: return std::min(s > h ? s - h : s + h, count);
    case 3:
      if (s > k) return s - k + h;
      if (s > h) return s - h;
      return std::min(s + k, count);
    default: return s;
  }
}

// The mirror of Left: with the same 40 entries, 27 goes to 27 - 14 + 27 = 40, and 30 wraps to 3.
int Right(const MenuLayout& l, int count, int s) {
  const int h = l.firstColumnEntries, k = l.secondColumnEnd;
  switch (l.columns) {
    case 2: return std::min(s > h ? s - h : s + h, count);
    case 3:
      if (s > k) return s - k;
      if (s > h) return std::min(s - h + k, count);
      return std::min(s + h, count);
    default: return s;
  }
}

struct KeyMove {
  std::uint8_t scanCode;  // upper-cased scan code
  Move move;
};

constexpr KeyMove kMoves[] = {
    {scan::Up, Up},     {scan::Down, Down},   {scan::Home, Home},
    {scan::End, End},   {scan::Left, Left},   {scan::Right, Right},
};

}  // namespace

MenuLayout ComputeMenuLayout(std::uint8_t count, std::uint8_t width) {
  MenuLayout l;
  const int half = width / 2;
  if (count <= kOneColumnMost) {
    l.columns = 1;
    l.firstColumnEntries = count;
    l.secondColumnEnd = count;
    // Centres the list around the middle rows: 10 entries give 14 - 5 = 9, so the first stands on
    // row 10.
    int r = 14 - count / 2;
    if (count < 7) --r;
    if (count == kOneColumnMost) ++r;
    l.firstRow = U8(r);
    l.startColumn[0] = U8(41 - half);
  } else if (count <= kTwoColumnsMost) {
    // The first column takes the odd entry: 17 entries split into 9 and 8.
    const int h = count - count / 2;
    l.columns = 2;
    l.firstColumnEntries = U8(h);
    l.secondColumnEnd = count;
    l.firstRow = U8(14 - h / 2 + (count > 30 ? 1 : 0));
    l.startColumn[0] = U8(21 - half);
    l.startColumn[1] = U8(61 - half);
  } else {
    const int h = count / 3 + (count % 3 != 0 ? 1 : 0);
    const int r = count - h;
    l.columns = 3;
    l.firstColumnEntries = U8(h);
    // What the first column leaves is halved, the odd entry going to the second: 41 entries give
    // columns of 14, 14 and 13.
    l.secondColumnEnd = U8(h + r / 2 + r % 2);
    l.firstRow = U8(14 - h / 2);
    l.startColumn[0] = U8(17 - half);
    l.startColumn[1] = U8(41 - half);
    l.startColumn[2] = U8(65 - half);
  }
  return l;
}

std::uint8_t EntryColumn(const MenuLayout& layout, std::uint8_t n) {
  return layout.startColumn[ColumnOf(layout, n) - 1];
}

std::uint8_t EntryRow(const MenuLayout& layout, std::uint8_t n) {
  int place = n;
  switch (ColumnOf(layout, n)) {
    case 2: place = n - layout.firstColumnEntries; break;
    case 3: place = n - layout.secondColumnEnd; break;
    default: break;
  }
  // firstRow is the row above the entries, so place 1 lands just below it.
  return U8(layout.firstRow + place);
}

std::uint8_t MovedSelection(const MenuLayout& layout, std::uint8_t count, std::uint8_t selection,
                            std::uint8_t scanCode) {
  // With no entries, Home would still answer 1, an entry that does not exist.
  if (count == 0) return selection;
  for (const KeyMove& k : kMoves) {
    if (k.scanCode == scanCode) return U8(k.move(layout, count, selection));
  }
  return selection;
}
