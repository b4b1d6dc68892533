/*
 * Turns the search part of the page's address into settings and chooses the screen's rows.
 * ReadPageSettings takes one parameter at a time, and passes over names it does not know, so their
 * settings keep the defaults. A bad value sets error without stopping the loop, so a later error
 * replaces an earlier one, and the caller must look at error before it uses the settings.
 * PageScreenRows keeps no state and can be asked again whenever the window changes.
 */
#include "platform/web/page_settings.h"

#include <array>
#include <charconv>

namespace {

struct AdapterName {
  std::string_view name;  // as VIEWER_ADAPTER spells it
  AdapterModel model;
};

constexpr std::array<AdapterName, 8> kAdapterNames = {{
    {"mda", AdapterModel::Mda},           {"cga", AdapterModel::Cga},
    {"ega-mono", AdapterModel::EgaMono},  {"ega", AdapterModel::EgaColour},
    {"mcga-mono", AdapterModel::McgaMono}, {"mcga", AdapterModel::McgaColour},
    {"vga-mono", AdapterModel::VgaMono},  {"vga", AdapterModel::VgaColour},
}};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A parameter's name or value as the address spells it: "+" a blank, %XX a byte.
std::string Decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      // "%2B" gives 2 * 16 + 11 = 43, a real "+", which is not turned into a blank. A "%" without
      // two hex digits after it stays as it is.
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

PageSettingsResult ReadPageSettings(std::string_view query) {
  PageSettingsResult result;
  if (query.starts_with("?")) query.remove_prefix(1);
  while (!query.empty()) {
    const std::size_t end = query.find('&');
    const std::string_view pair = query.substr(0, end);
    query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
    const std::size_t equals = pair.find('=');
    // Decoding comes after the cuts at "&" and the first "=", so a value can hold an ampersand
    // written as %26.
    const std::string name = Lower(Decoded(pair.substr(0, equals)));
    const std::string value = equals == std::string_view::npos ? std::string() : Decoded(pair.substr(equals + 1));
    if (name == "colour" || name == "color") {
      result.settings.arguments = {value};
    } else if (name == "adapter") {
      bool found = false;
      for (const AdapterName& entry : kAdapterNames) {
        if (Lower(value) == entry.name) {
          result.settings.adapter = entry.model;
          found = true;
        }
      }
      if (!found) {
        result.error = "adapter=" + value + " is not an adapter; use mda, cga, ega-mono, ega, mcga-mono, mcga, vga-mono or vga";
      }
    } else if (name == "mouse_lines" && !value.empty()) {  // empty: as VIEWER_MOUSE_LINES empty, unset
      unsigned lines = 0;
      const char* end = value.data() + value.size();
      const auto [stop, problem] = std::from_chars(value.data(), end, lines);
      // from_chars stops at the first character that is no digit, so "3x" leaves stop short of the
      // end and is refused. The range is checked before the number is narrowed to a byte.
      if (problem != std::errc() || stop != end || lines < 1 || lines > kMaxWheelLines) {
        result.error = "mouse_lines=" + value + " is not a number of lines from 1 to " + std::to_string(kMaxWheelLines);
      } else {
        result.settings.wheelLines = static_cast<std::uint8_t>(lines);
      }
    }
  }
  // Set after the loop, since the mode depends on the adapter finally chosen, wherever it stood in
  // the address.
  result.settings.initialMode = TraitsOf(result.settings.adapter).defaultTextMode;
  return result;
}

std::uint8_t PageScreenRows(AdapterModel adapter, unsigned rowsThatFit) {
  // The taller screen is tried first: with room for 45 rows, 50 is passed over and 43 is taken if
  // the adapter has it. Otherwise the answer is 25, even for a window that holds fewer.
  for (std::uint8_t rows : {std::uint8_t{50}, std::uint8_t{43}}) {
    if (rowsThatFit >= rows && SupportsRows(TraitsOf(adapter), rows)) return rows;
  }
  return 25;
}
