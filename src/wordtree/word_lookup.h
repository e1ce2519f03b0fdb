// Finds a tree's node by its word in constant expected time: an open-addressing hash
// table of node pointers, so the tree never has to walk its links to answer a lookup.
#ifndef SPELLCHECK_WORDTREE_WORD_LOOKUP_H_
#define SPELLCHECK_WORDTREE_WORD_LOOKUP_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "wordtree/tree_node.h"

class WordLookup {
 public:
  WordLookup() = default;
  WordLookup(const WordLookup&) = delete;
  WordLookup& operator=(const WordLookup&) = delete;

  // Returns the node whose word equals `word`, or null when there is none.
  TreeNode* find(std::string_view word) const;

  // Makes room for one more node. Throws std::bad_alloc when memory runs out, leaving
  // the table as it was; after it returns, the next add() cannot fail.
  void reserveOneMore();

  // Adds `node` under its current word.
  // REQUIRES: reserveOneMore() was called since the last add(), and no node with an equal
  // word is present.
  void add(TreeNode* node);

  // Removes the entry for `word`. REQUIRES: an entry for an equal word is present.
  void erase(std::string_view word);

 private:
  struct Slot {
    TreeNode* node = nullptr;  // Null for a free slot.
    std::uint64_t hash = 0;    // Hash of node->word, kept to skip most word comparisons.
  };

  // Index of the slot holding `word`, or of the free slot where the probe for it ends.
  std::size_t probe(std::string_view word, std::uint64_t hash) const;
  void place(TreeNode* node, std::uint64_t hash);

  std::vector<Slot> slots_;  // Size 0 or a power of two; at most 3/4 in use.
  std::size_t used_ = 0;     // Slots holding a node.
};

// The hash of a word's bytes used by WordLookup.
std::uint64_t hashWord(std::string_view word);

#endif  // SPELLCHECK_WORDTREE_WORD_LOOKUP_H_
