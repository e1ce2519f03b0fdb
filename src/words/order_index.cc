#include "order_index.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace spellcheck {

int OrderIndex::firstNotBefore(TreeNode* const* nodes, int count, std::string_view word) const {
  int low = 0, high = count;
  while (low < high) {
    const int middle = (low + high) / 2;
    if (sortsBefore(nodes[middle]->word, word)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

OrderIndex::OrderIndex(int pageCapacity, std::uint64_t* steps)
    : capacity_(std::clamp(pageCapacity, MinPageCapacity, MaxPageCapacity)), steps_(steps) {}

template <typename PageType>
void OrderIndex::insertEntry(PageType* page, int at, const typename PageType::Entry& entry) {
  std::memmove(page->entries + at + 1, page->entries + at,
               (page->count - at) * sizeof(typename PageType::Entry));
  page->entries[at] = entry;
  ++page->count;
}

template <typename PageType>
void OrderIndex::moveUpperHalf(PageType* page, PageType* sibling) const {
  const int half = capacity_ / 2;
  sibling->count = page->count - half;
  std::memcpy(sibling->entries, page->entries + half,
              sibling->count * sizeof(typename PageType::Entry));
  page->count = half;
}

OrderIndex::~OrderIndex() {
  // Page by page from the last: down to a page with nothing under it, free it, and cut it
  // off its parent. Needs no stack, however deep the pages are.
  while (root_ != nullptr) {
    Page* page = root_;
    int level = height_;
    while (level > 0 && page->count > 0) {
      page = static_cast<Inner*>(page)->entries[page->count - 1].page;
      --level;
    }
    Inner* parent = page->parent;
    if (level == 0) {
      delete static_cast<Leaf*>(page);
    } else {
      delete static_cast<Inner*>(page);
    }
    if (parent == nullptr)
      root_ = nullptr;
    else
      --parent->count;
  }
}

OrderIndex::Leaf* OrderIndex::leafFor(std::string_view word) const {
  Page* page = root_;
  for (int level = height_; level > 0; --level) {
    const Inner* inner = static_cast<const Inner*>(page);
    int low = 1, high = inner->count;  // The first child whose smallest sorts after.
    while (low < high) {
      const int middle = (low + high) / 2;
      if (sortsBefore(word, inner->entries[middle].low->word)) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    page = inner->entries[low - 1].page;
  }
  return static_cast<Leaf*>(page);
}

const OrderIndex::Leaf* OrderIndex::firstLeaf() const {
  const Page* page = root_;
  for (int level = height_; level > 0; --level) {
    page = static_cast<const Inner*>(page)->entries[0].page;
  }
  return static_cast<const Leaf*>(page);
}

int OrderIndex::childIndex(const Inner* parent, const Page* child) {
  int i = 0;
  while (parent->entries[i].page != child) ++i;
  return i;
}

OrderIndex::Neighbours OrderIndex::find(std::string_view word) const {
  Neighbours found;
  if (root_ == nullptr) return found;
  // Every leaf holds at least one node.
  Leaf* leaf = leafFor(word);
  int at = firstNotBefore(leaf->entries, leaf->count, word);
  found.place.leaf = leaf;
  found.place.at = at;
  if (at > 0) {
    found.before = leaf->entries[at - 1];
  } else if (leaf->previous != nullptr) {
    found.before = leaf->previous->entries[leaf->previous->count - 1];
  }
  if (at < leaf->count && leaf->entries[at]->word == word) found.equal = leaf->entries[at++];
  if (at < leaf->count) {
    found.after = leaf->entries[at];
  } else if (leaf->next != nullptr) {
    found.after = leaf->next->entries[0];
  }
  return found;
}

void OrderIndex::addAt(const Place& place, TreeNode* node) {
  if (root_ == nullptr) {
    Leaf* leaf = new Leaf();
    leaf->entries[0] = node;
    leaf->count = 1;
    root_ = leaf;  // The height of an empty index is 0 already.
    size_ = 1;
    return;
  }
  Leaf* leaf = place.leaf;
  const int at = place.at;
  if (leaf->count < capacity_) {
    insertEntry(leaf, at, node);
    ++size_;
    return;
  }

  // The leaf is full: it splits, and so may the pages above it. Every page that takes is
  // allocated before anything changes, so running out of memory changes nothing.
  int innerPages = 0;
  for (Inner* page = leaf->parent;; page = page->parent) {
    if (page == nullptr) {
      ++innerPages;  // A new top page.
      break;
    }
    if (page->count < capacity_) break;
    ++innerPages;
  }
  auto right = std::make_unique<Leaf>();
  std::vector<std::unique_ptr<Inner>> spares(static_cast<std::size_t>(innerPages));
  for (std::unique_ptr<Inner>& spare : spares) spare = std::make_unique<Inner>();

  // Appending after the last word starts a new leaf, so sorted input fills every leaf.
  const bool appending = at == leaf->count && leaf->next == nullptr;
  if (appending) {
    insertEntry(right.get(), 0, node);
  } else {
    moveUpperHalf(leaf, right.get());
    const bool intoLeft = at <= leaf->count;
    if (intoLeft) {
      insertEntry(leaf, at, node);
    } else {
      insertEntry(right.get(), at - leaf->count, node);
    }
  }
  right->previous = leaf;
  right->next = leaf->next;
  if (leaf->next != nullptr) leaf->next->previous = right.get();
  leaf->next = right.get();
  ++size_;

  // Hang the new page beside the one it split from, splitting full pages on the way up.
  Child added = {right.get(), right->entries[0]};
  right.release();
  Page* leftOfAdded = leaf;
  std::size_t spare = 0;
  for (;;) {
    Inner* parent = leftOfAdded->parent;
    if (parent == nullptr) {
      Inner* top = spares[spare++].release();
      insertEntry(top, 0, Child{leftOfAdded, firstLeaf()->entries[0]});
      insertEntry(top, 1, added);
      leftOfAdded->parent = added.page->parent = top;
      root_ = top;
      ++height_;
      return;
    }
    const int slot = childIndex(parent, leftOfAdded) + 1;
    if (parent->count < capacity_) {
      insertEntry(parent, slot, added);
      added.page->parent = parent;
      return;
    }
    Inner* sibling = spares[spare++].release();
    Inner* into = sibling;
    int intoSlot = 0;
    if (!appending) {  // Appending, the new page is the last on every level.
      moveUpperHalf(parent, sibling);
      for (int i = 0; i < sibling->count; ++i) sibling->entries[i].page->parent = sibling;
      const bool intoLeft = slot <= parent->count;
      into = intoLeft ? parent : sibling;
      intoSlot = intoLeft ? slot : slot - parent->count;
    }
    insertEntry(into, intoSlot, added);
    added.page->parent = into;
    added = Child{sibling, sibling->entries[0].low};
    leftOfAdded = parent;
  }
}

void OrderIndex::assign(TreeNode* const* nodes, std::size_t count) {
  if (count == 0) return;
  const std::size_t capacity = static_cast<std::size_t>(capacity_);
  // Full pages, level by level: pages per level, the leaves first.
  std::vector<std::size_t> pages{(count + capacity - 1) / capacity};
  std::size_t innerPages = 0;
  while (pages.back() > 1) {
    pages.push_back((pages.back() + capacity - 1) / capacity);
    innerPages += pages.back();
  }
  // Every page is allocated before any is wired, and this index changes only at the end,
  // so running out of memory changes nothing.
  std::vector<std::unique_ptr<Leaf>> leaves(pages[0]);
  for (std::unique_ptr<Leaf>& leaf : leaves) leaf = std::make_unique<Leaf>();
  std::vector<std::unique_ptr<Inner>> inners(innerPages);
  for (std::unique_ptr<Inner>& inner : inners) inner = std::make_unique<Inner>();

  std::vector<Child> level;  // The pages of the level just built, with their smallest.
  level.reserve(leaves.size());
  for (std::size_t i = 0; i < leaves.size(); ++i) {
    Leaf* leaf = leaves[i].get();
    const std::size_t from = i * capacity;
    leaf->count = static_cast<int>(std::min(capacity, count - from));
    std::memcpy(leaf->entries, nodes + from, leaf->count * sizeof(Leaf::Entry));
    leaf->previous = i > 0 ? leaves[i - 1].get() : nullptr;
    leaf->next = i + 1 < leaves.size() ? leaves[i + 1].get() : nullptr;
    level.push_back(Child{leaf, leaf->entries[0]});
  }
  std::vector<Child> above;
  std::size_t nextInner = 0;
  while (level.size() > 1) {
    above.clear();
    for (std::size_t from = 0; from < level.size(); from += capacity) {
      Inner* inner = inners[nextInner++].get();
      inner->count = static_cast<int>(std::min(capacity, level.size() - from));
      for (int i = 0; i < inner->count; ++i) {
        inner->entries[i] = level[from + i];
        inner->entries[i].page->parent = inner;
      }
      above.push_back(Child{inner, inner->entries[0].low});
    }
    level.swap(above);
  }

  root_ = level[0].page;
  height_ = static_cast<int>(pages.size()) - 1;
  size_ = count;
  for (std::unique_ptr<Leaf>& leaf : leaves) leaf.release();
  for (std::unique_ptr<Inner>& inner : inners) inner.release();
}

void OrderIndex::smallestChanged(Page* page, TreeNode* low) {
  while (page->parent != nullptr) {
    Inner* parent = page->parent;
    const int i = childIndex(parent, page);
    parent->entries[i].low = low;
    if (i != 0) return;
    page = parent;
  }
}

void OrderIndex::erase(std::string_view word) {
  Leaf* leaf = leafFor(word);
  const int at = firstNotBefore(leaf->entries, leaf->count, word);
  --leaf->count;
  std::memmove(leaf->entries + at, leaf->entries + at + 1,
               (leaf->count - at) * sizeof(Leaf::Entry));
  --size_;
  if (leaf->count > 0) {
    if (at == 0) smallestChanged(leaf, leaf->entries[0]);
    return;
  }
  if (leaf->previous != nullptr) leaf->previous->next = leaf->next;
  if (leaf->next != nullptr) leaf->next->previous = leaf->previous;
  removePage(leaf);
}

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
      root_ = nullptr;  // It was a leaf: the height is 0.
      return;
    }
    --parent->count;
    std::memmove(parent->entries + i, parent->entries + i + 1,
                 (parent->count - i) * sizeof(Inner::Entry));
    if (parent->count > 0) {
      if (i == 0) smallestChanged(parent, parent->entries[0].low);
      break;
    }
    page = parent;
  }
  // A top page with one child is not needed.
  while (height_ > 0 && root_->count == 1) {
    Inner* top = static_cast<Inner*>(root_);
    root_ = top->entries[0].page;
    root_->parent = nullptr;
    delete top;
    --height_;
  }
}

}  // namespace spellcheck
