// The cache of verdicts: the same answers as the lookup it stands before, whatever the
// words, the lookup asked once for a word repeated, and always for a word too long to hold.
#include "known_word_cache.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "word_names.h"

namespace spellcheck {

namespace {

TEST(KnownWordCacheTest, GivesTheLookupsVerdictsAndAsksOncePerRepeatedWord) {
  std::map<std::string, int> asked;
  const auto lookUp = [&asked](std::string_view word) {
    ++asked[std::string(word)];
    return word.size() % 2 == 0;  // Any rule will do: words of even length are known.
  };
  KnownWordCache cache;
  const std::string longWord(KnownWordCache::MaxLength + 1, 'l');
  for (int round = 0; round < 3; ++round) {
    for (const std::string word : {"the", "cat", "teh", "", "mesage", longWord.c_str()}) {
      EXPECT_EQ(cache.knows(word, lookUp), word.size() % 2 == 0) << word;
    }
  }
  EXPECT_EQ(asked["the"], 1);
  EXPECT_EQ(asked["mesage"], 1);
  EXPECT_EQ(asked[""], 1);
  EXPECT_EQ(asked[longWord], 3);  // Never held.
}

// Far more words than slots, of every length it holds and one more, in a random order:
// words that take each other's slots, or share bytes, never get each other's verdicts.
TEST(KnownWordCacheTest, WordsThatTakeEachOthersSlotsKeepTheirOwnVerdicts) {
  std::mt19937 random(7);
  const auto known = [](std::string_view word) {
    return (word.size() + static_cast<unsigned char>(word.empty() ? 0 : word.back())) % 3 == 0;
  };
  KnownWordCache cache;
  for (int i = 0; i < 200000; ++i) {
    std::string word = numbered(static_cast<int>(random() % 20000));
    word.resize(random() % (KnownWordCache::MaxLength + 2), 'x');
    ASSERT_EQ(cache.knows(word, known), known(word)) << word;
  }
}

}  // namespace

}  // namespace spellcheck
