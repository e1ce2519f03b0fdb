// An ordered set of words kept as an unbalanced binary search tree. The links are exactly
// those of the textbook algorithms (a new word becomes a leaf; removing a node with two
// children moves its in-order predecessor's word up), but two indexes beside the tree let
// insert and search find their way without walking a possibly million-deep chain: an
// ordered index finds a new word's parent in logarithmic time, a hash table answers
// search in a bounded number of steps.
//
// Words are byte strings. They sort by unsigned byte value, a prefix before the longer
// word; two words are equal only when they have the same bytes. No case folding, no locale.
//
// Worst cases, n words in the tree, whatever the words and their order: insert costs
// O(log n) word comparisons and, once the hash table is up, no more than
// WordLookup::ProbeLimit + 1 table slots; search looks at no more than those slots, and
// makes O(log n) word comparisons more only for a word the table had to leave out or
// shares a home slot with one; remove costs a search, a walk down the links of at most the
// tree's deep-path depth, and O(log n) steps below it for a node missing a child. The
// table is built in O(n) by the first search after inserts.
#ifndef SPELLCHECK_WORDTREE_WORD_TREE_H_
#define SPELLCHECK_WORDTREE_WORD_TREE_H_

#include <cstddef>
#include <cstdio>
#include <string_view>

#include "wordtree/chunk_pool.h"
#include "wordtree/order_index.h"
#include "wordtree/tree_node.h"
#include "wordtree/word_lookup.h"

// How the tree finds its way; the defaults suit real word lists, and tests make both
// small so that few words reach the deep paths and the page splits.
struct WordTreeTuning {
  // How deep remove() walks the links before it looks a node up by its neighbours.
  int deepPathDepth = 64;
  // Entries in a page of the order index.
  int indexPageCapacity = OrderIndex::MaxPageCapacity;
};

class WordTree {
 public:
  explicit WordTree(const WordTreeTuning& tuning = WordTreeTuning());
  WordTree(const WordTree&) = delete;
  WordTree& operator=(const WordTree&) = delete;
  // Frees every node, in a loop.
  ~WordTree();

  // Adds a copy of `word` as a new leaf. Returns 1 when added, 0 when an equal word was
  // already present (the tree is unchanged). When memory runs out, std::bad_alloc
  // propagates and the tree is left as it was.
  int insert(std::string_view word);

  // Returns 1 when an equal word is present, 0 otherwise. The tree's words and links do
  // not change, but the first search after inserts may build the hash table, which can
  // throw std::bad_alloc.
  int search(std::string_view word) const;

  // Removes `word`. Returns 1 when it was present, 0 when absent (the tree is unchanged).
  // A node with two children takes its in-order predecessor's word, and the predecessor's
  // node is the one released.
  int remove(std::string_view word);

  // Writes the listing to `out`: "< ", each word in order followed by one space (or
  // "-NO MISPELLED WORDS-" when empty), then " >\n".
  void print(std::FILE* out = stdout) const;

  // The top node, null when the tree is empty; for tests that check the tree's shape.
  const TreeNode* rootNode() const { return root; }

 private:
  // A new node holding `word`, from `nodePool_`; throws std::bad_alloc.
  TreeNode* makeNode(std::string_view word);
  void releaseNode(TreeNode* node);
  // The link that points at the node holding `word`: `root` or a parent's `left` or
  // `right`. REQUIRES: the word is present.
  TreeNode** linkTo(std::string_view word);
  // The node holding `word`, or null: from the hash table, which this builds when it is
  // not ready, and from the order index where the table cannot tell.
  TreeNode* lookUp(std::string_view word) const;
  void buildLookup() const;

  WordTreeTuning tuning_;
  ChunkPool nodePool_;       // Holds the tree's nodes.
  TreeNode* root = nullptr;  // Top of the tree; null when empty.
  // Every node of the tree, in word order: finds a new word's neighbours, and so its parent.
  OrderIndex order_;
  // Every node of the tree by word, when `lookupReady_`, except words it had to leave out
  // (which it can tell). A cache that search builds: a word list is all inserts and then
  // all searches, and one build sized for all its words is much cheaper than growing it.
  mutable WordLookup lookup_;
  mutable bool lookupReady_ = false;
  std::size_t repeats_ = 0;  // Inserts of a word already present, while not lookupReady_.
};

#endif  // SPELLCHECK_WORDTREE_WORD_TREE_H_
