// An ordered set of words kept as an unbalanced binary search tree whose shape follows the
// insertions: a new word becomes a leaf; removing a node with two children moves its
// in-order predecessor's word up. The links are made only when something needs them, and
// an ordered index beside them finds a word's neighbours, so no lookup walks a long chain.
//
// Words inserted before any link is needed wait in a hash set in the order they arrived;
// no node is made for them. The first call that needs the links (rootNode, print, remove
// of a present word) makes the links that inserting them one by one would have made. A
// word list that is only loaded and searched is never linked.
//
// Words are byte strings, ordered by unsigned byte value, a prefix before the longer word.
// One thread uses a tree at a time, const calls included (they may link it), unless the
// tree is settled (see settle()).
#ifndef SPELLCHECK_WORDS_WORD_TREE_H_
#define SPELLCHECK_WORDS_WORD_TREE_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "order_index.h"
#include "tree_node.h"
#include "word_hash_set.h"

namespace spellcheck {

// How the tree finds its way. The defaults suit real word lists; tests make the limits
// small so that few words reach the rare paths, swap the hash and count the steps.
struct WordTreeTuning {
  // How deep remove() walks the links before it looks a node up by its neighbours.
  int deepPathDepth = 64;
  // Entries in a page of the order index.
  int indexPageCapacity = OrderIndex::MaxPageCapacity;
  // The most bytes the waiting words may take, each its length plus one; a word past
  // that makes the tree link them.
  std::size_t maxWaitingBytes = std::numeric_limits<std::size_t>::max();
  // Kept of every word's hash: 0 sends every word to one slot, the worst any input could
  // do, for the tests and benchmarks that prove the bound.
  std::uint64_t hashMask = ~std::uint64_t{0};
  // When set, counts the steps of lookups: table slots looked at and word comparisons.
  std::uint64_t* steps = nullptr;
  // The bits of a table slot that hold a word's place at first (see WordHashSet).
  int placeBits = WordHashSet::DefaultPlaceBits;
};

class WordTree {
 public:
  explicit WordTree(const WordTreeTuning& tuning = WordTreeTuning());
  WordTree(const WordTree&) = delete;
  WordTree& operator=(const WordTree&) = delete;
  // Frees every node, in a loop.
  ~WordTree();

  // Costs are for n words; linking, done once by the first call that needs it, O(n log n).

  // Adds a copy of `word` as a new leaf. Returns 1 when added, 0 when an equal word was
  // already present (the tree is unchanged). A word the waiting words cannot hold (longer
  // than WordHashSet::MaxWordLength, past the byte limit) makes the tree link them first.
  // When memory runs out, std::bad_alloc propagates and the tree is left as it was.
  // Cost: amortized O(1) while waiting (at most WordHashSet::ProbeLimit + 1 slots looked
  // at), O(log n) once linked.
  int insert(std::string_view word);

  // The same as insert() for a caller that needs no result, such as the word list's load:
  // while the tree is not linked, a repeat is dropped a few words later, which lets the
  // table's memory be fetched ahead (see WordHashSet::add). Throws as insert() does.
  // Cost: as insert().
  void add(std::string_view word);

  // Makes room for about `count` more words in a tree that has no links yet, so that
  // adding them does not grow the hash table many times over: a hint, which costs memory
  // when too large and is ignored when that memory cannot be had. Cost: O(n + count).
  void reserve(std::size_t count);

  // Returns 1 when an equal word is present, 0 otherwise. The words do not change, but a
  // search may check added words for repeats, or link the tree when the table cannot
  // tell, either of which can throw std::bad_alloc. Cost: as insert().
  int search(std::string_view word) const { return contains(word); }

  // Removes `word`. Returns 1 when it was present, 0 when absent (the tree is unchanged).
  // A node with two children takes its in-order predecessor's word, and the predecessor's
  // node is the one released. Links the tree when the word is present, which can throw
  // std::bad_alloc. Cost: a search, O(deepPathDepth + log n) to find the node, and for a
  // node with two children the walk down the right links of its left subtree to the
  // predecessor: O(n) when that path is a chain (the words that sort before it inserted
  // after it in ascending order).
  int remove(std::string_view word);

  // Writes the listing to `out`: "< ", each word in order followed by one space (or
  // "-NO MISPELLED WORDS-" when empty), then " >\n". Links the tree first, which can
  // throw std::bad_alloc. Cost: O(n).
  void print(std::FILE* out = stdout) const;
  // The same listing, handed to `out` in pieces (a word, a space, ...); throws as the
  // other print() does, and whatever `out` throws.
  void print(const std::function<void(std::string_view)>& out) const;

  // Calls `visit(word)` with every word held, waiting or linked, in no set order, without
  // making links. A word given to add() again among the last few adds may come twice;
  // every other word comes once. `visit` must not change the tree. Cost: O(n).
  void forEachWord(const std::function<void(std::string_view)>& visit) const;

  // Does now what a const call might do later (checks added words for repeats, links the
  // tree when its table cannot tell), so that no const call changes anything until the
  // next insert, add or remove: until then several threads may make const calls at once.
  // Throws std::bad_alloc when memory runs out, the words held unchanged. Cost: as insert().
  void settle() const;

  // From now on, keeps the all-capitals forms of the words with a capital after a small
  // letter or after their first letter (`iPod` gives `IPOD`, `McDonald` gives
  // `MCDONALD`), for holdsCapitalForm(): such a list word accepts itself in capitals.
  // They are gathered at the first holdsCapitalForm() or settle() that needs them, so a
  // run that never asks pays nothing. Cost: O(1).
  void keepCapitalForms() { capitalFormsKept_ = true; }
  // Whether `capitals` is the all-capitals form of such a word; always false unless
  // keepCapitalForms() was called. The first call gathers the forms (O(n), may throw
  // std::bad_alloc), as settle() does; then O(|capitals|).
  bool holdsCapitalForm(std::string_view capitals) const;

  // The top node, null when the tree is empty; for the tests and benchmarks that check or
  // make the tree's links. Links the tree first, which can throw std::bad_alloc.
  // Cost: O(1) once linked.
  const TreeNode* rootNode() const;

 private:
  // The link that points at the node holding `word`: `root` or a parent's `left` or
  // `right`. REQUIRES: the tree is linked and holds the word.
  TreeNode** linkTo(std::string_view word);
  // Whether an equal word is in the tree, waiting or linked.
  bool contains(std::string_view word) const;
  // Makes nodes for the waiting words, links them, drops those that repeat an earlier
  // one, and puts the rest in the order index. Throws std::bad_alloc when memory runs out,
  // leaving them waiting.
  void linkWaiting() const;
  // insert() without the capital forms.
  int insertWord(std::string_view word);

  // Invariants. The tree is either waiting or linked:
  // - waiting (root null): every word is in `waiting_`, in the order it arrived; `order_`
  //   is empty and no node exists;
  // - linked (root set): every word is in a node reached from `root` by the links the
  //   plain algorithms make, and in `order_`; `waiting_` is empty.
  // An empty tree is waiting. Linking is the one change from waiting to linked, and
  // removing the last word the one way back. A const call may link the tree (and, while
  // it waits, check added words for repeats): the words held stay the same.
  WordTreeTuning tuning_;
  mutable TreeNode* root = nullptr;  // Top of the links; null while waiting.
  // Every node, in word order: finds a word, and a new word's neighbours, so its parent.
  mutable OrderIndex order_;
  // The words inserted while waiting, in the order they arrived.
  mutable WordHashSet waiting_;
  // With keepCapitalForms(): the all-capitals forms of the words with capitals inside,
  // gathered (non-null) once asked for and kept up to date by every insert and add from
  // then on. Words removed leave theirs (only the run's unknown words are ever removed).
  bool capitalFormsKept_ = false;
  mutable std::unique_ptr<std::unordered_set<std::string>> capitalForms_;
  void gatherCapitalForms() const;
  void noteCapitalForm(std::string_view word) const;
};

}  // namespace spellcheck

#endif  // SPELLCHECK_WORDS_WORD_TREE_H_
