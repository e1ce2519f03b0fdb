#include "wordtree/word_tree.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

namespace {

// A word's first eight bytes as a number that sorts as they do, a shorter word's missing
// bytes taken as zero: most comparisons of a sort end on it.
std::uint64_t sortKey(const std::string& word) {
  std::uint64_t key = 0;
  const std::size_t length = std::min<std::size_t>(word.size(), 8);
  for (std::size_t i = 0; i < length; ++i) {
    key |= std::uint64_t{static_cast<unsigned char>(word[i])} << (56 - 8 * i);
  }
  return key;
}

}  // namespace

WordTree::WordTree(const WordTreeTuning& tuning)
    : tuning_(tuning), nodePool_(sizeof(TreeNode)), order_(tuning.indexPageCapacity) {}

WordTree::~WordTree() {
  order_.forEach([](TreeNode* node) { node->~TreeNode(); });
  for (TreeNode* node : waiting_) node->~TreeNode();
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

void WordTree::releaseNode(TreeNode* node) const {
  node->~TreeNode();
  nodePool_.release(node);
}

void WordTree::readyLookup() const {
  if (waiting_.empty()) {
    if (!lookupReady_) {
      lookup_.rebuild(order_.size(), [this](auto visit) { order_.forEach(visit); });
      lookupReady_ = true;
    }
    return;
  }
  if (lookupReady_ && checked_ == waiting_.size()) return;
  // Words wait: the table tells which repeat an earlier one, many at a time. Everything
  // that allocates comes before the first change.
  if (!lookupReady_) {
    lookup_.rebuild(0, [](auto) {});
    checked_ = 0;
    lookupReady_ = true;
  }
  std::vector<TreeNode*> repeats;
  repeats.reserve(waiting_.size() - checked_);
  const bool distinct = lookup_.addDistinct(
      waiting_.size() - checked_,
      [this](auto visit) {
        for (std::size_t i = checked_; i < waiting_.size(); ++i) visit(waiting_[i]);
      },
      [&repeats](TreeNode* repeat) { repeats.push_back(repeat); });
  if (!distinct) {
    // The words would not spread over the table: the order index takes over, and the
    // table, built again, may then leave words out.
    lookupReady_ = false;
    linkWaiting();
    readyLookup();
    return;
  }
  // The repeats came in the order they wait in.
  std::size_t kept = checked_;
  std::size_t nextRepeat = 0;
  for (std::size_t i = checked_; i < waiting_.size(); ++i) {
    if (nextRepeat < repeats.size() && waiting_[i] == repeats[nextRepeat]) {
      releaseNode(waiting_[i]);
      ++nextRepeat;
    } else {
      waiting_[kept++] = waiting_[i];
    }
  }
  waiting_.resize(kept);
  checked_ = kept;
}

TreeNode* WordTree::lookUp(std::string_view word) const {
  readyLookup();
  TreeNode* node;
  switch (lookup_.find(word, node)) {
    case WordLookup::Answer::Found:
      return node;
    case WordLookup::Answer::Absent:
      return nullptr;
    case WordLookup::Answer::Unknown:
      break;
  }
  linkWaiting();  // Only the order index can tell.
  return order_.find(word).equal;
}

void WordTree::linkWaiting() const {
  if (waiting_.empty()) return;
  struct Waiting {
    std::uint64_t key;
    std::size_t arrival;
    TreeNode* node;
  };
  // Everything that allocates comes first: on failure the words still wait, unharmed.
  std::vector<Waiting> sorted(waiting_.size());
  for (std::size_t i = 0; i < waiting_.size(); ++i) {
    sorted[i] = Waiting{sortKey(waiting_[i]->word), i, waiting_[i]};
  }
  // Equal words side by side, the first to arrive first: it is the one inserted.
  std::sort(sorted.begin(), sorted.end(), [](const Waiting& a, const Waiting& b) {
    if (a.key != b.key) return a.key < b.key;
    const int order = a.node->word.compare(b.node->word);
    return order != 0 ? order < 0 : a.arrival < b.arrival;
  });
  auto repeatsPrevious = [&sorted](std::size_t i) {
    return i > 0 && sorted[i].node->word == sorted[i - 1].node->word;
  };
  std::size_t repeatCount = 0;
  for (std::size_t i = 0; i < sorted.size(); ++i) repeatCount += repeatsPrevious(i);
  std::vector<TreeNode*> repeats;
  repeats.reserve(repeatCount);
  std::size_t distinct = 0;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (repeatsPrevious(i)) {
      repeats.push_back(sorted[i].node);
    } else {
      sorted[distinct++] = sorted[i];
    }
  }
  std::vector<TreeNode*> inOrder(distinct);
  for (std::size_t i = 0; i < distinct; ++i) inOrder[i] = sorted[i].node;
  std::vector<Waiting> rightSpine;  // The nodes whose right link may still change.
  rightSpine.reserve(distinct);
  order_.assign(inOrder.data(), inOrder.size());

  // Repeats were never checked, so none is in the table; the table lacks the words not
  // yet checked, and is built again when next needed.
  for (TreeNode* repeat : repeats) releaseNode(repeat);
  if (checked_ != waiting_.size()) lookupReady_ = false;
  checked_ = 0;

  // The tree the inserts would have made, built in word order: a node is the right child
  // of the nearest node before it that arrived earlier, and takes as its left child the
  // top of the nodes between them, all of which arrived later.
  for (std::size_t i = 0; i < distinct; ++i) {
    const Waiting& next = sorted[i];
    TreeNode* below = nullptr;
    while (!rightSpine.empty() && rightSpine.back().arrival > next.arrival) {
      below = rightSpine.back().node;
      rightSpine.pop_back();
    }
    next.node->left = below;
    next.node->right = nullptr;
    if (!rightSpine.empty()) rightSpine.back().node->right = next.node;
    rightSpine.push_back(next);
  }
  root = rightSpine.front().node;
  std::vector<TreeNode*>().swap(waiting_);
}

const TreeNode* WordTree::rootNode() const {
  linkWaiting();
  return root;
}

void WordTree::add(std::string_view word) {
  if (root != nullptr) {
    insert(word);
    return;
  }
  // A line repeated at once costs nothing; other repeats are sorted out in batches: few
  // of them, since the table then grows but seldom, and each at most twice the words
  // already checked, so the repeats held at once stay within that.
  if (!waiting_.empty() && waiting_.back()->word == word) return;
  if (waiting_.size() - checked_ >= std::max(2 * checked_, tuning_.minRepeatBatch)) readyLookup();
  if (root != nullptr) {  // The order index took over.
    insert(word);
    return;
  }
  makeWaitingNode(word);
}

TreeNode* WordTree::makeWaitingNode(std::string_view word) {
  if (waiting_.size() == waiting_.capacity()) {
    waiting_.reserve(std::max<std::size_t>(64, 2 * waiting_.size()));
  }
  TreeNode* node = makeNode(word);
  waiting_.push_back(node);  // Cannot throw: there is room.
  return node;
}

int WordTree::insert(std::string_view word) {
  // The table, when up, rejects most repeats and keeps the place a new word takes in it;
  // room is made first, so that place stays valid and nothing later can throw. While the
  // tree has no links the table is readied, and a new word just waits.
  WordLookup::Place place;
  if (lookupReady_ || root == nullptr) {
    readyLookup();
    lookup_.reserveOneMore();
    TreeNode* present;
    const WordLookup::Answer answer = lookup_.find(word, present, place);
    if (answer == WordLookup::Answer::Found) return 0;
    if (root == nullptr && answer == WordLookup::Answer::Absent) {
      TreeNode* node = makeWaitingNode(word);
      ++checked_;
      if (!lookup_.addAt(place, node)) {
        // A word was left out of the table, which only the order index can then answer
        // for. Should linking fail, the table is built again before it is used.
        lookupReady_ = false;
        linkWaiting();
        readyLookup();
      }
      return 1;
    }
    linkWaiting();  // Only the order index can tell; it holds no waiting words.
  }
  const OrderIndex::Neighbours around = order_.find(word);
  if (around.equal != nullptr) {
    // Where the words come from a document, most are repeats: once they are common, the
    // lookup table rejects them at once instead of the order index.
    if (!lookupReady_ && ++repeats_ > order_.size() / 4) readyLookup();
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
  linkWaiting();  // The links are needed from here on.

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
  linkWaiting();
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
