/*
 * Keeps node pointers sorted in leaf pages, under inner pages that record each child's smallest
 * node. An addition takes two calls: find() settles the leaf and position, and addAtFound() uses
 * them, splitting full pages on the way up. erase() closes the gap and frees pages that become
 * empty, but does not merge sparse ones. Both changes pass a new smallest node up the parent
 * links, since descents choose children by those nodes. The place of the last addition is a
 * shortcut for the next find(), and erase() drops it.
 */
#include "wordtree/order_index.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

// The position of the first of `count` nodes, in word order, that does not sort before
// `word`.
int firstNotBefore(TreeNode* const* keys, int count, std::string_view word) {
  if (count > 0 && keys[count - 1]->word < word) return count;  // Sorted input lands here.
  int low = 0, high = count;
  while (low < high) {
    const int middle = (low + high) / 2;
    if (keys[middle]->word < word) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

}  // namespace

void OrderIndex::insertKey(Leaf* leaf, int at, TreeNode* node) {
  std::memmove(leaf->keys + at + 1, leaf->keys + at, (leaf->count - at) * sizeof(TreeNode*));
  leaf->keys[at] = node;
  ++leaf->count;
}

void OrderIndex::insertChild(Inner* parent, int at, Page* page, TreeNode* low) {
  const int moved = parent->count - at;
  std::memmove(parent->children + at + 1, parent->children + at, moved * sizeof(Page*));
  std::memmove(parent->lows + at + 1, parent->lows + at, moved * sizeof(TreeNode*));
  parent->children[at] = page;
  parent->lows[at] = low;
  ++parent->count;
  page->parent = parent;
}

OrderIndex::~OrderIndex() {
  if (root_ == nullptr) return;
  // Depth-first, with one cursor per level: the pages are at most a few levels deep.
  Page* page[sizeof(std::size_t) * 8];
  int nextChild[sizeof(std::size_t) * 8];
  int level = height_;
  page[level] = root_;
  nextChild[level] = 0;
  while (level <= height_) {
    if (level == 0) {
      delete static_cast<Leaf*>(page[0]);
      ++level;
      continue;
    }
    Inner* inner = static_cast<Inner*>(page[level]);
    if (nextChild[level] < inner->count) {
      // The cursor moves on before the descent, so coming back up resumes at the next child, and
      // an inner page is deleted only after its children.
      page[level - 1] = inner->children[nextChild[level]++];
      nextChild[level - 1] = 0;
      --level;
    } else {
      delete inner;
      ++level;
    }
  }
}

OrderIndex::Leaf* OrderIndex::leafFor(std::string_view word) const {
  Page* page = root_;
  for (int level = height_; level > 0; --level) {
    const Inner* inner = static_cast<const Inner*>(page);
    // Child 0 is the fallback, so its smallest node is not compared. With smallest words b, f, m,
    // the word "h" sorts before m but not before f, so `low` ends at 2 and child 1 is taken; "a"
    // ends at 1 and takes child 0.
    int low = 1, high = inner->count;  // The first child whose smallest sorts after.
    while (low < high) {
      const int middle = (low + high) / 2;
      if (word < inner->lows[middle]->word) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    page = inner->children[low - 1];
  }
  return static_cast<Leaf*>(page);
}

const OrderIndex::Leaf* OrderIndex::firstLeaf() const {
  const Page* page = root_;
  for (int level = height_; level > 0; --level) {
    page = static_cast<const Inner*>(page)->children[0];
  }
  return static_cast<const Leaf*>(page);
}

// Compares pointers, not words, so it works while the recorded smallest nodes are out of date.
// REQUIRES: `child` is under `parent`; the scan has no other end.
int OrderIndex::childIndex(const Inner* parent, const Page* child) {
  int i = 0;
  while (parent->children[i] != child) ++i;
  return i;
}

OrderIndex::Neighbours OrderIndex::find(std::string_view word) {
  Neighbours found;
  foundLeaf_ = nullptr;
  if (root_ == nullptr) return found;
  // Every leaf holds at least one node. Words that arrive in order belong where the last
  // one went, which spares the descent from the top.
  Leaf* leaf = lastLeaf_;
  // The last leaf serves only when the word lies from its first word up to the next leaf's first;
  // at either end of the list that side has no bound.
  if (leaf == nullptr || (leaf->previous != nullptr && word < leaf->keys[0]->word) ||
      (leaf->next != nullptr && !(word < leaf->next->keys[0]->word))) {
    leaf = leafFor(word);
  }
  // A word that follows the last one added usually goes right after it.
  int at;
  if (leaf == lastLeaf_ && lastAt_ + 1 < leaf->count && leaf->keys[lastAt_]->word < word &&
      !(leaf->keys[lastAt_ + 1]->word < word)) {
    at = lastAt_ + 1;
  } else {
    at = firstNotBefore(leaf->keys, leaf->count, word);
  }
  foundLeaf_ = leaf;
  foundAt_ = at;
  if (at > 0) {
    found.before = leaf->keys[at - 1];
  } else if (leaf->previous != nullptr) {
    found.before = leaf->previous->keys[leaf->previous->count - 1];
  }
  // Only the local `at` steps past the equal entry, so that `after` is the next larger word;
  // `foundAt_` still names the equal one.
  if (at < leaf->count && leaf->keys[at]->word == word) found.equal = leaf->keys[at++];
  if (at < leaf->count) {
    found.after = leaf->keys[at];
  } else if (leaf->next != nullptr) {
    found.after = leaf->next->keys[0];
  }
  return found;
}

void OrderIndex::addAtFound(TreeNode* node) {
  if (root_ == nullptr) {
    Leaf* leaf = new Leaf();
    leaf->keys[0] = node;
    leaf->count = 1;
    root_ = lastLeaf_ = leaf;
    lastAt_ = 0;
    height_ = 0;
    size_ = 1;
    return;
  }
  Leaf* leaf = foundLeaf_;
  const int at = foundAt_;
  foundLeaf_ = nullptr;
  if (leaf->count < Capacity) {
    insertKey(leaf, at, node);
    ++size_;
    lastLeaf_ = leaf;
    lastAt_ = at;
    if (at == 0) smallestChanged(leaf, node);
    return;
  }

  // The leaf is full: it splits, and so may the pages above it. Every page that takes is
  // allocated before anything changes, so running out of memory changes nothing.
  int innerPages = 0;
  // Counts the inner pages the split will need: one for each full page above the leaf up to the
  // first with room, and a new top when none has room.
  for (Inner* page = leaf->parent;; page = page->parent) {
    if (page == nullptr) {
      ++innerPages;  // A new top page.
      break;
    }
    if (page->count < Capacity) break;
    ++innerPages;
  }
  auto right = std::make_unique<Leaf>();
  std::unique_ptr<Inner> spares[sizeof(std::size_t) * 8];
  for (int i = 0; i < innerPages; ++i) spares[i] = std::make_unique<Inner>();

  // Appending after the last word starts a new leaf, so sorted input fills every leaf.
  const bool appending = at == leaf->count && leaf->next == nullptr;
  if (appending) {
    right->keys[0] = node;
    right->count = 1;
    lastLeaf_ = right.get();
    lastAt_ = 0;
  } else {
    // With 64 entries each half keeps 32. A node for position 40 goes to position 8 of the right
    // leaf; one for position 32 goes at the end of the left, so the right leaf's first key stays
    // put.
    const int half = Capacity / 2;
    right->count = Capacity - half;
    std::memcpy(right->keys, leaf->keys + half, right->count * sizeof(TreeNode*));
    leaf->count = half;
    Leaf* into = at <= half ? leaf : right.get();
    lastAt_ = at <= half ? at : at - half;
    insertKey(into, lastAt_, node);
    lastLeaf_ = into;
  }
  right->previous = leaf;
  right->next = leaf->next;
  if (leaf->next != nullptr) leaf->next->previous = right.get();
  leaf->next = right.get();
  ++size_;
  // Comes before the pages above split, because a split copies their smallest nodes into the new
  // page.
  if (at == 0) smallestChanged(leaf, node);

  // Hang the new page beside the one it split from, splitting full pages on the way up.
  Page* page = right.release();
  Page* leftOfPage = leaf;
  TreeNode* low = static_cast<Leaf*>(page)->keys[0];
  int spare = 0;
  for (;;) {
    Inner* parent = leftOfPage->parent;
    if (parent == nullptr) {
      Inner* top = spares[spare++].release();
      top->count = 2;
      top->children[0] = leftOfPage;
      // `root_` and `height_` still describe the old tree here, so firstLeaf() reaches the
      // smallest node under the old top.
      top->lows[0] = firstLeaf()->keys[0];
      top->children[1] = page;
      top->lows[1] = low;
      leftOfPage->parent = page->parent = top;
      root_ = top;
      ++height_;
      return;
    }
    const int slot = childIndex(parent, leftOfPage) + 1;
    if (parent->count < Capacity) {
      insertChild(parent, slot, page, low);
      return;
    }
    Inner* sibling = spares[spare++].release();
    // Sorted input leaves full inner pages behind too: the new page starts a sibling of its own
    // instead of halving the parent.
    if (appending && slot == parent->count) {
      insertChild(sibling, 0, page, low);
    } else {
      const int half = Capacity / 2;
      sibling->count = Capacity - half;
      std::memcpy(sibling->children, parent->children + half, sibling->count * sizeof(Page*));
      std::memcpy(sibling->lows, parent->lows + half, sibling->count * sizeof(TreeNode*));
      parent->count = half;
      // The moved children must name their new parent, or a later walk upwards would search the
      // wrong page for them.
      for (int i = 0; i < sibling->count; ++i) sibling->children[i]->parent = sibling;
      insertChild(slot <= half ? parent : sibling, slot <= half ? slot : slot - half, page, low);
    }
    page = sibling;
    leftOfPage = parent;
    low = sibling->lows[0];
  }
}

// A page's smallest node is that of its first child, so the walk stops at the first page that is
// not child 0 of its parent; nothing above it changes.
void OrderIndex::smallestChanged(Page* page, TreeNode* low) {
  while (page->parent != nullptr) {
    Inner* parent = page->parent;
    const int i = childIndex(parent, page);
    parent->lows[i] = low;
    if (i != 0) return;
    page = parent;
  }
}

void OrderIndex::erase(std::string_view word) {
  Leaf* leaf = leafFor(word);
  const int at = firstNotBefore(leaf->keys, leaf->count, word);
  --leaf->count;
  std::memmove(leaf->keys + at, leaf->keys + at + 1, (leaf->count - at) * sizeof(TreeNode*));
  --size_;
  // The entries have shifted and the leaf may be freed below, so neither remembered place may be
  // used again.
  foundLeaf_ = lastLeaf_ = nullptr;
  if (leaf->count > 0) {
    // Otherwise the pages above would go on comparing words with a node that has left the index.
    if (at == 0) smallestChanged(leaf, leaf->keys[0]);
    return;
  }
  if (leaf->previous != nullptr) leaf->previous->next = leaf->next;
  if (leaf->next != nullptr) leaf->next->previous = leaf->previous;
  removePage(leaf);
}

// Goes up as long as taking out a page empties its parent too. REQUIRES: an empty leaf is already
// out of the leaf list, since it is freed here.
void OrderIndex::removePage(Page* page) {
  for (int level = 0;; ++level) {
    Inner* parent = page->parent;
    const int i = parent != nullptr ? childIndex(parent, page) : 0;
    if (level == 0) {
      delete static_cast<Leaf*>(page);
    } else {
      delete static_cast<Inner*>(page);
    }
    if (parent == nullptr) {
      // The last leaf is gone, and no inner page is left above it.
      root_ = nullptr;
      height_ = 0;
      return;
    }
    const int moved = parent->count - i - 1;
    std::memmove(parent->children + i, parent->children + i + 1, moved * sizeof(Page*));
    std::memmove(parent->lows + i, parent->lows + i + 1, moved * sizeof(TreeNode*));
    --parent->count;
    if (parent->count > 0) {
      if (i == 0) smallestChanged(parent, parent->lows[0]);
      break;
    }
    page = parent;
  }
  // A top page with one child is not needed.
  while (height_ > 0 && root_->count == 1) {
    Inner* top = static_cast<Inner*>(root_);
    root_ = top->children[0];
    // Walks upwards take a null parent as the sign of the top page.
    root_->parent = nullptr;
    delete top;
    --height_;
  }
}
