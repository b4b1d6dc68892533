#pragma once
// The settings block: one "key: value" per line.

#include <cstdint>
#include <string_view>

#include "docbuild/document_source.h"
#include "docbuild/source_row.h"

// Which keys were given so far (each at most once, heading and info repeat).
struct SettingsSeen {
  std::uint32_t keys = 0;  // bit i: key i of the key table was given
};

// Reads one settings line (not blank, not a comment) into settings.
void ParseSettingLine(const SourceRow& row, BuildSettings& settings, SettingsSeen& seen, Diagnostics& diags);

// Whether key names a setting of the settings block.
bool IsSettingKey(std::string_view key);
