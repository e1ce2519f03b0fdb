#include "word_tree.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include "affix_core.h"
#include "leading_bytes.h"
#include "unicode.h"
#include "word_case.h"

namespace spellcheck {

WordTree::WordTree(const WordTreeTuning& tuning)
    : tuning_(tuning),
      order_(tuning.indexPageCapacity, tuning.steps),
      waiting_(tuning.maxWaitingBytes, tuning.hashMask, tuning.steps, tuning.placeBits) {}

WordTree::~WordTree() {
  order_.forEach([](TreeNode* node) { delete node; });
}

bool WordTree::contains(std::string_view word) const {
  if (root == nullptr) {
    switch (waiting_.find(word)) {
      case WordHashSet::Answer::Found:
        return true;
      case WordHashSet::Answer::Absent:
        return false;
      case WordHashSet::Answer::Unusable:
        linkWaiting();
        break;
    }
  }
  return order_.find(word).equal != nullptr;
}

void WordTree::settle() const {
  if (root == nullptr && !waiting_.settle()) linkWaiting();
  if (capitalFormsKept_ && !capitalForms_) gatherCapitalForms();
}

void WordTree::linkWaiting() const {
  if (waiting_.size() == 0) return;
  struct Waiting {
    std::uint64_t key;
    std::size_t arrival;
    TreeNode* node;
  };
  // Everything that allocates comes first: on failure the words still wait, unharmed.
  std::vector<Waiting> sorted;
  sorted.reserve(waiting_.size());
  try {
    waiting_.forEach([&](std::string_view word) {
      TreeNode* node = new TreeNode(word);
      sorted.push_back(Waiting{leadingBytes(word), sorted.size(), node});  // Cannot throw.
    });
  } catch (...) {
    for (const Waiting& made : sorted) delete made.node;
    throw;
  }
  // Equal words side by side, the first to arrive first: it is the one inserted.
  std::sort(sorted.begin(), sorted.end(), [](const Waiting& a, const Waiting& b) {
    if (a.key != b.key) return a.key < b.key;
    const int order = a.node->word.compare(b.node->word);
    return order != 0 ? order < 0 : a.arrival < b.arrival;
  });
  // Words the waiting words could not yet tell from an earlier one are dropped here.
  std::size_t distinct = 0;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (distinct > 0 && sorted[i].node->word == sorted[distinct - 1].node->word) {
      delete sorted[i].node;
    } else {
      sorted[distinct++] = sorted[i];
    }
  }
  sorted.resize(distinct);
  try {
    std::vector<TreeNode*> inOrder(distinct);
    for (std::size_t i = 0; i < distinct; ++i) inOrder[i] = sorted[i].node;
    order_.assign(inOrder.data(), inOrder.size());
  } catch (...) {
    for (const Waiting& made : sorted) delete made.node;
    throw;
  }

  // The tree the inserts would have made, built in word order: a node is the right child
  // of the nearest node before it that arrived earlier, and takes as its left child the
  // top of the nodes between them, all of which arrived later. The stack reuses the
  // sorted nodes' own room, which the loop has read by the time it writes there.
  std::size_t spine = 0;  // The nodes whose right link may still change: sorted[0, spine).
  for (std::size_t i = 0; i < distinct; ++i) {
    const Waiting next = sorted[i];
    TreeNode* below = nullptr;
    while (spine > 0 && sorted[spine - 1].arrival > next.arrival) below = sorted[--spine].node;
    next.node->left = below;
    next.node->right = nullptr;
    if (spine > 0) sorted[spine - 1].node->right = next.node;
    sorted[spine++] = next;
  }
  root = sorted.front().node;
  waiting_.clear();
}

void WordTree::forEachWord(const std::function<void(std::string_view)>& visit) const {
  // Only one of the two holds words at a time.
  waiting_.forEach([&visit](std::string_view word) { visit(word); });
  order_.forEach([&visit](const TreeNode* node) { visit(node->word); });
}

const TreeNode* WordTree::rootNode() const {
  linkWaiting();
  return root;
}

void WordTree::reserve(std::size_t count) {
  if (root != nullptr) return;
  try {
    waiting_.reserve(count);
  } catch (const std::bad_alloc&) {
    // A hint only: the table grows as words come instead.
  }
}

void WordTree::add(std::string_view word) {
  if (capitalForms_) noteCapitalForm(word);
  if (root == nullptr && waiting_.add(word)) return;
  insertWord(word);
}

bool WordTree::holdsCapitalForm(std::string_view capitals) const {
  if (!capitalFormsKept_) return false;
  if (!capitalForms_) gatherCapitalForms();
  return capitalForms_->count(std::string(capitals)) != 0;
}

void WordTree::gatherCapitalForms() const {
  auto forms = std::make_unique<std::unordered_set<std::string>>();
  capitalForms_.swap(forms);
  try {
    forEachWord([this](std::string_view word) { noteCapitalForm(word); });
  } catch (...) {
    capitalForms_.reset();  // Gathered again at the next call.
    throw;
  }
}

void WordTree::noteCapitalForm(std::string_view word) const {
  if (!mayHaveCapitalAfterFirst(word) || wordCaseOf(word) != WordCase::Mixed) return;
  capitalForms_->insert(unicode::toUpperSimpleUtf8(word));
}

int WordTree::insert(std::string_view word) {
  if (capitalForms_) noteCapitalForm(word);
  return insertWord(word);
}

int WordTree::insertWord(std::string_view word) {
  if (root == nullptr) {
    switch (waiting_.insert(word)) {
      case WordHashSet::Inserted::Added:
        return 1;
      case WordHashSet::Inserted::Present:
        return 0;
      case WordHashSet::Inserted::Refused:
        linkWaiting();  // The words go on linked, with the order index.
        break;
    }
  }
  const OrderIndex::Neighbours around = order_.find(word);
  if (around.equal != nullptr) return 0;

  // Everything that can throw comes before the first link changes.
  TreeNode* leaf = new TreeNode(word);
  try {
    order_.addAt(around.place, leaf);
  } catch (...) {
    delete leaf;
    throw;
  }

  // A plain descent from the root would end at one of the new word's two neighbours in
  // word order: the predecessor when its right side is free (it is then the deeper of the
  // two), otherwise the successor, whose left side is then free.
  if (root == nullptr) {
    root = leaf;
  } else if (around.before != nullptr && around.before->right == nullptr) {
    around.before->right = leaf;
  } else {
    around.after->left = leaf;
  }
  return 1;
}

TreeNode** WordTree::linkTo(std::string_view word) {
  // A shallow node is found by walking the links from the root. Deep down, which is
  // where most nodes of a chain are, a node missing a child usually hangs under its
  // neighbour in word order: the predecessor holds it as its right child when the node
  // has no left one, the successor as its left child when the node has no right one.
  TreeNode** link = &root;
  for (int depth = 0; (*link)->word != word; ++depth) {
    if (depth == tuning_.deepPathDepth) {
      const OrderIndex::Neighbours around = order_.find(word);
      if (around.before != nullptr && around.before->right == around.equal) {
        return &around.before->right;
      }
      if (around.after != nullptr && around.after->left == around.equal) {
        return &around.after->left;
      }
    }
    link = word < (*link)->word ? &(*link)->left : &(*link)->right;
  }
  return link;
}

int WordTree::remove(std::string_view word) {
  if (!contains(word)) return 0;
  linkWaiting();  // The links are needed from here on.

  TreeNode** link = linkTo(word);
  TreeNode* node = *link;

  if (node->left == nullptr || node->right == nullptr) {
    *link = node->left == nullptr ? node->right : node->left;
    order_.erase(node->word);
    delete node;
    return 1;
  }

  // Two children: the node takes its in-order predecessor's word, and the predecessor,
  // which has no right child, is unlinked in its place. The node keeps its place in the
  // order index, which the predecessor's word does not change.
  TreeNode** predecessorLink = &node->left;
  while ((*predecessorLink)->right != nullptr) predecessorLink = &(*predecessorLink)->right;
  TreeNode* predecessor = *predecessorLink;

  order_.erase(predecessor->word);
  node->word = std::move(predecessor->word);

  *predecessorLink = predecessor->left;
  delete predecessor;
  return 1;
}

void WordTree::print(std::FILE* out) const {
  print([out](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), out); });
}

void WordTree::print(const std::function<void(std::string_view)>& out) const {
  linkWaiting();
  out("< ");
  if (order_.size() == 0) out("-NO MISPELLED WORDS-");
  // The order index holds exactly the tree's words in order: the same listing as an
  // in-order walk of the links, with no stack to grow on a deep tree.
  order_.forEach([&out](const TreeNode* node) {
    out(node->word);
    out(" ");
  });
  out(" >\n");
}

}  // namespace spellcheck
