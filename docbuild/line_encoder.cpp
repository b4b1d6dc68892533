/*
 * Turns document lines into stored bytes. UsablePhrases first builds an index of the phrase table
 * for one hidden character, and that same index is then passed to each call that encodes text.
 * EncodeTextLine picks between plain bytes, a marked literal line and phrase codes, handing the
 * last to the optimal or the greedy parse. Run lines take a separate path, field by field, and use
 * no phrases.
 */
#include "docbuild/line_encoder.h"

#include <array>
#include <limits>

#include "docstore/line_decoder.h"
#include "docstore/line_prefix.h"

PhraseChoice UsablePhrases(std::uint8_t hiddenChar) {
  PhraseChoice choice;
  const PhraseTable& table = ThePhraseTable();
  std::uint8_t n = 0;
  for (unsigned c = 0; c < 256; ++c) {
    // Phrases are gathered one first character at a time, so each group is contiguous in order and
    // ends where the next begins. A character that starts no phrase gets two equal offsets, an
    // empty range.
    choice.firstOffset[c] = n;
    for (std::size_t i = 0; i < kPhraseCount; ++i) {
      std::string_view phrase = table[i].view();
      if (phrase.empty() || static_cast<std::uint8_t>(phrase[0]) != c) continue;
      if (phrase.find(static_cast<char>(hiddenChar)) != std::string_view::npos) continue;
      choice.usable[i] = true;
      choice.order[n++] = static_cast<std::uint8_t>(i);
    }
  }
  // Closes the group of byte 255, so that readers may use firstOffset[c + 1] for any byte.
  choice.firstOffset[256] = n;
  return choice;
}

namespace {

std::uint8_t CodeOf(std::size_t index) { return static_cast<std::uint8_t>(kFirstPhraseCode + index); }

std::string EncodeOptimal(std::string_view text, const PhraseChoice& phrases) {
  const PhraseTable& table = ThePhraseTable();
  const std::size_t n = text.size();
  // cost[i]: fewest bytes for text[i..]; step[i]: the phrase taken at i, or
  // kLiteral for the character itself.
  constexpr int kLiteral = -1;
  std::vector<std::uint32_t> cost(n + 1, 0);
  std::vector<int> step(n + 1, kLiteral);
  // Runs from the end because cost[i] needs the costs of later places. If the only phrases were
  // "ab" and "bcde", "abcde" would cost 2 (a, then one code), where the greedy parse takes "ab"
  // and needs 4.
  for (std::size_t i = n; i-- > 0;) {
    cost[i] = 1 + cost[i + 1];
    step[i] = kLiteral;
    unsigned first = static_cast<unsigned char>(text[i]);
    for (unsigned k = phrases.firstOffset[first]; k < phrases.firstOffset[first + 1]; ++k) {
      std::size_t index = phrases.order[k];
      std::string_view phrase = table[index].view();
      // A phrase of one character saves nothing over the character itself. Near the end substr
      // gives a shorter piece, which cannot match.
      if (phrase.size() < 2 || text.substr(i, phrase.size()) != phrase) continue;
      std::uint32_t c = 1 + cost[i + phrase.size()];
      if (c < cost[i]) {
        cost[i] = c;
        step[i] = static_cast<int>(index);
      }
    }
  }
  std::string out;
  // cost[0] is the exact length of the result.
  out.reserve(cost[0]);
  for (std::size_t i = 0; i < n;) {
    if (step[i] == kLiteral) {
      out.push_back(text[i++]);
    } else {
      out.push_back(static_cast<char>(CodeOf(static_cast<std::size_t>(step[i]))));
      i += table[static_cast<std::size_t>(step[i])].length;
    }
  }
  return out;
}

std::string EncodeGreedy(std::string_view text, const PhraseChoice& phrases) {
  const PhraseTable& table = ThePhraseTable();
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    unsigned first = static_cast<unsigned char>(text[i]);
    // Starting at length 1 means only phrases of two or more characters win; otherwise the
    // character is copied.
    std::size_t best = 0, bestLength = 1;
    for (unsigned k = phrases.firstOffset[first]; k < phrases.firstOffset[first + 1]; ++k) {
      std::string_view phrase = table[phrases.order[k]].view();
      if (phrase.size() > bestLength && text.substr(i, phrase.size()) == phrase) {
        best = phrases.order[k];
        bestLength = phrase.size();
      }
    }
    if (bestLength > 1)
      out.push_back(static_cast<char>(CodeOf(best)));
    else
      out.push_back(text[i]);
    i += bestLength;
  }
  return out;
}

}  // namespace

std::string EncodePhrases(std::string_view text, const PhraseChoice& phrases, PhraseParse parse) {
  return parse == PhraseParse::kOptimal ? EncodeOptimal(text, phrases) : EncodeGreedy(text, phrases);
}

bool NeedsLiteralMarker(std::string_view text) {
  if (!text.empty()) {
    std::uint8_t first = static_cast<std::uint8_t>(text[0]);
    if (first == kRunPlainKind || first == kRunColouredKind || first == kLiteralMarker) return true;
  }
  for (char c : text)
    if (IsPhraseCode(static_cast<std::uint8_t>(c))) return true;
  return false;
}

std::string EncodeTextLine(std::string_view text, bool phraseCoded, const PhraseChoice& phrases, PhraseParse parse) {
  if (!phraseCoded) return std::string(text);
  // The whole text is tested, prefix included, before any coding.
  if (NeedsLiteralMarker(text)) return static_cast<char>(kLiteralMarker) + std::string(text);
  const std::size_t prefix = HiddenPrefixLength(text);
  return std::string(text.substr(0, prefix)) + EncodePhrases(text.substr(prefix), phrases, parse);
}

std::string EncodeRunField(std::uint8_t value) {
  // The literal is split so that the digit is not read as part of an octal escape, and the length
  // is given because the bytes include NULs.
  if (value == 0) return std::string("\0\0" "0", 3);
  for (std::size_t i = 0; i < sizeof kRunEscapeValues; ++i)
    if (kRunEscapeValues[i] == value) return std::string("\0\0", 2) + static_cast<char>(kRunEscapeDigitFirst + i);
  return std::string(1, static_cast<char>(value));
}

std::string EncodeRunLine(const std::vector<RunItem>& items, bool coloured) {
  std::string out(1, static_cast<char>(coloured ? kRunColouredKind : kRunPlainKind));
  // Fields carry no separators, so their order is the format. A plain run of '=' times 10 takes 5
  // bytes: the kind, '=', and three for the escaped count.
  for (const RunItem& item : items) {
    if (coloured) out += EncodeRunField(item.attr);
    out += EncodeRunField(item.ch);
    out += EncodeRunField(item.count);
  }
  return out;
}
