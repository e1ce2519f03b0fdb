// Finds a tree's node by its word in a bounded number of steps: an open-addressing hash
// table of node pointers, so the tree never has to walk its links to answer a lookup.
//
// The hash is keyed with a value drawn at random for each table, so words that collide
// cannot be prepared in advance; it is fast, not cryptographic. The bound holds whatever
// the hash does: no entry lies more than ProbeLimit slots past its home slot, so a lookup
// looks at no more than ProbeLimit + 1 slots. A word that would have to lie further is
// left out of the table, and its home slot is marked: a lookup that misses a word whose
// home is marked cannot tell, and the owner asks its other index.
#ifndef SPELLCHECK_WORDTREE_WORD_LOOKUP_H_
#define SPELLCHECK_WORDTREE_WORD_LOOKUP_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "wordtree/tree_node.h"

// The hash of a word's bytes under `key`.
std::uint64_t hashWord(std::string_view word, std::uint64_t key);

class WordLookup {
 public:
  // The most slots an entry may lie past its home slot.
  static constexpr std::size_t ProbeLimit = 32;

  WordLookup() = default;
  WordLookup(const WordLookup&) = delete;
  WordLookup& operator=(const WordLookup&) = delete;

  // Where a lookup ended: the slot of the word's node, or the free slot for it.
  struct Place {
    std::size_t slot = 0;
    std::uint64_t hash = 0;
    bool fits = false;  // Whether a node for the word may be added at `slot`.
  };

  enum class Answer {
    Found,    // The node is in the table.
    Absent,   // No node for the word is in the tree.
    Unknown,  // Not in the table, but words with its home slot were left out.
  };

  // Looks `word` up, looking at no more than ProbeLimit + 1 slots. Sets `node` when found.
  Answer find(std::string_view word, TreeNode*& node) const;
  // The same, and sets `place` to where a node for `word` would be added.
  Answer find(std::string_view word, TreeNode*& node, Place& place) const;

  // Replaces the contents with `count` nodes in a table sized for them: `forEach(visit)`
  // must call `visit` with each node. Draws a new key. Throws std::bad_alloc when memory
  // runs out, leaving the table as it was.
  template <typename ForEach>
  void rebuild(std::size_t count, ForEach forEach);

  // Makes room for one more node. Throws std::bad_alloc when memory runs out, leaving the
  // table as it was; after it returns, the next add() cannot fail.
  void reserveOneMore();

  // Adds `node` at `place`, or, when the place does not fit, marks the word's home slot.
  // REQUIRES: `place` came from find() for the node's word, which did not find it;
  // reserveOneMore() was called before that find(), and nothing changed since.
  void addAt(const Place& place, TreeNode* node);
  // Adds `node` under its current word, or marks its home slot; never allocates.
  // REQUIRES: no node with an equal word is in the table.
  void add(TreeNode* node);

  // Removes the entry for `word`, if the table holds one.
  void erase(std::string_view word);

 private:
  struct Slot {
    TreeNode* node = nullptr;  // Null for a free slot.
    std::uint64_t hash = 0;    // Hash of node->word, kept to skip most word comparisons.
  };

  // Index of the slot holding `word`, or of the free slot where the probe for it ends;
  // `fits` tells whether that slot lies within the probe limit.
  std::size_t probe(std::string_view word, std::uint64_t hash, bool& fits) const;
  // Puts `node` in the first free slot from its home, or marks the home when that slot is
  // past the limit.
  void place(TreeNode* node, std::uint64_t hash);
  void markLeftOut(std::uint64_t hash);
  bool leftOutAt(std::uint64_t hash) const;
  // Asks the processor to start loading the home slot of `hash`.
  void prefetch(std::uint64_t hash) const;
  // Empties the table, sized `size` (a power of two), under a new key.
  void reset(std::size_t size);

  std::vector<Slot> slots_;  // Size 0 or a power of two; at most 3/4 in use.
  std::size_t used_ = 0;     // Slots holding a node.
  // One bit a slot: some word whose home is that slot was left out of the table.
  std::vector<std::uint64_t> leftOut_;
  std::uint64_t key_ = 0;  // The key of every hash in the table.
};

template <typename ForEach>
void WordLookup::rebuild(std::size_t count, ForEach forEach) {
  std::size_t size = 16;
  while (size * 3 < count * 4 + 4) size *= 2;
  reset(size);
  // Each node lands in a random slot, so a plain loop waits on memory at every step;
  // hashing a few nodes ahead and fetching their slots early overlaps those waits.
  constexpr std::size_t Ahead = 16;
  Slot ahead[Ahead];
  std::size_t queued = 0;
  forEach([&](TreeNode* node) {
    Slot& next = ahead[queued % Ahead];
    if (queued >= Ahead) place(next.node, next.hash);
    next = Slot{node, hashWord(node->word, key_)};
    prefetch(next.hash);
    ++queued;
  });
  for (std::size_t i = queued > Ahead ? queued - Ahead : 0; i < queued; ++i) {
    place(ahead[i % Ahead].node, ahead[i % Ahead].hash);
  }
}

#endif  // SPELLCHECK_WORDTREE_WORD_LOOKUP_H_
