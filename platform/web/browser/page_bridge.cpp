/*
 * Carries calls and data between the C++ side and the script's Module.viewer. Each EM_JS or
 * EM_ASYNC_JS body is JavaScript, and the functions in namespace page wrap them with C++ types.
 * Text going out crosses as a pointer to null-terminated UTF-8, and bytes as a pointer and a size
 * into the module's heap. The async ones (waiting for a key, sleeping, opening a page, halting)
 * suspend the C++ stack until their promise settles, so the page's events run meanwhile.
 */
#include "platform/web/browser/page_bridge.h"

#include <emscripten.h>

#include <cstdlib>

// The page's script keeps its side in Module.viewer (shell.html).
EM_JS(void, js_set_screen_rows, (int rows), { Module.viewer.setScreenRows(rows); });
EM_JS(void, js_set_row, (int row, const char* html), { Module.viewer.setRow(row, UTF8ToString(html)); });
// slice copies the bytes out of the heap, so the script can keep them after the C++ side has
// changed or freed its buffer.
EM_JS(void, js_frame_shown, (const std::uint8_t* cells, int size), { Module.viewer.frameShown(HEAPU8.slice(cells, cells + size)); });
EM_JS(void, js_bell, (), { Module.viewer.bell(); });
EM_JS(int, js_rows_that_fit, (), { return Module.viewer.rowsThatFit(); });
EM_JS(int, js_key_queued, (), { return Module.viewer.keys.length > 0 ? 1 : 0; });
EM_ASYNC_JS(void, js_wait_for_key, (), { await Module.viewer.keyQueued(); });
EM_JS(int, js_take_key, (), { return Module.viewer.takeKey(); });
EM_JS(unsigned, js_taken_mouse, (), { return Module.viewer.takenMouse; });
EM_ASYNC_JS(void, js_sleep, (int ms), { await new Promise(resolve => setTimeout(resolve, ms)); });
EM_JS(char*, js_query, (), { return Module.viewer.newString(location.search); });
EM_JS(int, js_document_size, (), { return Module.viewer.documentBytes().length; });
EM_JS(void, js_document_copy, (std::uint8_t* into), { HEAPU8.set(Module.viewer.documentBytes(), into); });
EM_JS(char*, js_pages_beside, (), { return Module.viewer.newString(Module.viewer.pagesBeside().join("\n")); });
EM_JS(void, js_offer_download, (const char* name, const std::uint8_t* bytes, int size), {
  Module.viewer.offerDownload(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
});
EM_JS(void, js_print_pages, (const char* html, const std::uint8_t* raw, int size), {
  Module.viewer.printPages(UTF8ToString(html), HEAPU8.slice(raw, raw + size));
});
EM_ASYNC_JS(void, js_open_page, (const char* name), { await Module.viewer.openPage(UTF8ToString(name)); });
EM_JS(void, js_show_ended, (int code, const char* reason), { Module.viewer.showEnded(code, UTF8ToString(reason)); });
// The promise never settles: the C++ stack stays suspended for good while the browser's event loop
// goes on.
EM_ASYNC_JS(void, js_halt, (), { await new Promise(() => {}); });

namespace page {

namespace {
// Takes over a string the script allocated: it is copied and then freed, so the pointer must come
// from malloc and is dead afterwards. Null gives an empty string.
std::string Taken(char* text) {
  std::string copy = text != nullptr ? text : "";
  std::free(text);
  return copy;
}
}  // namespace

void SetScreenRows(int rows) { js_set_screen_rows(rows); }
void SetRow(int row, const std::string& html) { js_set_row(row, html.c_str()); }
void FrameShown(std::span<const std::uint8_t> cells) { js_frame_shown(cells.data(), static_cast<int>(cells.size())); }
void Bell() { js_bell(); }
unsigned RowsThatFit() { return static_cast<unsigned>(js_rows_that_fit()); }
bool KeyQueued() { return js_key_queued() != 0; }
void WaitForKey() { js_wait_for_key(); }
int TakeKey() { return js_take_key(); }
std::uint32_t TakenMouse() { return js_taken_mouse(); }
void Sleep(unsigned milliseconds) { js_sleep(static_cast<int>(milliseconds)); }
std::string Query() { return Taken(js_query()); }

std::vector<std::uint8_t> DocumentImage() {
  // The size is asked first because the buffer belongs to the C++ side. The copy that follows
  // passes no size, so the document must be the same in both calls.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(js_document_size()));
  if (!bytes.empty()) js_document_copy(bytes.data());
  return bytes;
}

std::vector<std::string> PagesBeside() {
  const std::string all = Taken(js_pages_beside());
  std::vector<std::string> names;
  std::size_t start = 0;
  // Empty lines give no name: "a\n\nb" yields "a" from 0 to 1, skips the empty piece at 2, and
  // yields "b" from 3 to 4. The start then becomes 5, past the size, which ends the loop.
  while (start < all.size()) {
    std::size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    if (end > start) names.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

void OfferDownload(const std::string& name, std::span<const std::uint8_t> bytes) {
  js_offer_download(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

void PrintPages(const std::string& html, std::span<const std::uint8_t> raw) {
  js_print_pages(html.c_str(), raw.data(), static_cast<int>(raw.size()));
}

void OpenPage(const std::string& name) { js_open_page(name.c_str()); }

void ShowEnded(int code, const std::string& reason) { js_show_ended(code, reason.c_str()); }

void Halt() {
  // The loop keeps the [[noreturn]] promise even if the call came back.
  for (;;) js_halt();
}

}  // namespace page
