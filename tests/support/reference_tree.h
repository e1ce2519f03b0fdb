// The word tree's algorithms in their plainest form: every operation walks the links
// from the root. Tests and fuzzers compare the real tree's links against this one.
#ifndef SPELLCHECK_TESTS_REFERENCE_TREE_H_
#define SPELLCHECK_TESTS_REFERENCE_TREE_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tree_node.h"

namespace spellcheck {

class ReferenceTree {
 public:
  ReferenceTree() = default;
  ReferenceTree(const ReferenceTree&) = delete;
  ReferenceTree& operator=(const ReferenceTree&) = delete;
  ~ReferenceTree() {
    std::vector<TreeNode*> pending;
    if (root_ != nullptr) pending.push_back(root_);
    while (!pending.empty()) {
      TreeNode* node = pending.back();
      pending.pop_back();
      if (node->left != nullptr) pending.push_back(node->left);
      if (node->right != nullptr) pending.push_back(node->right);
      delete node;
    }
  }

  int insert(std::string_view word) {
    TreeNode** link = &root_;
    while (*link != nullptr) {
      if (word == (*link)->word) return 0;
      link = word < (*link)->word ? &(*link)->left : &(*link)->right;
    }
    *link = new TreeNode(word);
    return 1;
  }

  int search(std::string_view word) const {
    const TreeNode* node = root_;
    while (node != nullptr && node->word != word) {
      node = word < node->word ? node->left : node->right;
    }
    return node != nullptr;
  }

  int remove(std::string_view word) {
    std::string target(word);
    TreeNode** link = &root_;
    for (;;) {
      while (*link != nullptr && (*link)->word != target) {
        link = target < (*link)->word ? &(*link)->left : &(*link)->right;
      }
      TreeNode* node = *link;
      if (node == nullptr) return 0;
      if (node->left == nullptr || node->right == nullptr) {
        *link = node->left == nullptr ? node->right : node->left;
        delete node;
        return 1;
      }
      // Two children: take the in-order predecessor's word, then remove that word from
      // the left subtree.
      const TreeNode* predecessor = node->left;
      while (predecessor->right != nullptr) predecessor = predecessor->right;
      node->word = predecessor->word;
      target = node->word;
      link = &node->left;
    }
  }

  const TreeNode* rootNode() const { return root_; }

 private:
  TreeNode* root_ = nullptr;
};

// Describes the first place where two trees' links differ, or returns "" when every
// node holds the same word with the same children.
inline std::string firstShapeDifference(const TreeNode* a, const TreeNode* b) {
  std::vector<std::pair<const TreeNode*, const TreeNode*>> pending = {{a, b}};
  while (!pending.empty()) {
    auto [x, y] = pending.back();
    pending.pop_back();
    if ((x == nullptr) != (y == nullptr)) {
      return std::string("a link is null in one tree only, beside ") +
             (x != nullptr ? x->word : y->word);
    }
    if (x == nullptr) continue;
    if (x->word != y->word) return "node holds '" + x->word + "', expected '" + y->word + "'";
    pending.emplace_back(x->left, y->left);
    pending.emplace_back(x->right, y->right);
  }
  return "";
}

}  // namespace spellcheck

#endif  // SPELLCHECK_TESTS_REFERENCE_TREE_H_
