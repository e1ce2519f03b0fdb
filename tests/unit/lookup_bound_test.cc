// Word trees given a hash that sends every word to one slot, the worst any input could do,
// with their lookup steps counted: every insert and search must stay within the table's
// probe limit plus a logarithmic number of word comparisons, and still give the right
// results.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>

#include "checked_tree.h"
#include "word_names.h"
#include "word_tree.h"

namespace spellcheck {

namespace {

std::string token(const char* prefix, int i) { return prefix + std::to_string(i * 7919 % 100003); }

// The most steps one operation on a tree of `size` words may take: the probe limit, and
// twice the comparisons of a balanced search with a few to spare (the order index is a
// B+ tree of 64-entry pages, searched by halves in each).
std::uint64_t stepBound(std::size_t size) {
  return WordHashSet::ProbeLimit + 1 + 2 * static_cast<std::uint64_t>(std::log2(size + 1.0)) + 12;
}

// Every word to one slot, and the steps counted in `steps`.
WordTreeTuning oneSlot(std::uint64_t* steps = nullptr) {
  WordTreeTuning tuning;
  tuning.hashMask = 0;
  tuning.steps = steps;
  return tuning;
}

TEST(LookupBoundTest, EveryWordInOneSlotStaysLogarithmic) {
  // A word list of colliding lines and a document of 100,000 distinct unknown tokens, as
  // a run would meet them: search the list, insert what it lacks.
  std::uint64_t lookupSteps = 0;
  WordTree dictionary(oneSlot(&lookupSteps));
  std::set<std::string> listed;
  for (int i = 0; i < 20000; ++i) {
    dictionary.insert(token("d", i));
    listed.insert(token("d", i));
  }
  WordTree misspelled(oneSlot(&lookupSteps));
  std::set<std::string> model;
  dictionary.search("");  // Links the words, which the table cannot hold: once, outside the bound.
  misspelled.search("");

  std::uint64_t worst = 0;
  auto measure = [&](std::size_t size, auto operation) {
    const std::uint64_t before = lookupSteps;
    operation();
    const std::uint64_t taken = lookupSteps - before;
    if (taken > worst) worst = taken;
    ASSERT_LE(taken, stepBound(size));
  };
  for (int i = 0; i < 100000; ++i) {
    const std::string word = i % 5 == 0 ? token("d", i % 20000) : token("u", i);
    measure(listed.size(), [&] {
      ASSERT_EQ(dictionary.search(word), static_cast<int>(listed.count(word))) << word;
    });
    if (listed.count(word) != 0) continue;
    measure(model.size(), [&] {
      ASSERT_EQ(misspelled.insert(word), static_cast<int>(model.insert(word).second)) << word;
    });
    if (i % 10 == 0) {
      const std::string probe = token("u", i / 2);
      measure(model.size(), [&] {
        ASSERT_EQ(misspelled.search(probe), static_cast<int>(model.count(probe))) << probe;
      });
    }
  }
  // The review: removing words, each found the same bounded way.
  for (int i = 0; i < 1000; ++i) {
    const std::string word = token("u", i * 3);
    ASSERT_EQ(misspelled.remove(word), static_cast<int>(model.erase(word))) << word;
  }
  for (const std::string& word : model) ASSERT_EQ(misspelled.search(word), 1) << word;
  std::printf("worst steps of one operation: %llu (bound %llu)\n",
              static_cast<unsigned long long>(worst),
              static_cast<unsigned long long>(stepBound(model.size())));
}

// With every word in one slot, the words waiting for links soon overflow their table,
// some of them not yet checked for repeats: the tree links them, repeats dropped, and
// goes on linked with the same words and the links the plain tree has.
TEST(LookupBoundTest, WaitingWordsPastTheTableAreLinkedWithTheirRepeatsDropped) {
  for (int mix = 0; mix < 3; ++mix) {  // add only; add and insert; add and search.
    SCOPED_TRACE(mix);
    std::vector<CheckedTree::Step> steps;
    for (int i = 0; i < 300; ++i) {
      // 45 distinct words, then repeats, near and far: the 34th waits past the probe
      // limit while repeats of the first are still unchecked.
      const std::string word = numbered(i * 7 % 45);
      steps.push_back(
          {mix == 1 && i % 4 == 0 ? CheckedTree::Op::Insert : CheckedTree::Op::Add, word});
      if (mix == 2 && i % 5 == 0) steps.push_back({CheckedTree::Op::Search, numbered(i % 120)});
    }
    CheckedTree checked(oneSlot());
    ASSERT_EQ(checked.run(steps), "");
    ASSERT_EQ(checked.checkAll(), "");
  }
}

}  // namespace

}  // namespace spellcheck
