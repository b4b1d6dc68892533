#pragma once
// The run-time console: cursor text output with a text attribute inside a
// text window, line insert and delete, clearing, delays.

#include <cstdint>
#include <string_view>

class ConsoleRuntime {
 public:
  virtual ~ConsoleRuntime() = default;
  virtual std::uint8_t TextAttr() const = 0;
  virtual void SetTextAttr(std::uint8_t attr) = 0;
  // The text window in screen coordinates, 1-based and inclusive.
  virtual void Window(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom) = 0;
  virtual std::uint8_t WindowBottom() const = 0;  // 0-based bottom row of the window, as the runtime keeps it
  // Cursor positions are relative to the window, 1-based.
  virtual void GotoXY(std::uint8_t column, std::uint8_t row) = 0;
  virtual std::uint8_t WhereX() = 0;
  virtual std::uint8_t WhereY() = 0;
  // Writes CP437 characters at the cursor in the text attribute; CR, LF, BS
  // and BEL act as controls, as the runtime's console output does.
  virtual void Write(std::string_view text) = 0;
  virtual void WriteLine(std::string_view text) = 0;
  virtual void ClrScr() = 0;   // blank the window in the text attribute, cursor to 1,1
  virtual void InsLine() = 0;  // insert a blank line at the cursor row of the window
  virtual void DelLine() = 0;  // delete the cursor row of the window
  virtual void Delay(unsigned milliseconds) = 0;
  // Runtime text mode switch (25-row colour text for mode 3).
  virtual void TextMode(std::uint8_t mode) = 0;
  // Whether writes wait for the CGA retrace.
  virtual void SetCheckSnow(bool on) = 0;
};
