// The words to suggest from, in a trie of bytes: words that share a beginning share its
// nodes, so a search for the words a few edits from a typed word follows each shared
// beginning once instead of once per word. Built once from a sorted list; the nodes are
// stored breadth first, 8 bytes each, so that the continuations of a beginning lie side by
// side.
#ifndef SPELLCHECK_SUGGEST_PREFIX_TRIE_H_
#define SPELLCHECK_SUGGEST_PREFIX_TRIE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace spellcheck {

class PrefixTrie {
 public:
  // The most edits forEachWithin() allows.
  static constexpr int MaxEdits = 2;

  // An empty trie.
  PrefixTrie() = default;

  // A trie of `words`, in O(their total length). Throws std::bad_alloc.
  // REQUIRES: `words` are in byte order, with no two equal.
  explicit PrefixTrie(const std::vector<std::string_view>& words);

  // Whether `word` is here; O(its length x the bytes that may follow a beginning).
  bool contains(std::string_view word) const;

  // Calls `found(word, edits)` with each word at most `limit` edits from `typed`, where an
  // edit inserts, deletes or replaces a byte or swaps two neighbouring bytes (the optimal
  // string alignment distance) and ASCII letters that differ only in case are equal;
  // `edits` is that distance. Words come in byte order. Only beginnings that lead to a word
  // whose length is within `limit` of |typed|, and that lie within `limit` of a beginning
  // of `typed`, are worked on, each costing O(MaxEdits) steps: at most O(nodes) in all,
  // whatever `typed` is. `found` must not change the trie. Throws std::bad_alloc.
  // REQUIRES: 0 <= limit <= MaxEdits.
  using Found = std::function<void(std::string_view word, int edits)>;
  void forEachWithin(std::string_view typed, int limit, const Found& found) const;

  // The same, but only for the ways of making a word from `typed` that spend at most
  // limit - 1 edits while they have used fewer than `tight` bytes of `typed`: a word is
  // found when one of them makes it within `limit`, and `edits` is the least such a way
  // spends. Holding the start of `typed` to fewer edits leaves the walk far fewer
  // beginnings to follow. REQUIRES: 1 <= limit <= MaxEdits when tight > 0.
  void forEachWithin(std::string_view typed, int limit, int tight, const Found& found) const;

  // The bytes of memory the trie takes.
  std::size_t memoryBytes() const;

 private:
  // Lengths past this are kept as this: no walk follows a word so far.
  static constexpr int MaxLength = 255;

  struct Node {
    // The first of the nodes that continue this beginning; they end where the next
    // node's continuations start.
    std::uint32_t firstChild = 0;
    unsigned char byte = 0;  // The byte this node adds to its parent's beginning.
    // The fewest and most bytes that the words beginning here have past it, up to
    // MaxLength: shortest is 0 exactly when the beginning is itself a word.
    unsigned char shortest = MaxLength;
    unsigned char longest = 0;
  };
  static_assert(sizeof(Node) == 8, "a node's continuations lie side by side, 8 bytes each");

  // Invariants: empty, or node 0 is the root (the empty beginning, byte 0) and the last
  // node is no node of the trie but holds the end of the one before's continuations.
  // Nodes are numbered breadth first, by the length of their beginning and then in byte
  // order, so the continuations of node i are the nodes [nodes_[i].firstChild,
  // nodes_[i + 1].firstChild), in increasing byte order, each 8 bytes, side by side in
  // memory. Every node is the beginning of some word, except the root of a trie of no
  // words.
  std::vector<Node> nodes_;
};

}  // namespace spellcheck

#endif  // SPELLCHECK_SUGGEST_PREFIX_TRIE_H_
