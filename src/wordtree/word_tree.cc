#include "wordtree/word_tree.h"

#include <iterator>
#include <memory>

WordTree::~WordTree() {
  for (TreeNode* node : order_) delete node;
}

int WordTree::insert(std::string_view word) {
  if (lookup_.find(word) != nullptr) return 0;

  // Everything that can throw comes before the first link changes.
  auto node = std::make_unique<TreeNode>(word);
  lookup_.reserveOneMore();
  const auto next = order_.lower_bound(word);
  const auto placed = order_.insert(next, node.get());
  lookup_.add(node.get());
  TreeNode* leaf = node.release();

  if (root == nullptr) {
    root = leaf;
    return 1;
  }
  // A plain descent from the root would end at one of the new word's two neighbours in
  // word order: the predecessor when its right side is free (it is then the deepest of the
  // two), otherwise the successor, whose left side is then free.
  TreeNode* predecessor = placed == order_.begin() ? nullptr : *std::prev(placed);
  if (predecessor != nullptr && predecessor->right == nullptr) {
    predecessor->right = leaf;
  } else {
    (*std::next(placed))->left = leaf;
  }
  return 1;
}

int WordTree::search(std::string_view word) const { return lookup_.find(word) != nullptr; }

int WordTree::remove(std::string_view word) {
  if (lookup_.find(word) == nullptr) return 0;

  // Walk the links from the root to the one pointing at the word's node.
  TreeNode** link = &root;
  while ((*link)->word != word) {
    link = word < (*link)->word ? &(*link)->left : &(*link)->right;
  }
  TreeNode* node = *link;

  if (node->left == nullptr || node->right == nullptr) {
    *link = node->left == nullptr ? node->right : node->left;
    order_.erase(node);
    lookup_.erase(node->word);
    delete node;
    return 1;
  }

  // Two children: the node takes its in-order predecessor's word, and the predecessor,
  // which has no right child, is unlinked in its place.
  TreeNode** predecessorLink = &node->left;
  while ((*predecessorLink)->right != nullptr) predecessorLink = &(*predecessorLink)->right;
  TreeNode* predecessor = *predecessorLink;

  order_.erase(std::prev(order_.find(node)));  // The predecessor's entry, found before the
                                               // words change.
  lookup_.erase(node->word);
  lookup_.erase(predecessor->word);
  node->word = std::move(predecessor->word);
  lookup_.reserveOneMore();  // Cannot allocate: two entries were just erased.
  lookup_.add(node);

  *predecessorLink = predecessor->left;
  delete predecessor;
  return 1;
}

void WordTree::print(std::FILE* out) const {
  std::fputs("< ", out);
  if (order_.empty()) std::fputs("-NO MISPELLED WORDS-", out);
  // The order index holds exactly the tree's words in order: the same listing as an
  // in-order walk of the links, with no stack to grow on a deep tree.
  for (const TreeNode* node : order_) {
    std::fwrite(node->word.data(), 1, node->word.size(), out);
    std::fputc(' ', out);
  }
  std::fputs(" >\n", out);
}
