// The word tree's nodes in word order, in a B+ tree of node pointers: finds a word's
// neighbours in logarithmic time, and in constant time when words arrive in order. It
// holds pointers only, never words, and owns nothing but its own pages.
#ifndef SPELLCHECK_WORDTREE_ORDER_INDEX_H_
#define SPELLCHECK_WORDTREE_ORDER_INDEX_H_

#include <cstddef>
#include <string_view>

#include "wordtree/tree_node.h"

class OrderIndex {
 public:
  // The entries around a word, as found by find().
  struct Neighbours {
    TreeNode* before = nullptr;  // The last node whose word sorts before, or null.
    TreeNode* equal = nullptr;   // The node with an equal word, or null.
    TreeNode* after = nullptr;   // The first node whose word sorts after, or null.
  };

  OrderIndex() = default;
  OrderIndex(const OrderIndex&) = delete;
  OrderIndex& operator=(const OrderIndex&) = delete;
  ~OrderIndex();

  // Finds the entries around `word`, and remembers where a node for it belongs.
  Neighbours find(std::string_view word);

  // Adds `node` where the last find() placed its word. Throws std::bad_alloc when memory
  // runs out, leaving the index as it was.
  // REQUIRES: the last call on the index was find() for node->word, which found no equal.
  void addAtFound(TreeNode* node);

  // Removes the entry of the node whose word equals `word`. REQUIRES: it is present.
  void erase(std::string_view word);

  std::size_t size() const { return size_; }

  // Calls `visit` with every node, in word order.
  template <typename Visit>
  void forEach(Visit visit) const {
    for (const Leaf* leaf = firstLeaf(); leaf != nullptr; leaf = leaf->next) {
      for (int i = 0; i < leaf->count; ++i) visit(leaf->keys[i]);
    }
  }

 private:
  static constexpr int Capacity = 64;  // Entries in a leaf, children of an inner page.

  struct Inner;
  struct Page {
    Inner* parent = nullptr;
    int count = 0;
  };
  struct Leaf : Page {
    Leaf* previous = nullptr;  // The leaves form a list in word order.
    Leaf* next = nullptr;
    TreeNode* keys[Capacity];  // [0, count), in word order.
  };
  struct Inner : Page {
    Page* children[Capacity];  // [0, count); leaves when `height_` says so.
    // The smallest node under each child. A word goes to the last child whose smallest
    // node does not sort after it, or to the first child.
    TreeNode* lows[Capacity];
  };

  // The leaf where `word` belongs.
  Leaf* leafFor(std::string_view word) const;
  const Leaf* firstLeaf() const;
  // Put `node` at `at` in a leaf, and `page` with its smallest node `low` at child `at`
  // of `parent`. REQUIRES: the page has room.
  static void insertKey(Leaf* leaf, int at, TreeNode* node);
  static void insertChild(Inner* parent, int at, Page* page, TreeNode* low);
  // After the smallest node under `page` became `low`: records it in the pages above.
  void smallestChanged(Page* page, TreeNode* low);
  // Removes the empty `page` from the pages above it, and frees it.
  void removePage(Page* page);
  static int childIndex(const Inner* parent, const Page* child);

  Page* root_ = nullptr;  // Null when empty.
  int height_ = 0;        // Levels of inner pages above the leaves.
  std::size_t size_ = 0;
  Leaf* foundLeaf_ = nullptr;  // Where the last find() placed its word.
  int foundAt_ = 0;
  Leaf* lastLeaf_ = nullptr;  // The leaf of the last addition: sorted input stays there.
  int lastAt_ = 0;            // Where in `lastLeaf_` that addition went.
};

#endif  // SPELLCHECK_WORDTREE_ORDER_INDEX_H_
