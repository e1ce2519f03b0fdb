// The memo of compound parts that are no form in some place, kept over the checks of the
// edits of one word: it must hold exactly what was added, by place, through its growth.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <utility>

#include "affix_core.h"

namespace spellcheck {
namespace {

TEST(PartMemoTest, HoldsExactlyWhatWasAddedForEachPlace) {
  PartMemo memo;
  EXPECT_FALSE(memo.holds("", 0));
  EXPECT_FALSE(memo.holds("haus", 2));
  std::mt19937 random(7);
  std::set<std::pair<std::string, int>> model;
  for (int i = 0; i < 20000; ++i) {  // past several doublings of the table
    std::string part(1 + random() % 20, ' ');
    for (char& c : part) c = "abcdeä\xC3"[random() % 7];
    const int place = static_cast<int>(random() % 3);
    memo.add(part, place);
    model.insert({part, place});
  }
  for (const auto& [part, place] : model) {
    ASSERT_TRUE(memo.holds(part, place)) << part << " " << place;
  }
  int others = 0;
  for (const auto& [part, place] : model) {
    for (int other = 0; other < 3; ++other) {
      if (model.count({part, other}) == 0) {
        EXPECT_FALSE(memo.holds(part, other)) << part << " " << other;
        ++others;
      }
    }
    EXPECT_FALSE(memo.holds(part + "x", place));
    EXPECT_FALSE(memo.holds(part.substr(1), place) && model.count({part.substr(1), place}) == 0);
  }
  EXPECT_GT(others, 0);
}

TEST(PartMemoTest, HoldsAtMostMaxPartsAndNoPartTooLong) {
  PartMemo memo;
  for (std::size_t i = 0; i < PartMemo::MaxParts + 100; ++i) memo.add(std::to_string(i), 1);
  EXPECT_TRUE(memo.holds("0", 1));
  EXPECT_TRUE(memo.holds(std::to_string(PartMemo::MaxParts - 1), 1));
  EXPECT_FALSE(memo.holds(std::to_string(PartMemo::MaxParts), 1));
  PartMemo small;
  const std::string huge(70000, 'a');
  small.add(huge, 0);
  EXPECT_FALSE(small.holds(huge, 0));
}

}  // namespace
}  // namespace spellcheck
