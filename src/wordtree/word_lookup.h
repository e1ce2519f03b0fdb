// Finds a tree's node by its word in a bounded number of steps: an open-addressing hash
// table of node pointers (Robin Hood linear probing: an entry further from its home slot
// takes the place of one nearer to its own), so the tree never has to walk its links to
// answer a lookup.
//
// The hash is keyed with a value drawn at random for each table, so words that collide
// cannot be prepared in advance; it is fast, not cryptographic. The bound holds whatever
// the hash does: no entry lies more than ProbeLimit slots past its home slot, so a lookup
// looks at no more than ProbeLimit + 1 slots. An entry that would have to lie further is
// left out of the table, and its home slot is marked: a lookup that misses a word whose
// home is marked cannot tell, and the owner asks its other index. Real words at the
// table's fullest (3/4) lie at most about 25 slots from home, so that almost never happens.
#ifndef SPELLCHECK_WORDTREE_WORD_LOOKUP_H_
#define SPELLCHECK_WORDTREE_WORD_LOOKUP_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "wordtree/robin_hood.h"
#include "wordtree/tree_node.h"
#include "wordtree/word_hash.h"

class WordLookup {
 public:
  // The most slots an entry may lie past its home slot.
  static constexpr std::size_t ProbeLimit = robin_hood::ProbeLimit;

  WordLookup() = default;
  WordLookup(const WordLookup&) = delete;
  WordLookup& operator=(const WordLookup&) = delete;

  // Where a lookup ended: the slot of the word's node, or the free slot for it.
  struct Place {
    std::size_t slot = 0;      // Where the word's entry goes.
    std::size_t distance = 0;  // How far that is from its home slot.
    std::uint64_t hash = 0;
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

  // Makes room for `count` more nodes. Throws std::bad_alloc when memory runs out, leaving
  // the table as it was.
  void reserve(std::size_t count);
  void reserveOneMore() { reserve(1); }

  // Adds `node` at `place`, moving entries nearer their home further on; an entry that
  // would lie past the probe limit is left out and its home marked, and false returned.
  // Never allocates. REQUIRES: `place` came from find() for the node's word, which did
  // not find it; reserveOneMore() was called before that find(), and nothing changed
  // since.
  bool addAt(const Place& place, TreeNode* node);
  // Adds `node` under its current word, or marks its home slot; never allocates.
  // REQUIRES: no node with an equal word is in the table.
  void add(TreeNode* node);

  // Removes the entry for `word`, if the table holds one.
  void erase(std::string_view word);

 private:
  struct Slot {
    TreeNode* node = nullptr;  // Null for a free slot.
    std::uint64_t hash = 0;    // Hash of node->word, kept to skip most word comparisons.
    bool free() const { return node == nullptr; }
  };

  // Probes for `word` from its home slot. Returns the slot that holds it and sets `found`,
  // or returns where an entry for it would go, with `distance` from home set.
  std::size_t probe(std::string_view word, std::uint64_t hash, bool& found,
                    std::size_t& distance) const;
  // Puts the entry {node, hash} in at `slot`, `distance` from its home, moving entries
  // nearer their home on, and leaving out whichever entry would go past the limit.
  // Returns false when it left an entry out.
  bool placeFrom(std::size_t slot, std::size_t distance, Slot entry);
  // Puts `node` in from its home.
  bool place(TreeNode* node, std::uint64_t hash) {
    return placeFrom(hash & (slots_.size() - 1), 0, {node, hash});
  }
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
