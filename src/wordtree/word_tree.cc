#include "wordtree/word_tree.h"

#include <iterator>
#include <new>

namespace {

// An entry of the order index: a balanced-tree node holding one pointer, three links and
// a colour in the usual implementations. A larger entry still works, from operator new.
constexpr std::size_t OrderEntrySize = 5 * sizeof(void*);

}  // namespace

WordTree::WordTree()
    : nodePool_(sizeof(TreeNode)),
      orderPool_(OrderEntrySize),
      order_(ByWord(), PoolAllocator<TreeNode*>(&orderPool_)) {}

WordTree::~WordTree() {
  for (TreeNode* node : order_) node->~TreeNode();
}  // The pools then free the nodes' memory in slabs.

TreeNode* WordTree::makeNode(std::string_view word) {
  void* memory = nodePool_.allocate();
  try {
    return ::new (memory) TreeNode(word);
  } catch (...) {
    nodePool_.release(memory);
    throw;
  }
}

void WordTree::releaseNode(TreeNode* node) {
  node->~TreeNode();
  nodePool_.release(node);
}

WordTree::OrderIndex::iterator WordTree::firstNotBefore(
    std::string_view word) const {
  if (lastInserted_ != order_.end() && (*lastInserted_)->word < word) {
    const auto next = std::next(lastInserted_);
    if (next == order_.end() || word <= (*next)->word) return next;
  }
  return order_.lower_bound(word);
}

const WordLookup& WordTree::lookup() const {
  if (!lookupReady_) {
    lookup_.rebuild(order_.begin(), order_.end(), order_.size());
    lookupReady_ = true;
  }
  return lookup_;
}

int WordTree::insert(std::string_view word) {
  if (lookupReady_ && lookup_.find(word) != nullptr) return 0;
  const auto next = firstNotBefore(word);
  if (next != order_.end() && (*next)->word == word) {
    // Where the words come from a document, most are repeats: once they are common, the
    // lookup table rejects them at once instead of the order index.
    if (++repeats_ > order_.size() / 4) lookup();
    return 0;
  }

  // Everything that can throw comes before the first link changes.
  if (lookupReady_) lookup_.reserveOneMore();
  TreeNode* leaf = makeNode(word);
  OrderIndex::iterator placed;
  try {
    placed = order_.insert(next, leaf);
  } catch (...) {
    releaseNode(leaf);
    throw;
  }
  if (lookupReady_) lookup_.add(leaf);
  lastInserted_ = placed;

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
    (*next)->left = leaf;
  }
  return 1;
}

int WordTree::search(std::string_view word) const { return lookup().find(word) != nullptr; }

int WordTree::remove(std::string_view word) {
  if (lookup().find(word) == nullptr) return 0;

  // Walk the links from the root to the one pointing at the word's node.
  TreeNode** link = &root;
  while ((*link)->word != word) {
    link = word < (*link)->word ? &(*link)->left : &(*link)->right;
  }
  TreeNode* node = *link;

  lastInserted_ = order_.end();  // Its entry, or its predecessor's, is about to go.
  if (node->left == nullptr || node->right == nullptr) {
    *link = node->left == nullptr ? node->right : node->left;
    order_.erase(node);
    lookup_.erase(node->word);
    releaseNode(node);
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
  releaseNode(predecessor);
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
