// The parts the suggestions are made of: the trie's search by edits, from one end and from
// both, the bounded edit count, the phonetic key and the cost of a slip.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "edit_distance.h"
#include "near_words.h"
#include "phonetic_key.h"
#include "prefix_trie.h"
#include "spelling_cost.h"
#include "suggest_model.h"

namespace spellcheck {

namespace {

using Found = std::vector<std::pair<std::string, int>>;

Found within(const NearWords& near, std::string_view typed) {
  Found found;
  near.forEachWithin(typed, [&found](std::string_view word, int edits) {
    found.emplace_back(std::string(word), edits);
  });
  return found;
}

Found within(const PrefixTrie& trie, std::string_view typed, int limit = PrefixTrie::MaxEdits) {
  Found found;
  trie.forEachWithin(typed, limit, [&found](std::string_view word, int edits) {
    found.emplace_back(std::string(word), edits);
  });
  return found;
}

TEST(PrefixTrieTest, EmptyTrieHoldsAndFindsNothing) {
  const PrefixTrie trie;
  EXPECT_FALSE(trie.contains(""));
  EXPECT_FALSE(trie.contains("a"));
  EXPECT_TRUE(within(trie, "").empty());
  EXPECT_TRUE(within(trie, "ab").empty());
  const PrefixTrie none(std::vector<std::string_view>{});
  EXPECT_TRUE(within(none, "a").empty());
}

TEST(PrefixTrieTest, FindsEachKindOfEditAndIgnoresCase) {
  const std::vector<std::string_view> words = {"", "Paris", "cart", "cat", "coat", "scat"};
  const PrefixTrie trie(words);
  for (const std::string_view word : words) EXPECT_TRUE(trie.contains(word)) << word;
  EXPECT_FALSE(trie.contains("ca"));
  EXPECT_FALSE(trie.contains("paris"));  // contains() is exact.
  const struct {
    const char* typed;
    Found want;
  } cases[] = {
      {"cat", {{"cart", 1}, {"cat", 0}, {"coat", 1}, {"scat", 1}}},  // The empty word is 3 away.
      {"act", {{"cart", 2}, {"cat", 1}, {"scat", 2}}},  // A swap is one edit; coat is 3.
      {"PARSI", {{"Paris", 1}}},
      {"ct", {{"", 2}, {"cart", 2}, {"cat", 1}, {"coat", 2}, {"scat", 2}}},
  };
  for (const auto& c : cases) EXPECT_EQ(within(trie, c.typed), c.want) << c.typed;
}

// The trie's search against the plain table over random lists: exactly the words within
// the limit, each with its count, in byte order; capitals and bytes from 0x80 included.
TEST(PrefixTrieTest, FindsExactlyTheWordsWithinTwoEditsOfTheModel) {
  std::mt19937 random(17);
  const std::string_view alphabets[] = {"ab", "abcA", "abcdeB\x80\xff", "etaoinshrdlu"};
  for (int round = 0; round < 200; ++round) {
    const std::string_view alphabet = alphabets[round % 4];
    std::vector<std::string> list;
    for (int i = 0; i < 1 + round; ++i) list.push_back(randomWord(random, alphabet, 9));
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    const std::vector<std::string_view> views(list.begin(), list.end());
    const PrefixTrie trie(views);
    for (int probe = 0; probe < 20; ++probe) {
      const std::string typed = randomWord(random, alphabet, 11);
      const int limit = probe % (PrefixTrie::MaxEdits + 1);
      Found want;
      for (const std::string& word : list) {
        const int edits = modelEdits(typed, word);
        if (edits <= limit) want.emplace_back(word, edits);
      }
      ASSERT_EQ(within(trie, typed, limit), want)
          << "round " << round << ", typed " << typed << ", limit " << limit;
    }
    for (const std::string& word : list) ASSERT_TRUE(trie.contains(word));
  }
}

// From both ends, with one edit held back for each half, the same words and counts as the
// plain table, each once, in byte order; the empty word included.
TEST(NearWordsTest, FindsExactlyTheWordsWithinTwoEditsOfTheModel) {
  std::mt19937 random(23);
  const std::string_view alphabets[] = {"ab", "abcA", "abcdeB\x80\xff", "etaoinshrdlu"};
  EXPECT_TRUE(within(NearWords(), "abc").empty());
  for (int round = 0; round < 200; ++round) {
    const std::string_view alphabet = alphabets[round % 4];
    std::vector<std::string> list;
    for (int i = 0; i < 1 + round; ++i) list.push_back(randomWord(random, alphabet, 9));
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    const NearWords near(std::vector<std::string_view>(list.begin(), list.end()));
    for (int probe = 0; probe < 20; ++probe) {
      const std::string typed = randomWord(random, alphabet, 11);
      Found want;
      for (const std::string& word : list) {
        const int edits = modelEdits(typed, word);
        if (edits <= PrefixTrie::MaxEdits) want.emplace_back(word, edits);
      }
      ASSERT_EQ(within(near, typed), want) << "round " << round << ", typed " << typed;
    }
    for (const std::string& word : list) ASSERT_TRUE(near.contains(word));
  }
}

// A node keeps the lengths of the words below it only up to 15 bytes: words far longer,
// typed with slips, are still found, by both walks, exactly as the plain table finds them.
TEST(PrefixTrieTest, FindsLongWordsPastTheLengthsANodeKeeps) {
  std::mt19937 random(41);
  const auto slipped = [&random](std::string word) {
    for (int edits = static_cast<int>(random() % 3); edits > 0; --edits) {
      const std::size_t at = random() % (word.size() + 1);
      switch (random() % 3) {
        case 0:
          word.insert(at, 1, "abc"[random() % 3]);
          break;
        case 1:
          if (at < word.size()) word.erase(at, 1);
          break;
        default:
          if (at < word.size()) word[at] = "abc"[random() % 3];
          break;
      }
    }
    return word;
  };
  for (int round = 0; round < 40; ++round) {
    std::vector<std::string> list;
    for (int i = 0; i < 60; ++i) {
      std::string word = randomWord(random, "abc", 30);
      if (word.size() >= 10 || i % 4 == 0) list.push_back(std::move(word));
    }
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    const std::vector<std::string_view> views(list.begin(), list.end());
    const PrefixTrie trie(views);
    const NearWords near(views);
    for (int probe = 0; probe < 20; ++probe) {
      const std::string typed = slipped(list[random() % list.size()]);
      Found want;
      for (const std::string& word : list) {
        const int edits = modelEdits(typed, word);
        if (edits <= PrefixTrie::MaxEdits) want.emplace_back(word, edits);
      }
      ASSERT_EQ(within(trie, typed), want) << "round " << round << ", typed " << typed;
      ASSERT_EQ(within(near, typed), want) << "round " << round << ", typed " << typed;
    }
  }
}

// Each word's node spells it, knows its length and is the one find() gives, and the words
// come back from the trie in byte order: the suggestions keep words as nodes, no copy.
TEST(PrefixTrieTest, NodesSpellTheirWordsAndComeInByteOrder) {
  std::mt19937 random(5);
  std::vector<std::vector<std::string>> lists = {{}, {""}, {"", "a", "ab", "b"}};
  for (int round = 0; round < 30; ++round) {
    std::vector<std::string> list;
    for (int i = 0; i < 1 + 7 * round; ++i)
      list.push_back(randomWord(random, "abcdeB\x80\xff", 20));
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    lists.push_back(std::move(list));
  }
  // Every pair of bytes: a level of 256 nodes of 256 continuations each, the most that
  // the nodes' 16-bit offsets within a block of them must reach.
  std::vector<std::string> pairs;
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) pairs.push_back({static_cast<char>(a), static_cast<char>(b)});
  }
  lists.push_back(std::move(pairs));
  for (const std::vector<std::string>& list : lists) {
    const PrefixTrie trie(std::vector<std::string_view>(list.begin(), list.end()));
    std::vector<std::string> visited;
    std::string spelled;
    trie.forEachWord([&](std::string_view word, std::uint32_t node) {
      visited.emplace_back(word);
      ASSERT_LT(node, trie.nodeCount());
      EXPECT_EQ(trie.find(word), node);
      EXPECT_EQ(trie.lengthAt(node), word.size());
      trie.spell(node, spelled);
      EXPECT_EQ(spelled, word);
    });
    EXPECT_EQ(visited, list);
  }
  const PrefixTrie trie(std::vector<std::string_view>{"ab", "abc"});
  EXPECT_EQ(trie.find("a"), PrefixTrie::NoNode);  // A beginning, no word.
  EXPECT_EQ(trie.find("abd"), PrefixTrie::NoNode);
  EXPECT_EQ(PrefixTrie().find(""), PrefixTrie::NoNode);
}

TEST(PrefixTrieTest, LongOrJunkWordsEndQuickly) {
  const std::vector<std::string_view> words = {"a", "ab", "abc"};
  const PrefixTrie trie(words);
  EXPECT_TRUE(within(trie, std::string(79, '\xff')).empty());
  EXPECT_TRUE(within(trie, std::string(100000, 'a')).empty());
  EXPECT_EQ(within(trie,
                   "\xff"
                   "ab"),
            (Found{{"a", 2}, {"ab", 1}, {"abc", 2}}));
}

TEST(EditDistanceTest, AgreesWithTheModelUpToTheLimit) {
  std::mt19937 random(3);
  for (int i = 0; i < 20000; ++i) {
    const std::string a = randomWord(random, "abcAB", 7);
    const std::string b = randomWord(random, "abcAB", 7);
    const int limit = static_cast<int>(random() % 4);
    const int model = modelEdits(a, b);
    ASSERT_EQ(editsWithin(a, b, limit), std::min(model, limit + 1)) << a << " " << b;
  }
}

TEST(PhoneticKeyTest, WordsThatSoundAlikeShareAKey) {
  const struct {
    const char* one;
    const char* other;
  } alike[] = {
      {"fonetik", "phonetic"},
      {"Nite", "knight"},
      {"sity", "city"},
      {"kat", "cat"},
      {"fisiks", "physics"},
      {"rong", "wrong"},
      {"acomodate", "accommodate"},
      {"nashun", "nation"},
      {"kwik", "quick"},
      {"enuf", "enough"},
      {"jem", "gem"},
      {"eksept", "except"},
      {"salm", "psalm"},  // A silent first letter...
      {"ps", "s"},        // ... in a word of two letters too.
      {"clim", "climb"},  // The b after m at the end.
      {"idel", "idle"},   // A d before a consonant is a d, whatever comes after.
  };
  for (const auto& c : alike) EXPECT_EQ(phoneticKey(c.one), phoneticKey(c.other)) << c.one;
  const struct {
    const char* one;
    const char* other;
  } unlike[] = {{"cat", "dog"}, {"bat", "pat"}, {"total", "tool"}, {"sing", "sink"}};
  for (const auto& c : unlike) EXPECT_NE(phoneticKey(c.one), phoneticKey(c.other)) << c.one;
}

TEST(PhoneticKeyTest, AnyBytesGiveAShortKey) {
  EXPECT_EQ(phoneticKey(""), "");
  EXPECT_EQ(phoneticKey("'-\x80\xff"), "");
  EXPECT_LE(phoneticKey(std::string(1000, 'b') + std::string(1000, 'x')).size(), MaxPhoneticKey);
  std::string junk;
  for (int i = 0; i < 79; ++i) junk.push_back(static_cast<char>(i * 37 % 256));
  EXPECT_LE(phoneticKey(junk).size(), MaxPhoneticKey);
}

// Each row: a typed word, the word the usual slip makes of it, and a word an arbitrary
// edit (or more) makes of it, which must cost more.
TEST(SpellingCostTest, CommonSlipsCostLessThanArbitraryEdits) {
  const SpellingCost cost;
  const struct {
    const char* typed;
    const char* cheaper;
    const char* dearer;
  } cases[] = {
      {"acomodate", "accommodate", "accomodite"},  // Letters typed once, not a vowel.
      {"seperate", "separate", "sederate"},        // One vowel for another.
      {"teh", "the", "ten"},                       // A swap, not a replace: the first letter.
      {"fone", "phone", "bone"},                   // f for ph.
      {"kat", "cat", "bat"},                       // k for c.
      {"cst", "cat", "cut"},                       // s is next to a on the keyboard.
      {"Hello", "hello", "jello"},                 // Case only.
      {"thier", "their", "tier"},                  // A swap before a missing letter.
      {"hte", "the", "hue"},                       // A swap of the first two letters.
      {"nashun", "nation", "nashin"},              // shun for tion, not only f for ph.
      {"hallo", "hello", "heLlo"},                 // A letter in the other case costs too.
  };
  for (const auto& c : cases) {
    EXPECT_LT(cost.between(c.typed, c.cheaper), cost.between(c.typed, c.dearer)) << c.typed;
  }
  EXPECT_EQ(cost.between("", ""), 0);
  EXPECT_EQ(cost.between("word", "word"), 0);
  EXPECT_GT(cost.between("", "word"), 0);
  EXPECT_GT(cost.between("\x80\xff", "word"), 0);
}

}  // namespace

}  // namespace spellcheck
