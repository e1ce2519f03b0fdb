/*
 * Checks that a StemTable gives back, for each word, the flag sets inserted with it. Flags go in
 * through addFlags, whose result is passed to insert, and come out through the callback of find. A
 * multimap filled with the same random entries serves as the model.
 */
#include "stem_table.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace spellcheck {
namespace {

// The callback returns false so that the search goes on to the word's next homonym.
std::vector<std::vector<Flag>> found(const StemTable& table, const std::string& word) {
  std::vector<std::vector<Flag>> out;
  table.find(word, [&](FlagSpan flags) {
    out.emplace_back(flags.begin, flags.end);
    return false;
  });
  return out;
}

TEST(StemTableTest, EmptyTableFindsNothing) {
  StemTable table;
  EXPECT_TRUE(found(table, "word").empty());
  EXPECT_TRUE(found(table, "").empty());
  EXPECT_EQ(table.size(), 0u);
}

TEST(StemTableTest, AgreesWithAMultimapOverRandomInsertions) {
  std::mt19937 random(42);
  StemTable table;
  std::multimap<std::string, std::vector<Flag>> model;
  for (int i = 0; i < 20000; ++i) {
    std::string word;
    // One to six letters out of five make 19530 possible words, so 20000 insertions are certain to
    // repeat some.
    const int length = 1 + static_cast<int>(random() % 6);
    for (int k = 0; k < length; ++k) word.push_back(static_cast<char>('a' + random() % 5));
    std::vector<Flag> flags;
    for (Flag f = 1; f < 8; ++f) {
      if (random() % 3 == 0) flags.push_back(f);
    }
    table.insert(word, table.addFlags(flags));
    model.emplace(word, flags);
  }
  table.compact();
  EXPECT_EQ(table.size(), model.size());
  // upper_bound steps over a word's homonyms, so each distinct word is looked up once.
  for (auto it = model.begin(); it != model.end(); it = model.upper_bound(it->first)) {
    std::vector<std::vector<Flag>> want;
    for (auto [from, to] = model.equal_range(it->first); from != to; ++from) {
      want.push_back(from->second);
    }
    EXPECT_EQ(found(table, it->first), want) << it->first;  // homonyms in insertion order
  }
  EXPECT_TRUE(found(table, "zzz").empty());
}

TEST(StemTableTest, FlagSetsAreSearchedByValue) {
  StemTable table;
  table.insert("work", table.addFlags({3, 9, 200}));
  // Without this, a find that never called back would pass unnoticed.
  bool seen = false;
  table.find("work", [&](FlagSpan flags) {
    seen = true;
    EXPECT_TRUE(flags.has(9));
    EXPECT_FALSE(flags.has(4));
    EXPECT_FALSE(flags.has(0));
    return true;
  });
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace spellcheck
