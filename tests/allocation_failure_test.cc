// Runs out of memory at every allocation of an insert in turn (this binary replaces
// operator new), and checks what the word tree promises: std::bad_alloc reaches the
// caller and the tree is exactly as it was, links, words and lookups.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <set>
#include <string>

#include "reference_tree.h"
#include "tree_listing.h"
#include "word_names.h"
#include "wordtree/word_tree.h"

namespace {

// Allocations still allowed before one fails; negative: none fails.
long allocationsBeforeFailure = -1;

}  // namespace

void* operator new(std::size_t size) {
  if (allocationsBeforeFailure == 0) {
    allocationsBeforeFailure = -1;
    throw std::bad_alloc();
  }
  if (allocationsBeforeFailure > 0) --allocationsBeforeFailure;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

// Words long enough to be allocated on their own, in an order that grows chains and
// side branches, with small index pages so that pages split often.
std::string word(int i) { return numbered(i * 37 % 1000, "allocated-word-"); }

TEST(AllocationFailureTest, FailedInsertLeavesTheTreeAsItWas) {
  for (const bool withTable : {false, true}) {
    SCOPED_TRACE(withTable ? "with the hash table built" : "before any search");
    WordTree tree(WordTreeTuning{2, 4});
    ReferenceTree plain;
    std::set<std::string> model;
    int failures = 0;
    for (int i = 0; i < 300; ++i) {
      if (withTable) tree.search("");  // Builds the table, so inserts also grow it.
      const std::string fresh = word(i);
      for (long failAt = 0;; ++failAt) {
        SCOPED_TRACE(fresh + ", allocation " + std::to_string(failAt) + " fails");
        allocationsBeforeFailure = failAt;
        int added;
        try {
          added = tree.insert(fresh);
        } catch (const std::bad_alloc&) {
          allocationsBeforeFailure = -1;
          ++failures;
          ASSERT_EQ(firstShapeDifference(tree.rootNode(), plain.rootNode()), "");
          ASSERT_EQ(listing(tree), listingOf(model));
          ASSERT_EQ(tree.search(fresh), 0);
          continue;
        }
        allocationsBeforeFailure = -1;
        ASSERT_EQ(added, plain.insert(fresh));
        model.insert(fresh);
        break;
      }
      ASSERT_EQ(firstShapeDifference(tree.rootNode(), plain.rootNode()), "");
      for (const std::string& present : model) ASSERT_EQ(tree.search(present), 1);
    }
    EXPECT_GT(failures, 300);  // Every insert allocates at least its word.
  }
}

// add() puts off telling repeats; when memory runs out while it grows its table or its
// blocks, the words already added are all still there, and nothing else is.
TEST(AllocationFailureTest, FailedAddLeavesTheWordsAsTheyWere) {
  WordTree tree;
  std::set<std::string> model;
  int failures = 0;
  for (int i = 0; i < 12000; ++i) {
    const std::string fresh = word(i % 5000);  // Repeats, near and far.
    for (long failAt = 0;; ++failAt) {
      allocationsBeforeFailure = i % 97 == 0 ? failAt : -1;  // Now and then, every one.
      try {
        tree.add(fresh);
      } catch (const std::bad_alloc&) {
        allocationsBeforeFailure = -1;
        ++failures;
        continue;
      }
      allocationsBeforeFailure = -1;
      model.insert(fresh);
      break;
    }
  }
  EXPECT_GT(failures, 0);
  ASSERT_EQ(listing(tree), listingOf(model));
  for (const std::string& present : model) ASSERT_EQ(tree.search(present), 1);
}

// The first search builds the hash table; when that fails, later searches still answer.
TEST(AllocationFailureTest, FailedTableBuildLeavesSearchWorking) {
  WordTree tree;
  for (int i = 0; i < 100; ++i) tree.insert(word(i));
  for (long failAt = 0; failAt < 4; ++failAt) {
    allocationsBeforeFailure = failAt;
    try {
      tree.search(word(0));
    } catch (const std::bad_alloc&) {
    }
    allocationsBeforeFailure = -1;
    for (int i = 0; i < 100; ++i) ASSERT_EQ(tree.search(word(i)), 1) << i;
    ASSERT_EQ(tree.search("absent"), 0);
  }
}

}  // namespace
