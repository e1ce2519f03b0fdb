#include "word_tree.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "checked_tree.h"
#include "reference_tree.h"
#include "tree_listing.h"
#include "word_names.h"

namespace spellcheck {

namespace {

TEST(WordTreeTest, EmptyTreeFindsNothingAndListsNoWords) {
  WordTree tree;
  EXPECT_EQ(tree.search("cat"), 0);
  EXPECT_EQ(tree.search(""), 0);
  EXPECT_EQ(tree.remove("cat"), 0);
  EXPECT_EQ(listing(tree), "< -NO MISPELLED WORDS- >\n");
  EXPECT_EQ(tree.rootNode(), nullptr);
}

TEST(WordTreeTest, InsertTwiceAddsOnce) {
  WordTree tree;
  EXPECT_EQ(tree.insert("cat"), 1);
  EXPECT_EQ(tree.insert("cat"), 0);
  EXPECT_EQ(tree.search("cat"), 1);
  EXPECT_EQ(listing(tree), "< cat  >\n");
}

TEST(WordTreeTest, ListsWordsInUnsignedByteOrderShorterFirst) {
  WordTree tree;
  for (const char* word : {"apple", "\xC3\xA9t\xC3\xA9", "cart", "Zebra", "car", "Apple", "zoo"}) {
    tree.insert(word);
  }
  // Capitals before small letters, a prefix before its longer word, bytes from 0x80 last.
  EXPECT_EQ(listing(tree), "< Apple Zebra apple car cart zoo \xC3\xA9t\xC3\xA9  >\n");
  EXPECT_EQ(tree.search("Apple"), 1);
  EXPECT_EQ(tree.search("APPLE"), 0);
}

TEST(WordTreeTest, EmptyWordIsAnOrdinaryWordThatSortsFirst) {
  WordTree tree;
  EXPECT_EQ(tree.insert(""), 1);
  EXPECT_EQ(listing(tree), "<   >\n");  // The empty word and its space.
  EXPECT_EQ(tree.insert("a"), 1);
  EXPECT_EQ(listing(tree), "<  a  >\n");
  EXPECT_EQ(tree.search(""), 1);
  EXPECT_EQ(tree.remove(""), 1);
  EXPECT_EQ(tree.search(""), 0);
  EXPECT_EQ(listing(tree), "< a  >\n");
}

TEST(WordTreeTest, WordsWithZeroBytesAreDistinct) {
  WordTree tree;
  EXPECT_EQ(tree.insert(std::string_view("a\0b", 3)), 1);
  EXPECT_EQ(tree.insert("a"), 1);
  EXPECT_EQ(tree.search(std::string_view("a\0c", 3)), 0);
  EXPECT_EQ(tree.search(std::string_view("a\0b", 3)), 1);
}

TEST(WordTreeTest, RemoveNodeWithTwoChildrenKeepsPredecessor) {
  WordTree tree;
  for (const char* word : {"m", "c", "x", "a", "e"}) tree.insert(word);
  ASSERT_EQ(tree.remove("m"), 1);
  // The top node now holds the in-order predecessor "e", and the node that held it is gone.
  const TreeNode* top = tree.rootNode();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->word, "e");
  ASSERT_NE(top->left, nullptr);
  EXPECT_EQ(top->left->word, "c");
  EXPECT_EQ(top->left->right, nullptr);
  ASSERT_NE(top->left->left, nullptr);
  EXPECT_EQ(top->left->left->word, "a");
  ASSERT_NE(top->right, nullptr);
  EXPECT_EQ(top->right->word, "x");
  EXPECT_EQ(listing(tree), "< a c e x  >\n");
  EXPECT_EQ(tree.search("m"), 0);
  EXPECT_EQ(tree.search("e"), 1);
}

TEST(WordTreeTest, RemoveAbsentOrRemovedWordChangesNothing) {
  WordTree tree;
  for (const char* word : {"b", "a", "c"}) tree.insert(word);
  EXPECT_EQ(tree.remove("d"), 0);
  EXPECT_EQ(tree.remove("b"), 1);
  EXPECT_EQ(tree.remove("b"), 0);
  EXPECT_EQ(listing(tree), "< a c  >\n");
  EXPECT_EQ(tree.remove("a"), 1);
  EXPECT_EQ(tree.remove("c"), 1);
  EXPECT_EQ(tree.rootNode(), nullptr);
  EXPECT_EQ(listing(tree), "< -NO MISPELLED WORDS- >\n");
}

using Op = CheckedTree::Op;
using Step = CheckedTree::Step;

// Random operations on short words, so repeats and absent words are common; the results
// and the listing must match std::set, and the links the plain algorithms, at every step.
TEST(WordTreeTest, MatchesSetAndPlainTreeOverRandomOperations) {
  enum Order { Shuffled, Sorted, Reversed };
  for (const Order order : {Shuffled, Sorted, Reversed}) {
    SCOPED_TRACE(order);
    std::mt19937 random(1234 + order);
    std::vector<std::string> pool;
    for (int i = 0; i < 300; ++i) {
      std::string word;
      for (int n = static_cast<int>(random() % 4); n > 0; --n) word += "abcAB\x80"[random() % 6];
      pool.push_back(word);
    }
    if (order == Sorted) std::sort(pool.begin(), pool.end());
    if (order == Reversed) std::sort(pool.rbegin(), pool.rend());
    std::vector<Step> steps;
    for (int step = 0; step < 4000; ++step) {
      const std::string& word =
          order == Shuffled ? pool[random() % pool.size()] : pool[(step / 2) % pool.size()];
      const Op ops[] = {Op::Insert, Op::Remove, Op::Search};
      steps.push_back({ops[random() % 3], word});
      steps.push_back({Op::Links, ""});
      if (step % 50 == 0) steps.push_back({Op::Listing, ""});
    }
    CheckedTree checked;
    ASSERT_EQ(checked.run(steps), "");
    ASSERT_EQ(checked.checkAll(), "");
  }
}

// Longer words in bulk: every removal case happens many times over a larger tree.
TEST(WordTreeTest, KeepsPlainShapeThroughBulkInsertsAndRemovals) {
  std::mt19937 random(99);
  std::vector<std::string> words;
  for (int i = 0; i < 5000; ++i) words.push_back(numbered(static_cast<int>(random() % 20000)));
  std::vector<Step> steps;
  for (const std::string& word : words) steps.push_back({Op::Insert, word});
  steps.push_back({Op::Links, ""});
  std::shuffle(words.begin(), words.end(), random);
  for (std::size_t i = 0; i < words.size(); i += 2) steps.push_back({Op::Remove, words[i]});
  CheckedTree checked;
  ASSERT_EQ(checked.run(steps), "");
  ASSERT_EQ(checked.checkAll(), "");
}

// Scripted trees that reach the deep paths: chains longer than the walk from the root,
// with side branches, and removals of nodes with one and with two children. Run with the
// real tuning and with small ones, so that few words go past the walk's depth and split
// the index's pages; the links must be those of the plain tree after every step.
TEST(WordTreeTest, DeepTreesKeepThePlainShape) {
  auto chain = [](int from, int to, int by = 1) {
    std::vector<Step> steps;
    for (int i = from; by > 0 ? i <= to : i >= to; i += by)
      steps.push_back({Op::Insert, numbered(i)});
    return steps;
  };
  auto then = [](std::vector<Step> steps, const std::vector<std::pair<char, int>>& more) {
    for (const auto& [op, i] : more) {
      steps.push_back({op == 'i' ? Op::Insert : op == 'r' ? Op::Remove : Op::Search, numbered(i)});
    }
    return steps;
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      // Past 64 levels the node to remove is found through its neighbours; w100 is the
      // right child of w064 and w090 the left child of w100, each missing a child.
      {"a deep left child whose successor is its parent",
       then(chain(0, 64), {{'i', 100}, {'i', 90}, {'r', 90}, {'s', 100}, {'r', 100}, {'s', 64}})},
      {"a deep right child whose predecessor is its parent",
       then(chain(200, 100, -1), {{'i', 10}, {'i', 20}, {'r', 20}, {'s', 10}, {'r', 10}})},
      {"side branches off an ascending chain, then removals with one and two children",
       then(chain(0, 300, 3), {{'i', 250},
                               {'i', 251},
                               {'i', 280},
                               {'i', 200},
                               {'i', 199},
                               {'i', 203},
                               {'r', 252},
                               {'r', 249},
                               {'r', 198},
                               {'r', 201},
                               {'r', 250},
                               {'r', 282},
                               {'r', 300},
                               {'r', 0},
                               {'i', 1},
                               {'r', 3}})},
      {"side branches off a descending chain", then(chain(300, 0, -3), {{'i', 100},
                                                                        {'i', 101},
                                                                        {'i', 50},
                                                                        {'r', 102},
                                                                        {'r', 99},
                                                                        {'r', 51},
                                                                        {'r', 100},
                                                                        {'r', 300},
                                                                        {'r', 0}})},
      {"a zigzag: every node missing a child on alternate sides",
       [] {
         std::vector<Step> steps;
         for (int low = 0, high = 400; low < high; ++low, --high) {
           steps.push_back({Op::Insert, numbered(low)});
           steps.push_back({Op::Insert, numbered(high)});
         }
         for (int i = 150; i < 250; i += 7) steps.push_back({Op::Remove, numbered(i)});
         for (int i = 0; i < 400; i += 11) steps.push_back({Op::Remove, numbered(i)});
         return steps;
       }()},
  };
  const WordTreeTuning tunings[] = {{64, 64}, {0, 4}, {1, 4}, {4, 5}};
  for (const auto& c : cases) {
    // After every step: the word searched, and the links compared.
    std::vector<Step> checkedSteps;
    for (const Step& step : c.steps) {
      checkedSteps.push_back(step);
      checkedSteps.push_back({Op::Search, step.word});
      checkedSteps.push_back({Op::Links, ""});
    }
    for (const WordTreeTuning& tuning : tunings) {
      SCOPED_TRACE(std::string(c.name) + ", depth " + std::to_string(tuning.deepPathDepth) +
                   ", pages of " + std::to_string(tuning.indexPageCapacity));
      CheckedTree checked(tuning);
      ASSERT_EQ(checked.run(checkedSteps), "");
      ASSERT_EQ(checked.checkAll(), "");
    }
  }
}

// Random operations with small tunings: deep paths and page splits and merges all the time.
TEST(WordTreeTest, SmallTuningsMatchThePlainTreeOverRandomOperations) {
  for (const WordTreeTuning tuning : {WordTreeTuning{0, 4}, WordTreeTuning{2, 5}}) {
    SCOPED_TRACE(tuning.deepPathDepth);
    std::mt19937 random(7 + tuning.deepPathDepth);
    std::vector<Step> steps;
    for (int step = 0; step < 20000; ++step) {
      // Mostly ascending words, so that chains form, with random ones among them.
      const std::string word =
          numbered(random() % 4 != 0 ? step / 3 % 700 : static_cast<int>(random() % 700));
      const Op ops[] = {Op::Insert, Op::Insert, Op::Insert, Op::Remove, Op::Search};
      steps.push_back({ops[random() % 5], word});
      steps.push_back({Op::Links, ""});
    }
    CheckedTree checked(tuning);
    ASSERT_EQ(checked.run(steps), "");
    ASSERT_EQ(checked.checkAll(), "");
  }
}

// Words added while the tree has no links wait, and a repeat among them is told a few
// words later; whatever the mix of add, insert and search, and whenever the links are
// first looked at, they must be those of the plain tree given the same words in the same
// order. With a small byte limit the tree links the words part way and goes on linked;
// with few bits for a word's place at first, the table's slots make room for more; with
// few bits for the hash, the tree links the words when the table cannot grow.
TEST(WordTreeTest, WaitingWordsGetThePlainLinksWhenFirstNeeded) {
  const struct {
    const char* name;
    int words;
    int distinct;  // Words repeat with this period, so most are repeats when it is small.
    bool sorted;
  } cases[] = {
      {"few words, many repeats", 200, 7, false},
      {"many words, many repeats", 20000, 3000, false},
      {"over many blocks, no repeats", 30000, 1 << 30, false},
      {"sorted, with runs of one word", 20000, 2000, true},
  };
  for (const auto& c : cases) {
    for (int mix = 0; mix < 12; ++mix) {  // add only; add and insert; add and search.
      SCOPED_TRACE(std::string(c.name) + ", mix " + std::to_string(mix));
      std::mt19937 random(5 + mix);
      WordTreeTuning tuning;
      if (mix / 3 == 1) tuning.maxWaitingBytes = 5000;  // Linked after some hundreds of words.
      if (mix / 3 == 2) tuning.placeBits = 17;          // Room for one block's places at first.
      // Eight bits left for the hash: the table cannot pass 256 slots, and the words are
      // linked when it would have to.
      if (mix / 3 == 3) tuning.placeBits = 56;
      std::vector<Step> steps;
      for (int i = 0; i < c.words; ++i) {
        const int n = c.sorted ? i / 10 : static_cast<int>(random() % 100000000) % c.distinct;
        steps.push_back({mix % 3 == 1 && i % 3 == 0 ? Op::Insert : Op::Add, numbered(n)});
        if (mix % 3 == 2 && i % 5 == 0) {
          steps.push_back(
              {Op::Search, numbered(static_cast<int>(random() % 100000000) % c.distinct)});
        }
      }
      CheckedTree checked(tuning);
      ASSERT_EQ(checked.run(steps), "");
      ASSERT_EQ(checked.checkAll(), "");
      // Linked now: later words are linked at once.
      steps.clear();
      for (int i = 0; i < 100; ++i) steps.push_back({Op::Add, numbered(i * 7, "z")});
      steps.push_back({Op::Links, ""});
      ASSERT_EQ(checked.run(steps), "");
    }
  }
}

// The waiting words lie in blocks of 64 KiB, each word as a length byte and its bytes: a
// word that fills a block to its last byte stays in it, one that would pass it starts the
// next block, and a place at the very end of a block still fits the slot once its bits
// grow (17 bits at first: room for one block's places). The empty word is a word too.
// The same at the first blocks, each an allocation of its own, and past the first 2 MiB,
// where a block's last byte is followed at once by the next block's first.
TEST(WordTreeTest, WordsAtTheEndsOfTheWaitingBlocksAreKept) {
  constexpr int BlockSize = 1 << 16;
  // Words that take exactly `bytes` of the blocks, length bytes included, each distinct
  // and of 15 to 255 bytes.
  int number = 0;
  const auto filling = [&number](int bytes, std::vector<CheckedTree::Step>& steps, bool add) {
    while (bytes > 0) {
      int taken = std::min(bytes, 256);
      if (bytes - taken > 0 && bytes - taken < 16) taken = bytes - 16;
      std::string word = numbered(number++, "edge");
      word.resize(static_cast<std::size_t>(taken - 1), 'x');
      steps.push_back({add ? CheckedTree::Op::Add : CheckedTree::Op::Insert, word});
      bytes -= taken;
    }
  };
  for (const int fullBlocks : {0, 33}) {  // Blocks 32 to 63 come in one allocation.
    for (const bool add : {false, true}) {
      SCOPED_TRACE(std::string(add ? "add" : "insert") + " after " + std::to_string(fullBlocks) +
                   " full blocks");
      std::vector<CheckedTree::Step> steps;
      filling(fullBlocks * BlockSize, steps, add);
      filling(BlockSize - 3, steps, add);                // A block one word short of its end...
      steps.push_back({CheckedTree::Op::Insert, "ab"});  // ... which fills it exactly.
      filling(BlockSize - 1, steps, add);                // The next but for one byte...
      steps.push_back({CheckedTree::Op::Insert, ""});    // ... which the empty word takes.
      filling(BlockSize - 2, steps, add);                // The next but for two bytes...
      steps.push_back({CheckedTree::Op::Insert, "cd"});  // ... too few for a word of two.
      filling(1000, steps, add);
      for (const char* word : {"", "ab", "cd"}) {
        steps.push_back({CheckedTree::Op::Search, word});
      }
      WordTreeTuning tuning;
      tuning.placeBits = 17;
      CheckedTree checked(tuning);
      ASSERT_EQ(checked.run(steps), "");
      ASSERT_EQ(checked.checkAll(), "");
    }
  }
}

// Past its first 2 MiB of words, a table takes its blocks 32 at a time, from one
// allocation; the words on either side of every edge, block or allocation, are kept and
// found, and freeing the tree frees each allocation once (the sanitizers' builds check).
TEST(WordTreeTest, WordsPastTheFirstAllocationsOfBlocksAreKept) {
  std::vector<CheckedTree::Step> steps;
  const std::string filler(200, 'f');
  for (int i = 0; i < 22000; ++i) {  // About 4.5 MB: two allocations of 32 blocks.
    steps.push_back({CheckedTree::Op::Add, numbered(i) + filler});
  }
  for (int i = 0; i < 22000; i += 7) {
    steps.push_back({CheckedTree::Op::Search, numbered(i) + filler});
    steps.push_back({CheckedTree::Op::Search, numbered(i) + "g"});
  }
  CheckedTree checked;
  ASSERT_EQ(checked.run(steps), "");
  ASSERT_EQ(checked.checkAll(), "");
}

// Words longer than the waiting words take (255 bytes), and words past the byte limit,
// make the tree link what waits and go on linked; a size hint changes nothing but memory.
TEST(WordTreeTest, WordsTheWaitingTableCannotHoldAreLinkedInTheirTurn) {
  const struct {
    const char* name;
    std::size_t maxWaitingBytes;
    std::size_t reserved;
  } tunings[] = {
      {"no byte limit", std::numeric_limits<std::size_t>::max(), 0},
      {"a byte limit of 40", 40, 0},
      {"a hint of a million words", std::numeric_limits<std::size_t>::max(), 1000000},
  };
  const std::size_t lengths[] = {0, 1, 7, 8, 9, 254, 255, 256, 1000};
  for (const auto& t : tunings) {
    for (const Op op : {Op::Add, Op::Insert}) {
      SCOPED_TRACE(std::string(t.name) + (op == Op::Add ? ", add" : ", insert"));
      std::vector<Step> steps;
      for (int round = 0; round < 3; ++round) {  // Every word comes three times.
        for (std::size_t i = 0; i < sizeof lengths / sizeof lengths[0]; ++i) {
          // Long words that differ in their last byte only, between short words.
          for (const std::string& word :
               {numbered(static_cast<int>(i)), std::string(lengths[i], 'm') + char('a' + i % 3)}) {
            steps.push_back({op, word});
            if (op == Op::Insert) steps.push_back({Op::Search, word + "x"});
          }
        }
      }
      WordTreeTuning tuning;
      tuning.maxWaitingBytes = t.maxWaitingBytes;
      CheckedTree checked(tuning);
      checked.tree().reserve(t.reserved);
      ASSERT_EQ(checked.run(steps), "");
      ASSERT_EQ(checked.checkAll(), "");
    }
  }
}

// The correction session reads a settled tree on two threads at once: one lists its
// words for the suggestions while the other looks words up. Settled, the words given
// again come once, and lookups change nothing the listing walks.
TEST(WordTreeTest, SettledTreeListsEachWordOnceWhileAnotherThreadSearches) {
  const struct {
    const char* name;
    std::uint64_t hashMask;  // 0: every word in one slot, so the table gives up and links.
  } tunings[] = {{"waiting", ~std::uint64_t{0}}, {"linked by settling", 0}};
  for (const auto& t : tunings) {
    SCOPED_TRACE(t.name);
    WordTreeTuning tuning;
    tuning.hashMask = t.hashMask;
    WordTree tree(tuning);
    std::set<std::string> expected;
    for (int i = 0; i < 300; ++i) {
      const std::string word = numbered(i % 200);  // The last hundred repeat earlier ones.
      tree.add(word);
      expected.insert(word);
    }
    tree.settle();
    std::multiset<std::string> listed;
    std::thread lister([&] {
      tree.forEachWord([&](std::string_view word) { listed.emplace(word); });
    });
    int found = 0;
    for (int i = 0; i < 400; ++i) found += tree.search(numbered(i));
    lister.join();
    EXPECT_EQ(found, 200);
    EXPECT_EQ(listed, std::multiset<std::string>(expected.begin(), expected.end()));
  }
}

// A sorted word list makes a chain as long as the list; nothing may recurse along it.
TEST(WordTreeTest, MillionDeepChainsWorkAndAreFreed) {
  constexpr int Words = 1000000;
  for (const bool ascending : {true, false}) {
    SCOPED_TRACE(ascending ? "ascending" : "descending");
    WordTree tree;
    for (int i = 0; i < Words; ++i) {
      ASSERT_EQ(tree.insert(numbered(ascending ? i : Words - 1 - i)), 1);
    }
    // The links form a chain: every node has only the child the order dictates.
    const TreeNode* node = tree.rootNode();
    int depth = 0;
    for (; node != nullptr; ++depth) {
      ASSERT_EQ(ascending ? node->left : node->right, nullptr);
      node = ascending ? node->right : node->left;
    }
    EXPECT_EQ(depth, Words);
    EXPECT_EQ(tree.search(numbered(Words - 1)), 1);
    EXPECT_EQ(tree.search(numbered(Words)), 0);
    EXPECT_EQ(tree.remove(numbered(Words / 2)), 1);
    EXPECT_EQ(tree.remove(numbered(ascending ? Words - 1 : 0)), 1);
    // The links, not only the listing: the chain holds every other word, in order.
    int linked = 0;
    std::string previous;
    for (node = tree.rootNode(); node != nullptr; ++linked) {
      ASSERT_EQ(ascending ? node->left : node->right, nullptr) << node->word;
      ASSERT_TRUE(linked == 0 || (ascending ? previous < node->word : node->word < previous));
      ASSERT_NE(node->word, numbered(Words / 2));
      previous = node->word;
      node = ascending ? node->right : node->left;
    }
    EXPECT_EQ(linked, Words - 2);
    const std::string text = listing(tree);
    const int first = ascending ? 0 : 1;  // The descending run removed the first word.
    EXPECT_EQ(text.substr(0, 20), "< " + numbered(first) + " " + numbered(first + 1) + " ");
    EXPECT_EQ(text.size(), 2 + (Words - 2) * 9 + 3u);
  }  // Each tree is destroyed here.
}

}  // namespace

}  // namespace spellcheck
