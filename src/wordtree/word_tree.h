// An ordered set of words kept as an unbalanced binary search tree. The links are exactly
// those of the textbook algorithms (a new word becomes a leaf; removing a node with two
// children moves its in-order predecessor's word up), but two indexes beside the tree let
// every operation find its way without walking a possibly million-deep chain.
//
// Words are byte strings. They sort by unsigned byte value, a prefix before the longer
// word; two words are equal only when they have the same bytes. No case folding, no locale.
#ifndef SPELLCHECK_WORDTREE_WORD_TREE_H_
#define SPELLCHECK_WORDTREE_WORD_TREE_H_

#include <cstdio>
#include <set>
#include <string_view>

#include "wordtree/tree_node.h"
#include "wordtree/word_lookup.h"

class WordTree {
 public:
  WordTree() = default;
  WordTree(const WordTree&) = delete;
  WordTree& operator=(const WordTree&) = delete;
  // Frees every node, in a loop.
  ~WordTree();

  // Adds a copy of `word` as a new leaf. Returns 1 when added, 0 when an equal word was
  // already present (the tree is unchanged). When memory runs out, std::bad_alloc
  // propagates and the tree is left as it was.
  int insert(std::string_view word);

  // Returns 1 when an equal word is present, 0 otherwise.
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
  // Orders nodes, and looks them up, by their words.
  struct ByWord {
    using is_transparent = void;
    bool operator()(const TreeNode* a, const TreeNode* b) const { return a->word < b->word; }
    bool operator()(const TreeNode* a, std::string_view b) const { return a->word < b; }
    bool operator()(std::string_view a, const TreeNode* b) const { return a < b->word; }
  };

  TreeNode* root = nullptr;  // Top of the tree; null when empty.
  // Every node of the tree, in word order: finds a new word's neighbours, and so its parent.
  std::set<TreeNode*, ByWord> order_;
  // Every node of the tree by word: answers search() and rejects repeats at once.
  WordLookup lookup_;
};

#endif  // SPELLCHECK_WORDTREE_WORD_TREE_H_
