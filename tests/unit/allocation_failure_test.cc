// Runs out of memory at every allocation of an insert in turn (this binary replaces
// operator new), and checks what the word tree promises: std::bad_alloc reaches the
// caller and the tree is exactly as it was, links, words and lookups. The same for the
// suggestions' first build: what it had made is let go.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "checked_tree.h"
#include "suggester.h"
#include "tree_listing.h"
#include "word_names.h"
#include "word_tree.h"

using namespace spellcheck;  // NOLINT: a program of its own, outside the project's namespace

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
// The other forms go the same way, so that every allocation can fail and none is freed by
// another allocator than the one that made it (std::stable_sort's buffer is nothrow).
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return ::operator new(size, tag);
}
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace {

// Words long enough to be allocated on their own, in an order that grows chains and
// side branches, with small index pages so that pages split often.
std::string word(int i) { return numbered(i * 37 % 1000, "allocated-word-"); }

// The words `tree` holds, seen without linking it.
std::set<std::string> wordsHeld(const WordTree& tree) {
  std::set<std::string> words;
  tree.forEachWord([&words](std::string_view held) { words.emplace(held); });
  return words;
}

// Inserts into a tree that waits and into one that is linked, each allocation of each
// insert failing in turn.
TEST(AllocationFailureTest, FailedInsertLeavesTheTreeAsItWas) {
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "linked" : "waiting");
    CheckedTree checked(WordTreeTuning{2, 4});
    if (linked) checked.tree().rootNode();  // An empty tree: the first insert links it.
    int failures = 0;
    for (int i = 0; i < 300; ++i) {
      const std::string fresh = word(i);
      for (long failAt = 0;; ++failAt) {
        SCOPED_TRACE(fresh + ", allocation " + std::to_string(failAt) + " fails");
        allocationsBeforeFailure = failAt;
        int added;
        try {
          added = checked.call(CheckedTree::Op::Insert, fresh);
        } catch (const std::bad_alloc&) {
          allocationsBeforeFailure = -1;
          ++failures;
          ASSERT_EQ(wordsHeld(checked.tree()), checked.model());
          ASSERT_EQ(checked.apply(CheckedTree::Op::Search, fresh), "");
          continue;
        }
        allocationsBeforeFailure = -1;
        ASSERT_EQ(checked.record(CheckedTree::Op::Insert, fresh, added), "");
        break;
      }
      if (linked) {
        ASSERT_EQ(checked.apply(CheckedTree::Op::Links), "");
      }
    }
    // Every insert into a linked tree allocates at least its word; a waiting tree, only
    // when it grows its table or starts a block.
    EXPECT_GT(failures, linked ? 300 : 0);
    ASSERT_EQ(checked.checkAll(), "");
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
  ASSERT_EQ(wordsHeld(tree), model);
  ASSERT_EQ(listing(tree), listingOf(model));
  for (const std::string& present : model) ASSERT_EQ(tree.search(present), 1);
}

// Every call that links the waiting words, each allocation of the linking failing in
// turn: after each failure the words still wait, all of them; when the linking goes
// through, the links are the plain tree's.
TEST(AllocationFailureTest, FailedLinkingLeavesTheWordsWaiting) {
  std::FILE* nowhere = std::fopen("/dev/null", "w");
  ASSERT_NE(nowhere, nullptr);
  using Op = CheckedTree::Op;
  WordTreeTuning oneSlot{2, 4};
  oneSlot.hashMask = 0;
  const struct {
    const char* name;
    WordTreeTuning tuning;
    int words;     // Distinct words waiting before the call.
    bool inserts;  // Some of them inserted, the rest added; else all added.
    Op op;
    std::string word;
  } calls[] = {
      {"rootNode", WordTreeTuning{2, 4}, 250, true, Op::Links, ""},
      {"print", WordTreeTuning{2, 4}, 250, true, Op::Listing, ""},
      {"remove", WordTreeTuning{2, 4}, 250, true, Op::Remove, word(7)},
      {"insert of a word too long to wait", WordTreeTuning{2, 4}, 250, true, Op::Insert,
       std::string(300, 'x')},
      // 40 words in one slot, in a table made large first (so that it does not double):
      // the 34th checked would lie past the probe limit, and the search that checks the
      // last 16 finds the table cannot tell.
      {"search where the table cannot tell", oneSlot, 40, false, Op::Search, word(8)},
  };
  for (const auto& call : calls) {
    SCOPED_TRACE(call.name);
    CheckedTree checked(call.tuning);
    checked.tree().reserve(1000);
    for (int i = 0; i < call.words * 6 / 5; ++i) {  // Repeats among the added words.
      const Op op = call.inserts && i % 3 == 0 ? Op::Insert : Op::Add;
      ASSERT_EQ(checked.apply(op, word(i % call.words)), "");
    }
    int failures = 0;
    for (long failAt = 0;; ++failAt) {
      SCOPED_TRACE("allocation " + std::to_string(failAt) + " fails");
      allocationsBeforeFailure = failAt;
      int result = 0;
      try {
        if (call.op == Op::Listing) {
          checked.tree().print(nowhere);
          result = 0;
        } else {
          result = checked.call(call.op, call.word);
        }
      } catch (const std::bad_alloc&) {
        allocationsBeforeFailure = -1;
        ++failures;
        ASSERT_EQ(wordsHeld(checked.tree()), checked.model());
        continue;
      }
      // The call went through: past its last allocation, or one failed and it coped.
      ASSERT_GE(allocationsBeforeFailure, 0) << "a failure was swallowed";
      allocationsBeforeFailure = -1;
      ASSERT_EQ(checked.record(call.op, call.word, result), "");
      break;
    }
    EXPECT_GT(failures, call.words);  // Each word's node allocates its word.
    ASSERT_EQ(checked.checkAll(), "");
  }
  std::fclose(nowhere);
}

// The first suggestion copies the list's words and builds its index; each allocation of
// that failing in turn, std::bad_alloc reaches the caller, and the next suggestion is the
// one a suggester that never ran out gives, in the memory that one takes: nothing of the
// failed build is kept.
TEST(AllocationFailureTest, FailedSuggestionBuildKeepsNothingOfIt) {
  WordTree tree;
  for (int i = 0; i < 300; ++i) tree.insert(word(i));
  for (const char* listed : {"hello", "help", "halo", "hell", "yellow"}) tree.insert(listed);
  Suggester neverFailed(tree);
  const std::vector<std::string> want = neverFailed.suggest("helo");
  ASSERT_FALSE(want.empty());
  const std::size_t memory = neverFailed.memoryBytes();
  int failures = 0;
  for (long failAt = 0;; ++failAt) {
    SCOPED_TRACE("allocation " + std::to_string(failAt) + " fails");
    Suggester suggester(tree);
    allocationsBeforeFailure = failAt;
    bool failed = false;
    try {
      suggester.suggest("helo");
    } catch (const std::bad_alloc&) {
      failed = true;
    }
    // A failure may be coped with (a vector that cannot shrink to fit stays as it is): the
    // loop ends when the call needed fewer allocations than it was allowed.
    const bool pastTheLast = allocationsBeforeFailure >= 0;
    allocationsBeforeFailure = -1;
    if (failed) {
      ++failures;
      ASSERT_EQ(suggester.suggest("helo"), want);
      ASSERT_EQ(suggester.memoryBytes(), memory);
    }
    if (pastTheLast) break;
  }
  EXPECT_GT(failures, 10);
}

}  // namespace
