/*
 * Decides once for each distinct character how it is written in code page 437, and only counts it
 * when it comes again. Translation fills seen_ and never stops at a bad character: it hands back a
 * replacement and goes on, so one pass meets all kinds. Report is to be called after the text has
 * been translated, since it reads the outcomes and counts gathered until then.
 */
#include "docbuild/markdown_characters.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "docstore/line_decoder.h"
#include "platform/cp437.h"
#include "platform/utf8.h"

namespace {

struct StandIn {
  char32_t ch;            // a character code page 437 lacks
  std::string_view text;  // what it is written as, UTF-8
};

// Must stay in ascending order of ch, because FindStandIn searches it by halves; an entry out of
// order could be missed.
constexpr StandIn kStandIns[] = {
#include "docbuild/markdown_stand_ins.inc"
};

const StandIn* FindStandIn(char32_t c) {
  auto it = std::lower_bound(std::begin(kStandIns), std::end(kStandIns), c,
                             [](const StandIn& s, char32_t ch) { return s.ch < ch; });
  return it != std::end(kStandIns) && it->ch == c ? it : nullptr;
}

// What a code page 437 byte would do in a document line instead of showing
// its glyph; empty for a byte that shows.
std::string_view CodeMeaning(std::uint8_t b) {
  if (IsEmphasisCode(b)) return "a change of emphasis";
  if (b == kTab) return "a TAB";
  if (b == kFormFeed) return "a form feed";
  if (b == kCR) return "the end of a line";
  return {};
}

std::string Shown(char32_t c) {
  std::string out;
  // Control characters and U+FFFD are named by code alone, so a message never holds them raw:
  // U+2014 gives "— (U+2014)", U+0007 just "U+0007".
  if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c != U'\uFFFD') AppendUtf8(out, c);
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  return out.empty() ? code : out + " (" + code + ")";
}

std::string Times(std::size_t n) { return n == 1 ? "once" : std::to_string(n) + " times"; }

}  // namespace

std::u32string DecodeLenient(std::string_view text) {
  std::u32string out;
  while (!text.empty()) {
    Utf8Char c = DecodeUtf8(text);
    // A length of zero means the bytes did not decode. Dropping a single byte keeps the loop
    // moving and lets decoding resume at the very next one.
    if (c.bytes == 0) {
      out.push_back(U'\uFFFD');
      text.remove_prefix(1);
      continue;
    }
    out.push_back(c.code);
    text.remove_prefix(c.bytes);
  }
  return out;
}

// Built on the first call and kept for the whole run, so the one-character views Translate makes
// into it stay valid. The index is c - 0x20: 'A' (0x41) is at 33.
const char32_t* CharacterMap::AsciiChars() {
  static const std::u32string kAscii = [] {
    std::u32string s;
    for (char32_t c = 0x20; c < 0x80; ++c) s.push_back(c);
    return s;
  }();
  return kAscii.data();
}

// The view returned points into the map entry. It outlives later calls, as std::map does not move
// its entries and written is set only at the first meeting.
std::u32string_view CharacterMap::TranslateOther(char32_t c, std::uint32_t offset) {
  auto [it, fresh] = seen_.try_emplace(c);
  Seen& seen = it->second;
  ++seen.count;
  if (fresh) {
    seen.firstOffset = offset;
    seen.written.assign(1, c);
    // A control code typed into the text is its byte (the writer gives it
    // as {xHH}), so it may act as a code just as its glyph would.
    const std::optional<std::uint8_t> b =
        c < 0x20 ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(c)) : Cp437FromUnicode(c);
    // Tested ahead of CodeMeaning, which counts a TAB byte as a code and would turn the tab into a
    // refused "?".
    if (c == U'\t') {
      seen.outcome = Outcome::kKept;
    } else if (b && !CodeMeaning(*b).empty()) {
      seen.outcome = Outcome::kCode;
      seen.written = U"?";
    } else if (b) {
      seen.outcome = Outcome::kKept;
    } else if (const StandIn* s = FindStandIn(c)) {
      seen.outcome = strict_ ? Outcome::kRefused : Outcome::kStandIn;
      seen.written = DecodeLenient(s->text);
    } else {
      seen.outcome = Outcome::kRefused;
      seen.written = U"?";
    }
  }
  return seen.written;
}

void CharacterMap::Report(MarkdownNotes& notes) const {
  std::vector<std::pair<char32_t, const Seen*>> met;
  for (const auto& [c, seen] : seen_)
    if (seen.outcome != Outcome::kKept) met.push_back({c, &seen});
  // The map runs in order of character code; messages go by where each kind was first met.
  std::sort(met.begin(), met.end(), [](const auto& a, const auto& b) { return a.second->firstOffset < b.second->firstOffset; });
  for (const auto& [c, seen] : met) {
    const std::string where = seen->count == 1 ? "" : " (" + Times(seen->count) + ", the first here)";
    std::string standIn;
    for (char32_t s : seen->written) AppendUtf8(standIn, s);
    switch (seen->outcome) {
      case Outcome::kStandIn:
        notes.Warn(seen->firstOffset, Shown(c) + " written as " + (standIn.empty() ? "nothing" : standIn) + " (" +
                                          Times(seen->count) + ")");
        break;
      case Outcome::kRefused:
        if (const StandIn* s = FindStandIn(c); s && strict_) {
          notes.Refuse(seen->firstOffset, "the character " + Shown(c) + " has no code page 437 form" + where +
                                              "; without --strict it is written as " + std::string(s->text));
        } else if (c == U'\uFFFD') {
          notes.Refuse(seen->firstOffset, "the text is not valid UTF-8 here, or holds U+FFFD" + where);
        } else {
          notes.Refuse(seen->firstOffset, "the character " + Shown(c) + " has no code page 437 form" + where);
        }
        break;
      case Outcome::kCode: {
        // The dereference relies on TranslateOther, which sets kCode from 0x20 up only when
        // Cp437FromUnicode gave a byte.
        const std::uint8_t b = c < 0x20 ? static_cast<std::uint8_t>(c) : *Cp437FromUnicode(c);
        notes.Refuse(seen->firstOffset, "the character " + Shown(c) + " cannot be shown: the viewer reads its code page 437 byte as " +
                                            std::string(CodeMeaning(b)) + where);
        break;
      }
      case Outcome::kKept:
        break;
    }
  }
}
