#include "docbuild/markdown_front_matter.h"

#include <charconv>
#include <string_view>

#include "docbuild/settings_parser.h"

namespace {

// Other Markdown tools keep keys of their own in the front matter (layout,
// author, tags with a YAML list under them): a key the builder does not
// know is let go with a warning, with the lines that continue it.
void ReadSetting(std::string_view line, std::uint32_t offset, FrontMatter& fm, MarkdownNotes& notes, bool& skipping) {
  const bool continues = !line.empty() && (line[0] == ' ' || line[0] == '\t' || line[0] == '-');
  if (continues && skipping) return;
  skipping = false;
  std::size_t colon = line.find(':');
  std::string_view key = line.substr(0, colon);
  if (colon != std::string_view::npos && !continues && key != "wrap-width" && !IsSettingKey(key)) {
    notes.Warn(offset, "the front matter key \"" + std::string(key) + "\" is not one of docbuild's settings; it is ignored");
    skipping = true;
    return;
  }
  std::string_view value = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
  while (value.starts_with(' ')) value.remove_prefix(1);
  while (value.ends_with(' ')) value.remove_suffix(1);
  if (key == "wrap-width") {
    unsigned width = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), width);
    if (error != std::errc() || end != value.data() + value.size() || width < 20 || width > 255) {
      notes.Refuse(offset, "wrap-width is a number of columns, 20 to 255");
    } else {
      fm.wrapWidth = width;
    }
    return;  // the builder does not know this key
  }
  if (key == "left-margin") {
    unsigned margin = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), margin);
    if (error == std::errc() && end == value.data() + value.size() && margin <= 80) fm.leftMargin = margin;
  }
  if (key == "title") fm.hasTitle = true;
  if (key == "menu") {
    fm.hasMenu = true;
    fm.menuYes = value == "yes";
  }
  if (key == "hidden-char") fm.hasHiddenChar = true;
  fm.settings.push_back({std::string(line), {notes.positions.PositionOf(offset), true, 0}});
}

}  // namespace

FrontMatter ReadFrontMatter(MarkdownNotes& notes) {
  const std::string_view md = notes.positions.Text();
  FrontMatter fm;
  std::size_t pos = md.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  fm.bodyStart = pos;
  auto lineAt = [&](std::size_t at) {
    std::size_t lf = md.find('\n', at);
    std::string_view line = md.substr(at, lf == std::string_view::npos ? std::string_view::npos : lf - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    return std::pair{line, lf == std::string_view::npos ? md.size() : lf + 1};
  };
  auto [first, afterFirst] = lineAt(pos);
  if (first != "---") return fm;
  // A first line --- opens a front matter only when what follows it reads
  // as one, "key: value" lines (YAML's lists and comments among them);
  // else it is Markdown's own rule (---, Foo, --- is a rule and a heading).
  for (std::size_t at = afterFirst; at < md.size();) {
    auto [line, next] = lineAt(at);
    if (line == "---" || line == "...") break;
    const bool continues = !line.empty() && (line[0] == ' ' || line[0] == '\t' || line[0] == '-' || line[0] == '#');
    if (!line.empty() && !continues && line.find(':') == std::string_view::npos) return fm;
    at = next;
  }
  std::size_t at = afterFirst;
  bool skipping = false;  // in the lines of an ignored key
  while (at < md.size()) {
    auto [line, next] = lineAt(at);
    if (line == "---" || line == "...") {
      fm.bodyStart = next;
      return fm;
    }
    ReadSetting(line, static_cast<std::uint32_t>(at), fm, notes, skipping);
    at = next;
  }
  notes.Refuse(static_cast<std::uint32_t>(pos), "the front matter that starts here has no closing line ---");
  fm.bodyStart = md.size();
  return fm;
}
