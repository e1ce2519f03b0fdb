// An ordered set of words kept as an unbalanced binary search tree. The links are exactly
// those of the textbook algorithms (a new word becomes a leaf; removing a node with two
// children moves its in-order predecessor's word up), but the tree makes them only when
// something needs them, and finds its way with two indexes beside them, so that it never
// walks a possibly million-deep chain.
//
// Words inserted while the tree has no links wait in the order they arrived, packed in
// large blocks with a hash table over them that rejects repeats and answers search; no
// node is made for them yet. The first call that needs the links or the order (rootNode,
// print, remove of a present word) makes their nodes, sorts them and makes at once the
// links that inserting them one by one in that order would have made: the first word is
// the top, and each word hangs under the later-arrived of its two nearest earlier
// arrivals in word order. A word list that is only loaded and searched is never linked.
// Once linked, insert links each new word at once: an ordered index finds its neighbours
// in word order, and so its parent, and a hash table of the nodes answers search.
//
// Words are byte strings. They sort by unsigned byte value, a prefix before the longer
// word; two words are equal only when they have the same bytes. No case folding, no locale.
//
// Costs, n words in the tree, whatever the words and their order: insert and search look
// at no more than WordLookup::ProbeLimit + 1 hash table slots, plus O(log n) word
// comparisons once linked, or for a word the table had to leave out or that shares a home
// slot with one; linking the waiting words costs O(n log n) once, and so does a waiting
// word the table cannot hold (longer than WaitingWords::MaxWordLength, or one that would
// lie past the probe limit), which makes the tree link them; remove costs a search, a
// walk down the links of at most the tree's deep-path depth, and O(log n) steps below it
// for a node missing a child. The table is built in O(n) by the first search after inserts
// into a linked tree.
#ifndef SPELLCHECK_WORDTREE_WORD_TREE_H_
#define SPELLCHECK_WORDTREE_WORD_TREE_H_

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string_view>
#include <vector>

#include "wordtree/chunk_pool.h"
#include "wordtree/order_index.h"
#include "wordtree/tree_node.h"
#include "wordtree/waiting_words.h"
#include "wordtree/word_lookup.h"

// How the tree finds its way; the defaults suit real word lists, and tests make both
// small so that few words reach the deep paths and the page splits.
struct WordTreeTuning {
  // How deep remove() walks the links before it looks a node up by its neighbours.
  int deepPathDepth = 64;
  // Entries in a page of the order index.
  int indexPageCapacity = OrderIndex::MaxPageCapacity;
  // The most bytes the words inserted while the tree has no links may take, each its
  // length plus one; a word past that makes the tree link them.
  std::size_t maxWaitingBytes = WaitingWords::DefaultMaxBytes;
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

  // The same as insert(), for a caller that does not need the result: a tree that has no
  // links yet may then tell a repeat a few words later.
  void add(std::string_view word);

  // Makes room for about `count` more words in a tree that has no links yet, so that
  // adding them does not grow the hash table many times over: a hint, which costs memory
  // when too large and is ignored when that memory cannot be had.
  void reserve(std::size_t count);

  // Returns 1 when an equal word is present, 0 otherwise. The tree's words and links do
  // not change, but the first search after inserts may check added words for repeats or
  // build the hash table of the nodes, which can throw std::bad_alloc.
  int search(std::string_view word) const { return contains(word); }

  // Removes `word`. Returns 1 when it was present, 0 when absent (the tree is unchanged).
  // A node with two children takes its in-order predecessor's word, and the predecessor's
  // node is the one released.
  int remove(std::string_view word);

  // Writes the listing to `out`: "< ", each word in order followed by one space (or
  // "-NO MISPELLED WORDS-" when empty), then " >\n".
  void print(std::FILE* out = stdout) const;
  // The same listing, handed to `out` in pieces (a word, a space, ...).
  void print(const std::function<void(std::string_view)>& out) const;

  // Calls `visit(word)` with every word held, waiting or linked, in no set order, without
  // making links: O(n). A word given to add() again among the last few adds may come
  // twice; every other word comes once. `visit` must not change the tree.
  void forEachWord(const std::function<void(std::string_view)>& visit) const;

  // The top node, null when the tree is empty; for tests that check the tree's shape.
  // Links the waiting words first, which can throw std::bad_alloc.
  const TreeNode* rootNode() const;

 private:
  // A new node holding `word`, from `nodePool_`; throws std::bad_alloc.
  TreeNode* makeNode(std::string_view word) const;
  void releaseNode(TreeNode* node) const;
  // The link that points at the node holding `word`: `root` or a parent's `left` or
  // `right`. REQUIRES: the word is present.
  TreeNode** linkTo(std::string_view word);
  // Whether an equal word is in the tree, waiting or linked.
  bool contains(std::string_view word) const;
  // The linked node holding `word`, or null: from the hash table of the nodes, which this
  // builds first if needed, and from the order index where the table cannot tell.
  TreeNode* lookUp(std::string_view word) const;
  // Builds the hash table of the nodes, unless it is up. Throws std::bad_alloc when memory
  // runs out, leaving the tree's words as they were.
  void readyLookup() const;
  // Makes nodes for the waiting words, links them, drops those that repeat an earlier
  // one, and puts the rest in the order index. Throws std::bad_alloc when memory runs out,
  // leaving them waiting.
  void linkWaiting() const;

  WordTreeTuning tuning_;
  // The links, the order index, the waiting words and the nodes change under const when
  // a const call needs the links or a table: the words held stay the same.
  mutable ChunkPool nodePool_;       // Holds the tree's nodes.
  mutable TreeNode* root = nullptr;  // Top of the tree; null when it has no links.
  // Every linked node, in word order: finds a new word's neighbours, and so its parent.
  mutable OrderIndex order_;
  // The words inserted while the tree had no links, in the order they arrived. Only one
  // of `waiting_` and `order_` holds words at a time.
  mutable WaitingWords waiting_;
  // Every linked node by word, when `lookupReady_`, except words it had to leave out
  // (which it can tell). A cache that search builds: a word list is all inserts and then
  // all searches, and one build sized for all its words is much cheaper than growing it.
  mutable WordLookup lookup_;
  mutable bool lookupReady_ = false;
  std::size_t repeats_ = 0;  // Inserts of a linked word already present, while not lookupReady_.
};

#endif  // SPELLCHECK_WORDTREE_WORD_TREE_H_
