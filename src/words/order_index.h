// The word tree's nodes in word order, in a B+ tree of node pointers: finds a word's
// neighbours in logarithmic time. It holds pointers only, never words, and owns nothing
// but its own pages.
#ifndef SPELLCHECK_WORDS_ORDER_INDEX_H_
#define SPELLCHECK_WORDS_ORDER_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tree_node.h"

namespace spellcheck {

class OrderIndex {
  struct Leaf;

 public:
  // The most entries a page can hold, and the fewest a page may be set to hold.
  static constexpr int MaxPageCapacity = 64;
  // Four, so that a page split leaves at least two entries on each side.
  static constexpr int MinPageCapacity = 4;

  // Where a word belongs in the index, as found by find(). Valid until the index changes.
  class Place {
   private:
    friend class OrderIndex;
    Leaf* leaf = nullptr;  // Null when the index is empty.
    int at = 0;            // The word's position in `leaf`.
  };

  // The entries around a word, as found by find(), and where the word belongs.
  struct Neighbours {
    TreeNode* before = nullptr;  // The last node whose word sorts before, or null.
    TreeNode* equal = nullptr;   // The node with an equal word, or null.
    TreeNode* after = nullptr;   // The first node whose word sorts after, or null.
    Place place;
  };

  // Pages hold at most `pageCapacity` entries, clamped to [MinPageCapacity,
  // MaxPageCapacity]; tests make it small, to split and merge pages with few words.
  // `steps`, when set, counts the word comparisons of find().
  explicit OrderIndex(int pageCapacity = MaxPageCapacity, std::uint64_t* steps = nullptr);
  OrderIndex(const OrderIndex&) = delete;
  OrderIndex& operator=(const OrderIndex&) = delete;
  ~OrderIndex();

  // Finds the entries around `word`, in O(log n) word comparisons.
  Neighbours find(std::string_view word) const;

  // Adds `node` at `place`. Throws std::bad_alloc when memory runs out, leaving the index
  // as it was.
  // REQUIRES: `place` came from find() for node->word, which found no equal, and the
  // index has not changed since.
  void addAt(const Place& place, TreeNode* node);

  // Fills the empty index with `count` nodes at once, in O(count). Throws std::bad_alloc
  // when memory runs out, leaving the index empty.
  // REQUIRES: the index is empty; `nodes` are in word order, with no two words equal.
  void assign(TreeNode* const* nodes, std::size_t count);

  // Removes the entry of the node whose word equals `word`. REQUIRES: it is present.
  void erase(std::string_view word);

  std::size_t size() const { return size_; }

  // Calls `visit` with every node, in word order.
  template <typename Visit>
  void forEach(Visit visit) const {
    for (const Leaf* leaf = firstLeaf(); leaf != nullptr; leaf = leaf->next) {
      for (int i = 0; i < leaf->count; ++i) visit(leaf->entries[i]);
    }
  }

 private:
  struct Inner;
  struct Page {
    Inner* parent = nullptr;
    int count = 0;  // Entries in use, at the front of the page's array.
  };
  struct Leaf : Page {
    using Entry = TreeNode*;
    Leaf* previous = nullptr;  // The leaves form a list in word order.
    Leaf* next = nullptr;
    Entry entries[MaxPageCapacity];  // In word order.
  };
  // A child page and the smallest node under it. A word goes to the last child whose
  // smallest node does not sort after it, or to the first child: so the first child's
  // smallest is never looked at, and only the others' are kept up to date. (A new word
  // becomes a leaf's first entry only in the first leaf.)
  struct Child {
    Page* page;
    TreeNode* low;
  };
  struct Inner : Page {
    using Entry = Child;
    Entry entries[MaxPageCapacity];  // Leaves when the page is one level up, else Inners.
  };

  // Whether `a` sorts before `b`: one word comparison, counted.
  bool sortsBefore(std::string_view a, std::string_view b) const {
    if (steps_ != nullptr) ++*steps_;
    return a < b;
  }
  // The position of the first of `count` nodes, in word order, that does not sort before
  // `word`.
  int firstNotBefore(TreeNode* const* nodes, int count, std::string_view word) const;
  // The leaf where `word` belongs.
  Leaf* leafFor(std::string_view word) const;
  const Leaf* firstLeaf() const;
  // Puts `entry` at `at` in `page`. REQUIRES: the page has room.
  template <typename PageType>
  static void insertEntry(PageType* page, int at, const typename PageType::Entry& entry);
  // Moves the upper half of the full `page`'s entries to the empty `sibling`.
  template <typename PageType>
  void moveUpperHalf(PageType* page, PageType* sibling) const;
  // After the smallest node under `page` became `low`: records it in the pages above.
  static void smallestChanged(Page* page, TreeNode* low);
  // Removes the empty `page` from the pages above it, and frees it.
  void removePage(Page* page);
  static int childIndex(const Inner* parent, const Page* child);

  int capacity_;          // Entries a page holds before it splits.
  std::uint64_t* steps_;  // Null when comparisons are not counted.
  Page* root_ = nullptr;  // Null when empty.
  // Levels of inner pages above the leaves. A top page with one child goes at once, so
  // the last leaf is the top: an empty index has height 0.
  int height_ = 0;
  std::size_t size_ = 0;
};

}  // namespace spellcheck

#endif  // SPELLCHECK_WORDS_ORDER_INDEX_H_
