/*
 * Parses a compiled terminfo entry in one forward pass: ParseTerminfo reads the header counts,
 * then steps a Reader through names, booleans, numbers, string offsets and the string table. Each
 * section's start is known only from those before it, so unwanted data must be read past as well.
 * Standard capabilities are then picked by fixed index through the offsets, and ReadExtended
 * carries on with the same Reader for user-defined ones found by name. A standard section cut
 * short rejects the entry, while trouble in the extended part only leaves that part out.
 */
#include "platform/terminal/terminfo_entry.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr int kMagic16 = 0432;   // numbers are 16 bits
constexpr int kMagic32 = 01036;  // numbers are 32 bits
constexpr int kBceIndex = 28;
constexpr int kColoursIndex = 13;

struct StandardString {
  int index;            // position in the entry's string section
  TerminfoString cap;   // what the viewer calls it
};

// Slots are addressed by cap, so the order here is free; Ss and Se have no standard index and come
// through kExtendedStrings.
constexpr std::array<StandardString, 18> kStandardStrings = {{
    {3, TerminfoString::Csr},     {129, TerminfoString::Ind},   {130, TerminfoString::Ri},
    {109, TerminfoString::Indn},  {113, TerminfoString::Rin},   {105, TerminfoString::Dch},
    {21, TerminfoString::Dch1},   {108, TerminfoString::Ich},   {52, TerminfoString::Ich1},
    {28, TerminfoString::Smcup},  {40, TerminfoString::Rmcup},  {25, TerminfoString::Smacs},
    {38, TerminfoString::Rmacs},  {155, TerminfoString::Enacs}, {146, TerminfoString::Acsc},
    {10, TerminfoString::Cup},    {102, TerminfoString::Smm},
    {355, TerminfoString::Kmous},
}};

struct ExtendedString {
  std::string_view name;  // the user-defined capability's name
  TerminfoString cap;
};

constexpr std::array<ExtendedString, 2> kExtendedStrings = {{{"Ss", TerminfoString::Ss}, {"Se", TerminfoString::Se}}};

// Positions of the key capabilities, in TerminfoKey order up to F1.
constexpr std::array<int, static_cast<std::size_t>(TerminfoKey::F1)> kKeyIndices = {
    87, 61, 79, 83, 76, 164, 77, 59, 81, 82, 148, 165, 201, 210, 199, 194, 191, 200, 204, 206,
};

// Position of kfN (1..63).
int FunctionKeyIndex(int n) {
  // kf1 is 66, kf10 is 67, kf2 to kf9 are 68 to 75, and from kf11 the run starts again at 216.
  if (n == 1) return 66;
  if (n <= 9) return 66 + n;  // kf2..kf9 follow kf10
  if (n == 10) return 67;
  return 205 + n;
}

// Reads little-endian fields with every access checked.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  // AlignEven can leave pos_ one past the end, so it is compared first; otherwise the unsigned
  // subtraction would wrap and nearly any length would seem to fit.
  bool Has(std::size_t n) const { return pos_ <= bytes_.size() && bytes_.size() - pos_ >= n; }
  std::optional<int> Short() {
    if (!Has(2)) return std::nullopt;
    // The cast to 16 signed bits turns FF FF into -1, the mark of an absent capability, rather
    // than 65535.
    int v = static_cast<std::int16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
  }
  std::optional<std::int32_t> Number(bool wide) {
    if (!wide) return Short();
    if (!Has(4)) return std::nullopt;
    std::uint32_t v = static_cast<std::uint32_t>(bytes_[pos_]) | (static_cast<std::uint32_t>(bytes_[pos_ + 1]) << 8) |
                      (static_cast<std::uint32_t>(bytes_[pos_ + 2]) << 16) |
                      (static_cast<std::uint32_t>(bytes_[pos_ + 3]) << 24);
    pos_ += 4;
    return static_cast<std::int32_t>(v);
  }
  std::optional<std::span<const std::uint8_t>> Take(std::size_t n) {
    if (!Has(n)) return std::nullopt;
    auto part = bytes_.subspan(pos_, n);
    pos_ += n;
    return part;
  }
  // Parity counts from the entry's first byte, so ReadExtended must go on with the same Reader and
  // not one started at its own part.
  void AlignEven() {
    if (pos_ % 2 != 0) ++pos_;
  }
  bool AtEnd() const { return pos_ >= bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// The NUL-terminated string at offset in table; empty when absent or malformed.
std::optional<std::string_view> StringAt(std::span<const std::uint8_t> table, int offset) {
  if (offset < 0 || static_cast<std::size_t>(offset) >= table.size()) return std::nullopt;
  const char* start = reinterpret_cast<const char*>(table.data()) + offset;
  // The search stops at the table's end, so a last string without its NUL counts as absent instead
  // of running on into later bytes.
  const void* end = std::memchr(start, 0, table.size() - static_cast<std::size_t>(offset));
  if (!end) return std::nullopt;
  return std::string_view(start, static_cast<std::size_t>(static_cast<const char*>(end) - start));
}

// Offsets of count strings.
std::optional<std::vector<int>> Offsets(Reader& reader, int count) {
  std::vector<int> offsets;
  offsets.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    std::optional<int> offset = reader.Short();
    if (!offset) return std::nullopt;
    offsets.push_back(*offset);
  }
  return offsets;
}

void ReadExtended(Reader& reader, bool wide, TerminfoEntry& entry) {
  std::optional<int> boolCount = reader.Short();
  std::optional<int> numberCount = reader.Short();
  std::optional<int> stringCount = reader.Short();
  std::optional<int> offsetCount = reader.Short();
  std::optional<int> tableSize = reader.Short();
  // A failed Short leaves the position alone, so a present tableSize proves the four counts before
  // it were read too. The offsets cover string values, then the names of booleans, numbers and
  // strings: 1 boolean, 0 numbers and 2 strings need 2 + 1 + 0 + 2 = 5.
  if (!tableSize || *boolCount < 0 || *numberCount < 0 || *stringCount < 0 || *tableSize < 0 ||
      *offsetCount != *stringCount + *boolCount + *numberCount + *stringCount) {
    return;  // no extended part, or one not understood: the standard part stands
  }
  if (!reader.Take(static_cast<std::size_t>(*boolCount))) return;
  reader.AlignEven();
  for (int i = 0; i < *numberCount; ++i) {
    if (!reader.Number(wide)) return;
  }
  std::optional<std::vector<int>> offsets = Offsets(reader, *offsetCount);
  std::optional<std::span<const std::uint8_t>> table = reader.Take(static_cast<std::size_t>(*tableSize));
  if (!offsets || !table) return;
  // The values come first in the table, the names after them.
  std::size_t namesStart = 0;
  // Name offsets count from the end of the last value, which is found here: a single value of 9
  // bytes at offset 0 puts the names at 9 + 1 = 10, the 1 being its NUL.
  for (int i = 0; i < *stringCount; ++i) {
    if (std::optional<std::string_view> value = StringAt(*table, (*offsets)[i])) {
      namesStart = std::max(namesStart, static_cast<std::size_t>((*offsets)[i]) + value->size() + 1);
    }
  }
  std::span<const std::uint8_t> names = table->subspan(std::min(namesStart, table->size()));
  // Names run booleans, numbers, strings; only the strings are looked at.
  for (int i = 0; i < *stringCount; ++i) {
    // Skips the value offsets and the names of booleans and numbers: with 1 boolean, 0 numbers and
    // 2 strings, the second string's name offset is at 2 + 1 + 0 + 1 = 4.
    int nameOffset = (*offsets)[static_cast<std::size_t>(*stringCount + *boolCount + *numberCount + i)];
    std::optional<std::string_view> name = StringAt(names, nameOffset);
    std::optional<std::string_view> value = StringAt(*table, (*offsets)[i]);
    if (!name || !value) continue;
    for (const ExtendedString& wanted : kExtendedStrings) {
      if (wanted.name == *name) entry.strings[static_cast<std::size_t>(wanted.cap)] = *value;
    }
  }
}

}  // namespace

std::optional<TerminfoEntry> ParseTerminfo(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxTerminfoBytes) return std::nullopt;
  Reader reader(bytes);
  std::optional<int> magic = reader.Short();
  std::optional<int> namesSize = reader.Short();
  std::optional<int> boolCount = reader.Short();
  std::optional<int> numberCount = reader.Short();
  std::optional<int> stringCount = reader.Short();
  std::optional<int> tableSize = reader.Short();
  if (!tableSize || (*magic != kMagic16 && *magic != kMagic32)) return std::nullopt;
  if (*namesSize < 0 || *boolCount < 0 || *numberCount < 0 || *stringCount < 0 || *tableSize < 0) return std::nullopt;
  const bool wide = *magic == kMagic32;
  TerminfoEntry entry;
  if (!reader.Take(static_cast<std::size_t>(*namesSize))) return std::nullopt;
  std::optional<std::span<const std::uint8_t>> booleans = reader.Take(static_cast<std::size_t>(*boolCount));
  if (!booleans) return std::nullopt;
  // An entry may stop before this index, so at least 29 booleans must be present before it is
  // read; a byte other than 1 counts as false.
  entry.backgroundColourErase = *boolCount > kBceIndex && (*booleans)[kBceIndex] == 1;
  reader.AlignEven();
  // Every number is read, wanted or not, to bring the reader to the offsets; a negative colour
  // count leaves the default -1.
  for (int i = 0; i < *numberCount; ++i) {
    std::optional<std::int32_t> number = reader.Number(wide);
    if (!number) return std::nullopt;
    if (i == kColoursIndex && *number >= 0) entry.colours = *number;
  }
  std::optional<std::vector<int>> offsets = Offsets(reader, *stringCount);
  std::optional<std::span<const std::uint8_t>> table = reader.Take(static_cast<std::size_t>(*tableSize));
  if (!offsets || !table) return std::nullopt;
  auto stringAt = [&](int index) -> std::optional<std::string_view> {
    // An entry may hold fewer strings than the highest index asked for; those beyond its count are
    // absent, not an error.
    if (index >= *stringCount) return std::nullopt;
    return StringAt(*table, (*offsets)[static_cast<std::size_t>(index)]);
  };
  for (const StandardString& wanted : kStandardStrings) {
    if (std::optional<std::string_view> value = stringAt(wanted.index)) {
      entry.strings[static_cast<std::size_t>(wanted.cap)] = *value;
    }
  }
  auto keep = [&](std::size_t key, std::optional<std::string_view> value) {
    // A sequence too long to keep whole is left out rather than cut.
    if (value && !value->empty() && value->size() <= TerminfoKeyBytes::capacity()) entry.keys[key] = *value;
  };
  for (std::size_t k = 0; k < kKeyIndices.size(); ++k) keep(k, stringAt(kKeyIndices[k]));
  for (int n = 1; n <= static_cast<int>(kTerminfoFunctionKeys); ++n) {
    // kf1 lands on slot 20 and kf60 on 79, the last of the 80 keys.
    keep(static_cast<std::size_t>(TerminfoKey::F1) + static_cast<std::size_t>(n - 1), stringAt(FunctionKeyIndex(n)));
  }
  reader.AlignEven();
  if (!reader.AtEnd()) ReadExtended(reader, wide, entry);
  return entry;
}
