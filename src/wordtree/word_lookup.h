// Finds a tree's node by its word in constant expected time: an open-addressing hash
// table of node pointers, so the tree never has to walk its links to answer a lookup.
#ifndef SPELLCHECK_WORDTREE_WORD_LOOKUP_H_
#define SPELLCHECK_WORDTREE_WORD_LOOKUP_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "wordtree/tree_node.h"

// The hash of a word's bytes used by WordLookup.
std::uint64_t hashWord(std::string_view word);

class WordLookup {
 public:
  WordLookup() = default;
  WordLookup(const WordLookup&) = delete;
  WordLookup& operator=(const WordLookup&) = delete;

  // Where a lookup ended: the slot of the word's node, or the free slot for it.
  struct Place {
    std::size_t slot;
    std::uint64_t hash;
  };

  // Returns the node whose word equals `word`, or null when there is none.
  TreeNode* find(std::string_view word) const;
  // The same, and sets `place` to where a node for `word` would be added.
  TreeNode* find(std::string_view word, Place& place) const;

  // Replaces the contents with `count` nodes, sized for them: `forEach(visit)` must call
  // `visit` with each node.
  template <typename ForEach>
  void rebuild(std::size_t count, ForEach forEach) {
    std::size_t size = 16;
    while (size * 3 < count * 4 + 4) size *= 2;
    slots_.assign(size, Slot{});
    used_ = count;
    // Each node lands in a random slot, so a plain loop waits on memory at every step;
    // hashing a few nodes ahead and fetching their slots early overlaps those waits.
    constexpr std::size_t Ahead = 16;
    Slot ahead[Ahead];
    std::size_t queued = 0;
    forEach([&](TreeNode* node) {
      Slot& next = ahead[queued % Ahead];
      if (queued >= Ahead) place(next.node, next.hash);
      next = Slot{node, hashWord(node->word)};
      prefetch(next.hash);
      ++queued;
    });
    for (std::size_t i = queued > Ahead ? queued - Ahead : 0; i < queued; ++i) {
      place(ahead[i % Ahead].node, ahead[i % Ahead].hash);
    }
  }

  // Makes room for one more node. Throws std::bad_alloc when memory runs out, leaving
  // the table as it was; after it returns, the next add() cannot fail.
  void reserveOneMore();

  // Adds `node` under its current word.
  // REQUIRES: reserveOneMore() was called since the last add(), and no node with an equal
  // word is present.
  void add(TreeNode* node);
  // Adds `node` at `place`, found by find() for the node's word.
  // REQUIRES: reserveOneMore() was called before that find(), and nothing changed since.
  void addAt(const Place& place, TreeNode* node);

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
  // Asks the processor to start loading the home slot of `hash`.
  void prefetch(std::uint64_t hash) const;

  std::vector<Slot> slots_;  // Size 0 or a power of two; at most 3/4 in use.
  std::size_t used_ = 0;     // Slots holding a node.
};

#endif  // SPELLCHECK_WORDTREE_WORD_LOOKUP_H_
