#include "order_index.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace spellcheck {

namespace {

// The index holds pointers to nodes it does not own; the test keeps them here.
// Run with full-size pages and with the smallest, which split and empty far more often.
class OrderIndexTest : public ::testing::TestWithParam<int> {
 protected:
  TreeNode* node(const std::string& word) {
    nodes_.emplace_back(word);
    return &nodes_.back();
  }

  // Finds `word` in the index and in the model; the neighbours must agree.
  void expectSameNeighbours(const std::string& word) {
    const OrderIndex::Neighbours found = index_.find(word);
    const auto next = model_.lower_bound(word);
    const auto equal = next != model_.end() && next->first == word ? next : model_.end();
    const auto after = equal != model_.end() ? std::next(equal) : next;
    ASSERT_EQ(found.before, next == model_.begin() ? nullptr : std::prev(next)->second) << word;
    ASSERT_EQ(found.equal, equal == model_.end() ? nullptr : equal->second) << word;
    ASSERT_EQ(found.after, after == model_.end() ? nullptr : after->second) << word;
  }

  void add(const std::string& word) {
    expectSameNeighbours(word);
    if (model_.count(word) != 0) return;
    TreeNode* fresh = node(word);
    index_.addAt(index_.find(word).place, fresh);
    model_[word] = fresh;
  }

  void erase(const std::string& word) {
    if (model_.erase(word) != 0) index_.erase(word);
  }

  void expectSameOrder() {
    std::vector<TreeNode*> listed;
    index_.forEach([&](TreeNode* n) { listed.push_back(n); });
    std::vector<TreeNode*> want;
    for (const auto& entry : model_) want.push_back(entry.second);
    ASSERT_EQ(listed, want);
    ASSERT_EQ(index_.size(), model_.size());
  }

  std::deque<TreeNode> nodes_;
  OrderIndex index_{GetParam()};
  std::map<std::string, TreeNode*> model_;
};

TEST_P(OrderIndexTest, EmptyIndexHasNoNeighbours) {
  expectSameNeighbours("");
  expectSameNeighbours("word");
  expectSameOrder();
}

TEST_P(OrderIndexTest, MatchesAnOrderedMapOverManyPageSplitsAndRemovals) {
  enum Order { Sorted, Reversed, Shuffled };
  for (const Order order : {Sorted, Reversed, Shuffled}) {
    SCOPED_TRACE(order);
    std::mt19937 random(17 + order);
    std::vector<std::string> words;
    for (int i = 0; i < 60000; ++i) words.push_back("w" + std::to_string(100000 + i));
    if (order == Reversed) std::reverse(words.begin(), words.end());
    if (order == Shuffled) std::shuffle(words.begin(), words.end(), random);
    for (const std::string& word : words) add(word);  // Deep enough for three levels of pages.
    expectSameOrder();
    // Remove every word in random order, checking neighbours all the while, then refill.
    std::shuffle(words.begin(), words.end(), random);
    for (std::size_t i = 0; i < words.size(); ++i) {
      erase(words[i]);
      if (i % 97 == 0) expectSameNeighbours(words[random() % words.size()]);
      if (i % 5000 == 0) expectSameOrder();
    }
    expectSameOrder();
    for (int i = 0; i < 20000; ++i) {
      const std::string& word = words[random() % words.size()];
      if (random() % 3 == 0) {
        erase(word);
      } else {
        add(word);
      }
    }
    expectSameOrder();
    for (const std::string& word : words) erase(word);
    expectSameOrder();
  }
}

INSTANTIATE_TEST_SUITE_P(PageCapacities, OrderIndexTest,
                         ::testing::Values(OrderIndex::MaxPageCapacity,
                                           OrderIndex::MinPageCapacity));

}  // namespace

}  // namespace spellcheck
