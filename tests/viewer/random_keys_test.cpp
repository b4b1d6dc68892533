// The long run's key stream: a seed gives the same keys again (the replay of a
// failure depends on it), and every key of the table comes up.

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "tests/viewer/random_keys.h"

namespace {

// Each call starts a fresh generator, so the result depends on seed and count alone. The pairs
// leave out the key's mouse data.
std::vector<std::pair<int, int>> Keys(std::uint64_t seed, int count) {
  RandomKeys keys(seed);
  std::vector<std::pair<int, int>> stream;
  for (int i = 0; i < count; ++i) {
    const BiosKey key = keys.NextKey();
    stream.push_back({key.character, key.scanCode});
  }
  return stream;
}

TEST(RandomKeys, ASeedGivesTheSameKeysAgainAndAnotherSeedOthers) {
  EXPECT_EQ(Keys(7, 2000), Keys(7, 2000));
  EXPECT_NE(Keys(7, 2000), Keys(8, 2000));
}

// The run must be long enough for the rarest entry: one with a share of 1 in 10000 is expected ten
// times in 100000 keys.
TEST(RandomKeys, EveryKeyOfTheTableComesUp) {
  std::set<std::pair<int, int>> seen;
  for (const auto& key : Keys(20261224, 100000)) seen.insert(key);
  for (const WeightedKey& k : RandomRunKeyTable()) {
    // Other entries draw their key at random, so they have no one pair to look up.
    if (k.making != KeyMaking::kFixed) continue;
    EXPECT_TRUE(seen.count({k.character, k.scanCode})) << k.name;
  }
}

TEST(RandomKeys, MouseClicksReachEveryRowAndTheWheelTurnsBothWays) {
  RandomKeys keys(20261224);
  std::set<int> rows;
  std::set<MouseAction> actions;
  for (int i = 0; i < 100000; ++i) {
    const BiosKey key = keys.NextKey();
    if (!IsMouseKey(key) || key.mouse.action == MouseAction::kNone) continue;
    actions.insert(key.mouse.action);
    // Wheel steps add no row, though their column is checked below like a click's.
    if (key.mouse.action == MouseAction::kClick) rows.insert(key.mouse.row);
    EXPECT_GE(key.mouse.column, 1);
    EXPECT_LE(key.mouse.column, 80);
  }
  // The click and the wheel's two directions; kNone was skipped above.
  EXPECT_EQ(actions.size(), 3u);
  // An exact count: a row never clicked would leave 49, a row too many would make 51.
  EXPECT_EQ(rows.size(), 50u) << "the rows of the tallest screen";
}

}  // namespace
