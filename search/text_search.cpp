#include "search/text_search.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/ascii_case.h"
#include "search/line_match.h"
#include "viewer/bottom_prompt.h"

namespace {

constexpr std::uint8_t kEsc = 27;
constexpr std::uint16_t kStopped = 0xFFFF;  // Search's answer when Esc stopped it
constexpr std::uint8_t kProgressColumn = 13;  // inside the brackets of the progress display
constexpr std::uint8_t kMissForeground = 14, kMissBackground = 0;  // yellow on black
constexpr std::uint16_t kLinesAboveHit = 10;

constexpr const char* kTextPrompt = "Text to find: ";
constexpr std::string_view kRangeQuestion = " <G>lobal or <L>ocal search? ";
constexpr const char* kSearching = " Searching (    ) ";

// The message of a miss, by kind and mode.
struct MissMessage {
  FindKind kind;       // a new find or a repeat
  bool global;         // over the whole document
  const char* text;    // what the bottom row says
};
constexpr MissMessage kMissMessages[] = {
    {FindKind::kNew, true, "- Global search unsuccessful -"},
    {FindKind::kNew, false, "- Local search unsuccessful -"},
    {FindKind::kRepeat, true, "- Repeat (global) search unsuccessful -"},
    {FindKind::kRepeat, false, "- Repeat (local) search unsuccessful -"},
};

}  // namespace

void TextSearch::Find() {
  const FindKind kind = context_.run.view.repeatingSearch ? FindKind::kRepeat : FindKind::kNew;
  bool rangeTaken = true;
  if (kind == FindKind::kNew) {
    if (!AskText()) {
      display_.DrawStatusLines();
      return;
    }
    rangeTaken = AskRange();
  }
  if (rangeTaken) {
    const std::uint16_t hit = Search(kind);
    if (hit == kStopped) {
      context_.decoder.ResetLineKind();
      display_.DrawStatusLines();
      display_.DrawPage();
      return;
    }
    if (hit == 0) ShowMiss(kind);
  }
  context_.decoder.ResetLineKind();
  display_.DrawStatusLines();
}

bool TextSearch::AskText() {
  const LineAnswer answer = AskLine(context_, display_, kTextPrompt, search_.searchText);
  if (answer.cancelled) return false;
  search_.searchText = String80(answer.text);
  search_.searchKey = String80(UpperCasedText(search_.searchText));
  return true;
}

bool TextSearch::AskRange() {
  const LetterAnswer answer = AskLetter(
      context_, display_,
      {.text = kRangeQuestion, .defaultLetter = search_.globalSearch ? 'G' : 'L', .answers = "\r\x1B" "GL",
       .attr = context_.run.colours.message});
  if (!answer.cancelled) search_.globalSearch = answer.letter == 'G';
  // The range is taken also after Esc, so that a later repeat uses it.
  if (search_.globalSearch) {
    search_.searchFrom = 1;
    search_.searchTo = context_.run.lineCount;
  } else {
    search_.searchFrom = nav_.CurrentSectionStart();
    search_.searchTo = nav_.CurrentSectionEnd();
  }
  return !answer.cancelled;
}

std::uint16_t TextSearch::Search(FindKind kind) {
  // The block catches up here with a view that moved without it (the
  // bookmark jump); the page shows it at once, or a miss would leave the
  // highlight behind the block that output takes.
  const ViewState& view = context_.run.view;
  const std::uint16_t firstBefore = view.blockFirst, lastBefore = view.blockLast;
  nav_.TrackBlock();
  if (view.marking && (view.blockFirst != firstBefore || view.blockLast != lastBefore)) display_.DrawPage();
  context_.output.PutCells(1, context_.run.screenRows, context_.run.colours.message, kSearching);
  if (kind == FindKind::kRepeat) {
    // A repeat goes on after the last hit, but never before the range of the
    // last find: a local repeat stays in its section.
    const std::uint16_t after = search_.resumeLine == 0 ? 1 : search_.resumeLine;
    search_.searchLine = std::max(after, search_.searchFrom);
  } else {
    search_.searchLine = search_.searchFrom;
  }
  bool firstLine = kind == FindKind::kRepeat;  // the first line of a repeat neither polls nor shows progress
  const std::string_view key = search_.searchKey.view();
  // For the document's lines as its phrase coding has them; a literal line
  // of a phrase-coded document (rare: its phrase codes are characters) is
  // decoded and compared without the look.
  const bool phraseCoded = context_.run.header.phraseCoded != 0;
  if (!keyBytes_ || keyBytesKey_ != key || keyBytesPhrased_ != phraseCoded) {
    keyBytes_.emplace(key, phraseCoded);
    keyBytesKey_ = String80(key);
    keyBytesPhrased_ = phraseCoded;
  }
  const KeyBytes& keyBytes = *keyBytes_;
  // Line numbers go to 16800 at most, so searchLine + 1 cannot wrap here.
  while (search_.searchLine <= search_.searchTo) {
    if (!firstLine && search_.searchLine % kProgressEvery == 0) {
      if (context_.keyboard.KeyWaiting()) {
        const std::uint8_t pressed = context_.keyboard.NextKey();
        if (pressed == kEsc && !context_.keyboard.KeyIsExtended()) return kStopped;
      }
      ShowProgress();
    }
    firstLine = false;
    // Most lines cannot hold the key: their bytes tell it without their text.
    const std::string_view bytes = context_.decoder.EncodedText(search_.searchLine);
    std::size_t pos = 0;
    if (context_.run.decoder.lineIsRun) {
      pos = FirstMatch(context_.decoder.LineText(search_.searchLine, EmphasisCodes::kDropped).view(), key);
    } else if (context_.decoder.PhrasesCoded() != phraseCoded || keyBytes.MayHold(bytes)) {
      pos = FirstMatch(context_.decoder.TextOfEncoded(bytes, EmphasisCodes::kDropped).view(), key);
    }
    ++search_.searchLine;
    if (pos != 0) {
      const std::uint16_t hit = static_cast<std::uint16_t>(search_.searchLine - 1);
      search_.resumeLine = search_.searchLine;
      ShowHit(hit, pos);
      return hit;
    }
  }
  return 0;
}

void TextSearch::ShowProgress() {
  const double share = static_cast<double>(search_.searchLine - search_.searchFrom) / (search_.searchTo - search_.searchFrom + 1);
  const long percent = std::lround(share * 100.0);
  char text[16];
  std::snprintf(text, sizeof text, "%3ld%%", percent);
  context_.output.PutCells(kProgressColumn, context_.run.screenRows, context_.run.colours.message, text);
}

void TextSearch::ShowHit(std::uint16_t line, std::size_t pos) {
  ViewState& view = context_.run.view;
  std::uint8_t row = 0;
  if (line > kLinesAboveHit) {
    view.topLine = static_cast<std::uint16_t>(line - kLinesAboveHit);
    row = kHitRow;
  } else {
    view.topLine = 1;
    row = static_cast<std::uint8_t>(line + 1);
  }
  view.linesAbove = static_cast<std::uint16_t>(view.topLine - 1);
  nav_.TrackBlock();
  display_.DrawPage();

  const String255 text = context_.decoder.LineText(line, EmphasisCodes::kDropped);
  const HitColumns columns(text.view(), context_.run.header.leftMargin, view.hOffset, context_.run.header.hiddenChar,
                           context_.run.decoder.lineIsRun);
  for (std::size_t i = 0; i < search_.searchText.size(); ++i) {
    const int col = columns.ColumnOf(pos + i);
    if (col == 0) continue;
    const auto column = static_cast<std::uint8_t>(col);
    const char shown = static_cast<char>(context_.windows.ReadCharAt(column, row));
    context_.output.PutCells(column, row, context_.run.colours.found, std::string_view(&shown, 1));
  }
}

void TextSearch::ShowMiss(FindKind kind) {
  const bool global = search_.globalSearch;
  const auto message = std::find_if(std::begin(kMissMessages), std::end(kMissMessages),
                                    [&](const MissMessage& m) { return m.kind == kind && m.global == global; });
  nav_.BlankStatusRow();
  context_.output.WriteCentred(1, 80, context_.run.screenRows, kMissForeground, kMissBackground, message->text);
  context_.machine.console.Delay(kMissMessageMilliseconds);
}
