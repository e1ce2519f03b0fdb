// The words to suggest from, in a trie of bytes: words that share a beginning share its
// nodes, so a search for the words a few edits from a typed word follows each shared
// beginning once instead of once per word. Built once from a sorted list; the nodes are
// stored breadth first, 4 bytes each, so that the continuations of a beginning lie side by
// side.
#ifndef SPELLCHECK_SUGGEST_PREFIX_TRIE_H_
#define SPELLCHECK_SUGGEST_PREFIX_TRIE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace spellcheck {

// Words laid out for building a trie with no copy of them: text k is
// bytes[starts[k], starts[k + 1]), and the trie's words are texts order[0], ...,
// order[count - 1], read as they are written, or from their last byte to their first
// when `backwards`. REQUIRES: those words in byte order, no two equal.
struct TrieWords {
  const char* bytes = nullptr;
  const std::uint32_t* starts = nullptr;
  const std::uint32_t* order = nullptr;
  std::size_t count = 0;
  bool backwards = false;
};

// Words copied one after another: word k is bytes[starts[k], starts[k + 1]).
struct WordStore {
  std::vector<char> bytes;
  std::vector<std::uint32_t> starts{0};

  // Throws std::bad_alloc, the store unchanged.
  void add(std::string_view word);
  std::size_t size() const { return starts.size() - 1; }
  std::string_view at(std::size_t k) const {
    return std::string_view(bytes.data() + starts[k], starts[k + 1] - starts[k]);
  }
  // The words as they were added, for a trie. REQUIRES: byte order, no two equal.
  TrieWords laidOut() const;
};

class PrefixTrie {
 public:
  // The most edits forEachWithin() allows.
  static constexpr int MaxEdits = 2;
  // The node of no beginning.
  static constexpr std::uint32_t NoNode = 0xFFFFFFFF;

  // An empty trie.
  PrefixTrie() = default;

  // A trie of `words`, in O(their total length), with room for at most the nodes and a
  // few levels' worth of work beside them. Throws std::bad_alloc.
  explicit PrefixTrie(const TrieWords& words);
  // The same from a copy of `words`. REQUIRES: `words` are in byte order, no two equal.
  explicit PrefixTrie(const std::vector<std::string_view>& words);

  // Whether `word` is here; O(its length x the bytes that may follow a beginning).
  bool contains(std::string_view word) const { return find(word) != NoNode; }
  // The node of `word`, or NoNode when it is no word here. Cost: as contains().
  std::uint32_t find(std::string_view word) const;

  // The number of nodes: every node number is below it.
  std::uint32_t nodeCount() const {
    return nodes_.empty() ? 0 : static_cast<std::uint32_t>(nodes_.size() - 1);
  }
  // The length of the beginning that `node` ends; O(log of the longest word).
  std::size_t lengthAt(std::uint32_t node) const;
  // Writes the beginning that `node` ends to `out`; O(its length x log nodes).
  void spell(std::uint32_t node, std::string& out) const;
  // Calls `visit(word, node)` for every word, in byte order; O(nodes).
  void forEachWord(
      const std::function<void(std::string_view word, std::uint32_t node)>& visit) const;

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
  // Lengths past this are kept as this: a node's shortest is then a bound below, and its
  // longest means "this many or more".
  static constexpr int MaxLength = 15;
  // Nodes are in blocks of this many, each with the number of its first node's first
  // continuation: the continuations of a block's nodes start within 255 x 256 nodes of
  // that, which 16 bits hold.
  static constexpr int BlockBits = 8;

  struct Node {
    // Where the continuations of this beginning start, from its block's first: they end
    // where the next node's continuations start.
    std::uint16_t childOffset = 0;
    unsigned char byte = 0;  // The byte this node adds to its parent's beginning.
    // The fewest (low four bits) and most (high four) bytes that the words beginning here
    // have past it, up to MaxLength: the fewest is 0 exactly when the beginning is itself
    // a word.
    unsigned char lengths = MaxLength;

    int shortest() const { return lengths & 0x0F; }
    int longest() const { return lengths >> 4; }
  };
  static_assert(sizeof(Node) == 4, "a node's continuations lie side by side, 4 bytes each");

  // The first continuation of node `i`.
  std::uint32_t firstChild(std::uint32_t i) const {
    return blockFirst_[i >> BlockBits] + nodes_[i].childOffset;
  }

  // Invariants: empty, or node 0 is the root (the empty beginning, byte 0) and the last
  // node is no node of the trie but holds the end of the one before's continuations.
  // Nodes are numbered breadth first, by the length of their beginning and then in byte
  // order, so the continuations of node i are the nodes [firstChild(i), firstChild(i + 1)),
  // in increasing byte order, each 4 bytes, side by side in memory. Every node is the
  // beginning of some word, except the root of a trie of no words. blockFirst_[b] is the
  // first continuation of node b << BlockBits.
  std::vector<Node> nodes_;
  std::vector<std::uint32_t> blockFirst_;
  // levelStarts_[d]: the first node whose beginning is d bytes long; one more entry than
  // there are lengths, the node count.
  std::vector<std::uint32_t> levelStarts_;
};

}  // namespace spellcheck

#endif  // SPELLCHECK_SUGGEST_PREFIX_TRIE_H_
