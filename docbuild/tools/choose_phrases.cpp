// Chooses the 128 phrases of the phrase table: the set that makes English
// text smallest when each line is coded by an optimal parse. Not part of
// the builder; run by hand on a corpus of plain English text:
//
//   choose_phrases CORPUS.txt...   prints the table and the bytes it saves
//
// Lines holding characters outside 0x20..0x7D are skipped (the phrases
// consist of those only). Method: all substrings of 2..6 characters are
// counted; the 1000 that promise most (count x (length - 1)) are the
// candidates; the table starts as the top 128 of them and is improved by
// swaps: each round computes, by re-parsing the lines that hold it, exactly
// what adding each outside candidate would save and what removing each
// member would cost, and swaps the best pairs, keeping a swap only when the
// whole corpus shrinks; it stops when no swap helps.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::size_t kTableSize = 128;
constexpr std::size_t kCandidates = 1000;

struct Table {
  std::vector<std::string> phrases;
  std::vector<std::vector<int>> byFirst = std::vector<std::vector<int>>(128);

  void Index() {
    for (auto& v : byFirst) v.clear();
    for (std::size_t i = 0; i < phrases.size(); ++i)
      byFirst[static_cast<unsigned char>(phrases[i][0])].push_back(static_cast<int>(i));
  }
};

// Fewest bytes for line under table, skipping phrase `skip` (-1: none) and
// adding `extra` (empty: none).
std::size_t Cost(const std::string& line, const Table& t, int skip, const std::string& extra) {
  const std::size_t n = line.size();
  static thread_local std::vector<std::size_t> cost;
  cost.assign(n + 1, 0);
  for (std::size_t i = n; i-- > 0;) {
    std::size_t best = 1 + cost[i + 1];
    for (int k : t.byFirst[static_cast<unsigned char>(line[i])]) {
      if (k == skip) continue;
      const std::string& p = t.phrases[static_cast<std::size_t>(k)];
      if (line.compare(i, p.size(), p) == 0) best = std::min(best, 1 + cost[i + p.size()]);
    }
    if (!extra.empty() && line.compare(i, extra.size(), extra) == 0) best = std::min(best, 1 + cost[i + extra.size()]);
    cost[i] = best;
  }
  return cost[0];
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> lines;
  std::size_t chars = 0;
  for (int a = 1; a < argc; ++a) {
    std::ifstream in(argv[a]);
    for (std::string line; std::getline(in, line);) {
      if (line.empty()) continue;
      bool ok = std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c <= 0x7D; });
      if (!ok) continue;
      chars += line.size();
      lines.push_back(std::move(line));
    }
  }
  std::fprintf(stderr, "%zu lines, %zu characters\n", lines.size(), chars);

  std::unordered_map<std::string, std::size_t> counts;
  for (const std::string& line : lines)
    for (std::size_t i = 0; i < line.size(); ++i)
      for (std::size_t len = 2; len <= 6 && i + len <= line.size(); ++len) ++counts[line.substr(i, len)];
  std::vector<std::pair<std::size_t, std::string>> scored;
  for (auto& [s, c] : counts)
    if (c >= 3) scored.push_back({c * (s.size() - 1), s});
  std::sort(scored.begin(), scored.end(), [](auto& a, auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
  if (scored.size() > kCandidates) scored.resize(kCandidates);
  std::vector<std::string> pool;
  for (auto& [score, s] : scored) pool.push_back(s);

  // Lines that hold each candidate.
  std::vector<std::vector<int>> holders(pool.size());
  for (std::size_t c = 0; c < pool.size(); ++c)
    for (std::size_t l = 0; l < lines.size(); ++l)
      if (lines[l].find(pool[c]) != std::string::npos) holders[c].push_back(static_cast<int>(l));

  std::vector<bool> member(pool.size(), false);
  for (std::size_t c = 0; c < kTableSize; ++c) member[c] = true;
  Table table;
  auto rebuild = [&] {
    table.phrases.clear();
    for (std::size_t c = 0; c < pool.size(); ++c)
      if (member[c]) table.phrases.push_back(pool[c]);
    table.Index();
  };
  rebuild();

  auto totalBytes = [&](std::vector<std::size_t>& base) {
    std::size_t total = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) total += base[l] = Cost(lines[l], table, -1, "");
    return total;
  };
  std::vector<std::size_t> base(lines.size());
  std::size_t total = totalBytes(base);
  for (int round = 0; round < 400; ++round) {
    std::fprintf(stderr, "round %d: %zu bytes (%.2f%%)\n", round, total, 100.0 * total / chars);
    std::vector<std::pair<long, std::size_t>> gains, losses;
    int tableIndex = 0;
    for (std::size_t c = 0; c < pool.size(); ++c) {
      long delta = 0;
      if (member[c]) {
        for (int l : holders[c]) delta += static_cast<long>(Cost(lines[l], table, tableIndex, "")) - static_cast<long>(base[l]);
        losses.push_back({delta, c});
        ++tableIndex;
      } else {
        for (int l : holders[c]) delta += static_cast<long>(base[l]) - static_cast<long>(Cost(lines[l], table, -1, pool[c]));
        gains.push_back({delta, c});
      }
    }
    std::sort(gains.begin(), gains.end(), [](auto& a, auto& b) { return a.first > b.first; });
    std::sort(losses.begin(), losses.end(), [](auto& a, auto& b) { return a.first < b.first; });
    // Swaps interact, so each set of swaps is kept only when the whole
    // corpus really shrinks: first the four best pairs, then single pairs.
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>> tries;
    std::vector<std::pair<std::size_t, std::size_t>> four;
    for (std::size_t i = 0; i < 4 && i < gains.size() && i < losses.size() && gains[i].first > losses[i].first; ++i)
      four.push_back({i, i});
    if (four.size() > 1) tries.push_back(four);
    for (std::size_t i = 0; i < 6 && i < gains.size(); ++i)
      for (std::size_t j = 0; j < 3 && j < losses.size(); ++j)
        if (gains[i].first > losses[j].first) tries.push_back({{i, j}});
    bool improved = false;
    for (const auto& swaps : tries) {
      for (auto [i, j] : swaps) member[gains[i].second] = true, member[losses[j].second] = false;
      rebuild();
      std::vector<std::size_t> next(lines.size());
      std::size_t t = totalBytes(next);
      if (t < total) {
        total = t;
        base = std::move(next);
        improved = true;
        break;
      }
      for (auto [i, j] : swaps) member[gains[i].second] = false, member[losses[j].second] = true;
      rebuild();
    }
    if (!improved) break;
  }

  // The final table, most saving first, and what it saves.
  std::vector<std::pair<long, std::string>> order;
  for (std::size_t k = 0; k < table.phrases.size(); ++k) {
    long loss = 0;
    for (std::size_t l = 0; l < lines.size(); ++l)
      if (lines[l].find(table.phrases[k]) != std::string::npos)
        loss += static_cast<long>(Cost(lines[l], table, static_cast<int>(k), "")) - static_cast<long>(base[l]);
    order.push_back({loss, table.phrases[k]});
  }
  std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
  std::printf("// %zu characters coded in %zu bytes (%.2f%%)\n", chars, total, 100.0 * total / chars);
  for (auto& [loss, p] : order) {
    std::string quoted;
    for (char c : p) {
      if (c == '"' || c == '\\') quoted.push_back('\\');
      quoted.push_back(c);
    }
    std::printf("\"%s\",  // saves %ld\n", quoted.c_str(), loss);
  }
}
