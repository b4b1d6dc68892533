#pragma once
// The geometry of the PC's text screen, the same in every text mode: 80
// columns, two bytes a cell (character, then attribute), so 160 bytes a row
// of screen memory; 25, 43 or 50 rows.

inline constexpr int kScreenColumns = 80;                      // cells a row
inline constexpr int kCellBytes = 2;                           // character, then attribute
inline constexpr int kRowBytes = kScreenColumns * kCellBytes;  // bytes a row of screen memory
inline constexpr int kMaxScreenRows = 50;                      // the most rows a text mode has
