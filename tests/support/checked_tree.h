// Drives a word tree and, beside it, std::set and the plain tree: every result is checked
// against the set, and the links against the plain tree given the same words in the same
// order. Tests and fuzz targets describe what they do as a table of operations.
#ifndef SPELLCHECK_TESTS_SUPPORT_CHECKED_TREE_H_
#define SPELLCHECK_TESTS_SUPPORT_CHECKED_TREE_H_

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "reference_tree.h"
#include "tree_listing.h"
#include "word_tree.h"

namespace spellcheck {

class CheckedTree {
 public:
  enum class Op {
    Insert,  // insert(), its result checked.
    Add,     // add(), which gives no result.
    Search,  // search(), its result checked.
    Remove,  // remove(), its result checked.
    Links,   // The links, compared with the plain tree's (this links the tree).
    Listing  // The listing, compared with the set's.
  };

  struct Step {
    Op op;
    std::string word;
  };

  explicit CheckedTree(const WordTreeTuning& tuning = WordTreeTuning()) : tree_(tuning) {}

  // Applies the steps in turn: "" when the tree agrees with the models after every one,
  // or the first step where it does not and what differs.
  std::string run(const std::vector<Step>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const std::string difference = apply(steps[i].op, steps[i].word);
      if (!difference.empty()) return "step " + std::to_string(i) + ": " + difference;
    }
    return "";
  }

  // Applies `op` to `word` (ignored by Links and Listing) in the tree and the models.
  // Returns "" when the tree agrees with them, or what differs.
  std::string apply(Op op, std::string_view word = "") {
    const int result = call(op, word);
    return record(op, word, result);
  }

  // Applies `op` to the tree alone, and allocates nothing else: gives insert's, search's
  // or remove's result, 0 for the others. Links: links the tree.
  int call(Op op, std::string_view word = "") {
    switch (op) {
      case Op::Insert:
        return tree_.insert(word);
      case Op::Add:
        tree_.add(word);
        return 0;
      case Op::Search:
        return tree_.search(word);
      case Op::Remove:
        return tree_.remove(word);
      case Op::Links:
        tree_.rootNode();
        return 0;
      case Op::Listing:
        return 0;
    }
    return 0;
  }

  // Applies `op` to the models, after call() gave `result`: "" when the tree agrees with
  // them, or what differs.
  std::string record(Op op, std::string_view word, int result) {
    const std::string text(word);
    int want = result;
    switch (op) {
      case Op::Insert:
      case Op::Add:
        want = static_cast<int>(model_.insert(text).second);
        plain_.insert(word);
        if (op == Op::Add) want = result;
        break;
      case Op::Search:
        want = static_cast<int>(model_.count(text));
        break;
      case Op::Remove:
        want = static_cast<int>(model_.erase(text));
        plain_.remove(word);
        break;
      case Op::Links: {
        const std::string difference = firstShapeDifference(tree_.rootNode(), plain_.rootNode());
        return difference.empty() ? "" : "links: " + difference;
      }
      case Op::Listing:
        return listing(tree_) == listingOf(model_) ? "" : "listing differs";
    }
    return result == want ? "" : "'" + text + "' gave " + std::to_string(result);
  }

  // Every word the set holds is found, and the links and the listing agree: "" or what
  // differs. Links the tree.
  std::string checkAll() {
    for (const std::string& word : model_) {
      if (tree_.search(word) != 1) return "'" + word + "' not found";
    }
    std::string difference = apply(Op::Links);
    return difference.empty() ? apply(Op::Listing) : difference;
  }

  WordTree& tree() { return tree_; }
  const std::set<std::string>& model() const { return model_; }
  const ReferenceTree& plain() const { return plain_; }

 private:
  WordTree tree_;
  ReferenceTree plain_;
  std::set<std::string> model_;
};

}  // namespace spellcheck

#endif  // SPELLCHECK_TESTS_SUPPORT_CHECKED_TREE_H_
