#include "wordtree/word_tree.h"

#include <new>
#include <utility>

WordTree::WordTree(const WordTreeTuning& tuning)
    : tuning_(tuning), nodePool_(sizeof(TreeNode)), order_(tuning.indexPageCapacity) {}

WordTree::~WordTree() {
  order_.forEach([](TreeNode* node) { node->~TreeNode(); });
}  // The pool then frees the nodes' memory in slabs.

TreeNode* WordTree::makeNode(std::string_view word) {
  void* memory = nodePool_.allocate();
  try {
    return ::new (memory) TreeNode(word);
  } catch (...) {
    nodePool_.release(memory);
    throw;
  }
}

void WordTree::releaseNode(TreeNode* node) {
  node->~TreeNode();
  nodePool_.release(node);
}

void WordTree::buildLookup() const {
  lookup_.rebuild(order_.size(), [this](auto visit) { order_.forEach(visit); });
  lookupReady_ = true;
}

TreeNode* WordTree::lookUp(std::string_view word) const {
  if (!lookupReady_) buildLookup();
  TreeNode* node;
  switch (lookup_.find(word, node)) {
    case WordLookup::Answer::Found:
      return node;
    case WordLookup::Answer::Absent:
      return nullptr;
    case WordLookup::Answer::Unknown:
      break;
  }
  return order_.find(word).equal;
}

int WordTree::insert(std::string_view word) {
  // Once the lookup table is up, it rejects most repeats and keeps the place a new word
  // takes in it; room is made first, so that place stays valid and nothing later can
  // throw.
  WordLookup::Place place;
  if (lookupReady_) {
    lookup_.reserveOneMore();
    TreeNode* present;
    if (lookup_.find(word, present, place) == WordLookup::Answer::Found) return 0;
  }
  const OrderIndex::Neighbours around = order_.find(word);
  if (around.equal != nullptr) {
    // Where the words come from a document, most are repeats: once they are common, the
    // lookup table rejects them at once instead of the order index.
    if (!lookupReady_ && ++repeats_ > order_.size() / 4) buildLookup();
    return 0;
  }

  // Everything that can throw comes before the first link changes.
  TreeNode* leaf = makeNode(word);
  try {
    order_.addAt(around.place, leaf);
  } catch (...) {
    releaseNode(leaf);
    throw;
  }
  if (lookupReady_) lookup_.addAt(place, leaf);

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
      TreeNode* node = around.equal;
      if (node->left == nullptr && around.before != nullptr && around.before->right == node) {
        return &around.before->right;
      }
      if (node->right == nullptr && around.after != nullptr && around.after->left == node) {
        return &around.after->left;
      }
    }
    link = word < (*link)->word ? &(*link)->left : &(*link)->right;
  }
  return link;
}

int WordTree::search(std::string_view word) const { return lookUp(word) != nullptr; }

int WordTree::remove(std::string_view word) {
  if (lookUp(word) == nullptr) return 0;

  TreeNode** link = linkTo(word);
  TreeNode* node = *link;

  if (node->left == nullptr || node->right == nullptr) {
    *link = node->left == nullptr ? node->right : node->left;
    order_.erase(node->word);
    lookup_.erase(node->word);
    releaseNode(node);
    return 1;
  }

  // Two children: the node takes its in-order predecessor's word, and the predecessor,
  // which has no right child, is unlinked in its place. The node keeps its place in the
  // order index, which the predecessor's word does not change.
  TreeNode** predecessorLink = &node->left;
  while ((*predecessorLink)->right != nullptr) predecessorLink = &(*predecessorLink)->right;
  TreeNode* predecessor = *predecessorLink;

  order_.erase(predecessor->word);
  lookup_.erase(node->word);
  lookup_.erase(predecessor->word);
  node->word = std::move(predecessor->word);
  lookup_.add(node);

  *predecessorLink = predecessor->left;
  releaseNode(predecessor);
  return 1;
}

void WordTree::print(std::FILE* out) const {
  std::fputs("< ", out);
  if (order_.size() == 0) std::fputs("-NO MISPELLED WORDS-", out);
  // The order index holds exactly the tree's words in order: the same listing as an
  // in-order walk of the links, with no stack to grow on a deep tree.
  order_.forEach([out](const TreeNode* node) {
    std::fwrite(node->word.data(), 1, node->word.size(), out);
    std::fputc(' ', out);
  });
  std::fputs(" >\n", out);
}
