#pragma once
// The page around the viewer: the few calls between the C++ side and the
// page's script (shell.html), each one thin. Only the browser build has them.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace page {

// The screen: its rows, one row's HTML (1-based), and the end of a frame.
void SetScreenRows(int rows);
void SetRow(int row, const std::string& html);
void FrameShown(std::span<const std::uint8_t> cells);  // the cells shown, for the tests
void Bell();
// Rows of the screen that the window holds at a readable size.
unsigned RowsThatFit();

// Keys the page queued (each a BIOS key: character | scan code << 8), the
// mouse's among them.
bool KeyQueued();
void WaitForKey();  // lets the page run until a key is queued or the window changes size
int TakeKey();      // the first key queued; one must be
// The mouse event the key just taken carries (PackMouse's form), when that
// key is the mouse's (kMouseScanCode).
std::uint32_t TakenMouse();

// Lets the page run for that long (timers, keys, drawing).
void Sleep(unsigned milliseconds);

// The address's search part ("?colour=12"), the document image, the names of
// the pages beside this one that a program line may open ("manualview").
std::string Query();
std::vector<std::uint8_t> DocumentImage();
std::vector<std::string> PagesBeside();

// A file offered as a download; the printer's pages laid out and the print
// dialog opened, with the raw stream offered as a download too.
void OfferDownload(const std::string& name, std::span<const std::uint8_t> bytes);
void PrintPages(const std::string& html, std::span<const std::uint8_t> raw);

// Goes to the page of that name beside this one and waits until the reader
// comes back to this one (the browser's Back).
void OpenPage(const std::string& name);

// The viewer has ended: the "ended" screen. Then nothing more runs.
void ShowEnded(int code, const std::string& reason);
[[noreturn]] void Halt();

}  // namespace page
