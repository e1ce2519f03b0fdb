#include "prefix_trie.h"

#include <algorithm>
#include <array>
#include <string>

namespace spellcheck {

namespace {

unsigned char fold(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Distances past MaxEdits are all this: the walk needs to know no more of them.
constexpr int Far = PrefixTrie::MaxEdits + 1;
// One row of the distance table, kept to the cells that can be within MaxEdits: the row of
// a beginning of d bytes holds the distances to the beginnings of `typed` of d - MaxEdits
// ... d + MaxEdits bytes, in that order, one cell per byte of a 64-bit word (cell o in
// bits 8o to 8o + 7), so that a row is worked out in a few word operations: the walk
// spends most of its time here, and this is about twice as fast as a loop over the cells
// (bench/suggest_quality.sh).
constexpr int Band = 2 * PrefixTrie::MaxEdits + 1;
static_assert(Band <= 7, "a row, and a carry into the byte after it, fit in 64 bits");
using Row = std::uint64_t;

constexpr Row cells(std::uint64_t byte) {
  Row row = 0;
  for (int o = 0; o < Band; ++o) row |= byte << (8 * o);
  return row;
}
constexpr Row Ones = cells(0x01);
constexpr Row FarRow = cells(Far);
constexpr Row High = cells(0x80);
constexpr Row Low7 = cells(0x7F);
constexpr Row Used = cells(0xFF);

unsigned cell(Row row, int o) { return static_cast<unsigned>((row >> (8 * o)) & 0xFF); }

// Cell by cell, the smaller of `a` and `b`. REQUIRES: every cell below 0x80.
Row least(Row a, Row b) {
  const Row aNotBelow = (((a | High) - b) & High) >> 7;  // 1 where a >= b.
  const Row pick = aNotBelow * 0xFF;
  return (b & pick) | (a & ~pick);
}

// Cell by cell, a - b, or 0 where b is larger. REQUIRES: every cell below 0x80.
Row lessOrNothing(Row a, Row b) {
  const Row difference = (a | High) - b;
  const Row notBelow = (difference & High) >> 7;
  return difference & Low7 & (notBelow * 0xFF);
}

// Whether some cell of `row` is below `value`. REQUIRES: value <= 0x80.
bool someBelow(Row row, unsigned value) { return ((row - cells(value)) & ~row & High) != 0; }

// Whether some cell of `row` is below the same cell of `most`. REQUIRES: every cell of
// both below 0x7F.
bool someCellBelow(Row row, Row most) { return (((most | High) - (row + Ones)) & High) != 0; }

// `row` with Far in each cell above the same cell of `most`. REQUIRES: every cell of both
// below 0x80.
Row heldTo(Row row, Row most) {
  const Row within = (((most | High) - row) & High) >> 7;  // 1 where most >= row.
  const Row keep = within * 0xFF;
  return (row & keep) | (FarRow & ~keep);
}

// 1 in each cell where `a` and `b` hold the same byte, else 0.
Row sameCells(Row a, Row b) {
  const Row x = a ^ b;
  const Row zero = ~(((x & Low7) + Low7) | x | Low7) & High;
  return zero >> 7;
}

}  // namespace

namespace {

// The words of a TrieWords, by their place in the trie's order.
class WordsInOrder {
 public:
  explicit WordsInOrder(const TrieWords& words) : words_(words) {}
  std::size_t size() const { return words_.count; }
  std::size_t length(std::size_t i) const {
    const std::uint32_t k = text(i);
    return words_.starts[k + 1] - words_.starts[k];
  }
  unsigned char byte(std::size_t i, std::size_t depth) const {
    const std::uint32_t k = text(i);
    const std::size_t at =
        words_.backwards ? words_.starts[k + 1] - 1 - depth : words_.starts[k] + depth;
    return static_cast<unsigned char>(words_.bytes[at]);
  }

 private:
  std::uint32_t text(std::size_t i) const {
    return words_.order != nullptr ? words_.order[i] : static_cast<std::uint32_t>(i);
  }
  const TrieWords& words_;
};

}  // namespace

void WordStore::add(std::string_view word) {
  const std::size_t size = bytes.size();
  bytes.insert(bytes.end(), word.begin(), word.end());
  try {
    starts.push_back(static_cast<std::uint32_t>(bytes.size()));
  } catch (...) {
    bytes.resize(size);
    throw;
  }
}

TrieWords WordStore::laidOut() const {
  TrieWords words;
  words.bytes = bytes.data();
  words.starts = starts.data();
  words.count = size();
  return words;
}

PrefixTrie::PrefixTrie(const std::vector<std::string_view>& words) {
  WordStore store;
  for (const std::string_view word : words) store.add(word);
  *this = PrefixTrie(store.laidOut());
}

PrefixTrie::PrefixTrie(const TrieWords& laidOut) {
  const WordsInOrder words(laidOut);
  const auto clampLength = [](std::size_t length) {
    return static_cast<int>(std::min<std::size_t>(length, MaxLength));
  };
  // The fewest and most bytes past a node, as they are worked out.
  struct Lengths {
    int shortest = MaxLength, longest = 0;
    void add(int length) {
      shortest = std::min(shortest, length);
      longest = std::max(longest, length);
    }
    unsigned char packed() const { return static_cast<unsigned char>(shortest | longest << 4); }
  };
  Lengths root;
  // One node for each distinct beginning: a word adds those past what it shares with the
  // word before it. Reserved at once, so the nodes take no room to grow into.
  // The levels' lists are reserved to the widest level, counted the same way: the nodes of
  // a word's own beginnings are those of shared + 1 to all its bytes.
  std::size_t count = 2;  // The root and the end.
  std::vector<std::uint32_t> widthChanges;  // Of each length of beginning on the one before.
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::size_t length = words.length(i);
    root.add(clampLength(length));
    std::size_t shared = 0;
    if (i > 0) {
      const std::size_t before = words.length(i - 1);
      while (shared < before && shared < length &&
             words.byte(i - 1, shared) == words.byte(i, shared)) {
        ++shared;
      }
    }
    count += length - shared;
    if (shared < length) {
      if (widthChanges.size() < length + 2) widthChanges.resize(length + 2, 0);
      ++widthChanges[shared + 1];
      --widthChanges[length + 1];  // Wraps around, as the sum does.
    }
  }
  std::uint32_t width = 1, widest = 1;  // The root's level.
  for (std::size_t d = 1; d < widthChanges.size(); ++d) {
    width += widthChanges[d];
    widest = std::max(widest, width);
  }
  widthChanges = std::vector<std::uint32_t>();
  nodes_.reserve(count);
  blockFirst_.reserve((count >> BlockBits) + 1);
  Node rootNode;
  rootNode.lengths = root.packed();
  nodes_.push_back(rootNode);
  levelStarts_.push_back(0);
  // Node i's continuations are placed in the order of i, so each block's first is known
  // before the rest of its nodes are.
  std::size_t placed = 0;
  const auto placeFirstChild = [this, &placed](std::size_t first) {
    if ((placed & ((std::size_t{1} << BlockBits) - 1)) == 0) {
      blockFirst_.push_back(static_cast<std::uint32_t>(first));
    }
    nodes_[placed].childOffset = static_cast<std::uint16_t>(first - blockFirst_.back());
    ++placed;
  };
  // The nodes of one length of beginning at a time, each as the words that begin with it:
  // node k of the level has the words from the end of node k - 1's (0 for the first) to
  // `level[k]`. Shorter words that ended above it come first among them, and are passed.
  std::vector<std::uint32_t> level, next;
  level.reserve(widest);
  next.reserve(widest);
  level.push_back(static_cast<std::uint32_t>(words.size()));
  for (std::size_t depth = 0; !level.empty(); ++depth) {
    next.clear();
    const std::size_t made = nodes_.size();  // Nodes up to this level's last.
    levelStarts_.push_back(static_cast<std::uint32_t>(made));
    std::uint32_t at = 0;
    for (const std::uint32_t end : level) {
      placeFirstChild(made + next.size());
      while (at < end && words.length(at) <= depth) ++at;  // Words that end here or above.
      while (at < end) {
        Node child;
        child.byte = words.byte(at, depth);
        Lengths lengths;
        for (; at < end && words.byte(at, depth) == child.byte; ++at) {
          lengths.add(clampLength(words.length(at) - depth - 1));
        }
        child.lengths = lengths.packed();
        next.push_back(at);
        nodes_.push_back(child);
      }
    }
    level.swap(next);
  }
  nodes_.emplace_back();  // Where the continuations of the last node end.
  placeFirstChild(nodes_.size() - 1);
  levelStarts_.shrink_to_fit();
}

std::size_t PrefixTrie::memoryBytes() const {
  return nodes_.capacity() * sizeof(Node) +
         (blockFirst_.capacity() + levelStarts_.capacity()) * sizeof(std::uint32_t);
}

std::uint32_t PrefixTrie::find(std::string_view word) const {
  if (nodes_.empty()) return NoNode;
  std::uint32_t node = 0;
  for (const char letter : word) {
    const auto byte = static_cast<unsigned char>(letter);
    std::uint32_t child = firstChild(node);
    const std::uint32_t end = firstChild(node + 1);
    while (child < end && nodes_[child].byte < byte) ++child;
    if (child == end || nodes_[child].byte != byte) return NoNode;
    node = child;
  }
  return nodes_[node].shortest() == 0 ? node : NoNode;
}

std::size_t PrefixTrie::lengthAt(std::uint32_t node) const {
  return static_cast<std::size_t>(std::upper_bound(levelStarts_.begin(), levelStarts_.end(), node) -
                                  levelStarts_.begin() - 1);
}

void PrefixTrie::spell(std::uint32_t node, std::string& out) const {
  std::size_t depth = lengthAt(node);
  out.resize(depth);
  for (; depth > 0; --depth) {
    out[depth - 1] = static_cast<char>(nodes_[node].byte);
    // The parent is the last node of the level above whose continuations start at or
    // before this one: those of the nodes after it start past it.
    std::uint32_t low = levelStarts_[depth - 1], high = levelStarts_[depth] - 1;
    while (low < high) {
      const std::uint32_t middle = low + (high - low + 1) / 2;
      if (firstChild(middle) <= node) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    node = low;
  }
}

void PrefixTrie::forEachWord(
    const std::function<void(std::string_view word, std::uint32_t node)>& visit) const {
  if (nodes_.empty()) return;
  if (nodes_[0].shortest() == 0) visit(std::string_view(), 0);
  struct Pending {
    std::uint32_t next, end;
  };
  std::vector<Pending> pending{{firstChild(0), firstChild(1)}};
  std::string path;
  while (!pending.empty()) {
    Pending& here = pending.back();
    if (here.next == here.end) {
      pending.pop_back();
      if (!path.empty()) path.pop_back();
      continue;
    }
    const std::uint32_t node = here.next++;
    path.push_back(static_cast<char>(nodes_[node].byte));
    if (nodes_[node].shortest() == 0) visit(path, node);
    pending.push_back({firstChild(node), firstChild(node + 1)});
  }
}

void PrefixTrie::forEachWithin(std::string_view typed, int limit, const Found& found) const {
  forEachWithin(typed, limit, 0, found);
}

void PrefixTrie::forEachWithin(std::string_view typed, int limit, int tight,
                               const Found& found) const {
  if (nodes_.empty()) return;
  const int n = static_cast<int>(typed.size());
  const auto q = [&typed](int j) { return fold(static_cast<unsigned char>(typed[j])); };

  // Beginnings longer than n + limit are farther than limit from every beginning of
  // `typed`, so the walk never goes deeper.
  const int maxDepth = n + limit;
  // For the row of each depth d: the typed byte that each cell's beginning ends with
  // (`ending`) and the one before it (`before`), to compare with the node's byte for a
  // replace and a swap; which cells lie within `typed` (`inside`); which may end a swap
  // (`swappable`); and how many bytes of `typed` follow each cell (`rest`, up to 0x7F).
  // And the most each cell may hold (`most`: limit - 1 for the first `tight` beginnings of
  // `typed`, else limit), and the most the cell one beginning longer may hold (`mostNext`).
  struct Depth {
    Row ending = 0, before = 0, inside = 0, swappable = 0, rest = 0, most = 0, mostNext = 0;
  };
  const auto mostAt = [tight, limit](int j) { return j < tight ? limit - 1 : limit; };
  std::vector<Depth> depths(maxDepth + 1);
  for (int d = 0; d <= maxDepth; ++d) {
    for (int o = 0; o < Band; ++o) {
      const int j = d - MaxEdits + o;  // The cell's beginning of `typed`.
      const int shift = 8 * o;
      if (j >= 1 && j <= n) depths[d].ending |= Row{q(j - 1)} << shift;
      if (j >= 2 && j <= n) {
        depths[d].before |= Row{q(j - 2)} << shift;
        depths[d].swappable |= Row{0xFF} << shift;
      }
      if (j >= 0 && j <= n) {
        depths[d].inside |= Row{0xFF} << shift;
        depths[d].rest |= Row(std::min(n - j, 0x7F)) << shift;
      }
      depths[d].most |= Row(std::max(mostAt(j), 0)) << shift;
      depths[d].mostNext |= Row(std::max(mostAt(j + 1), 0)) << shift;
    }
  }
  std::vector<Row> rows(maxDepth + 1);          // rows[d]: the row of the beginning d bytes long.
  std::string path(maxDepth, '\0');             // The bytes of the beginning being looked at.
  std::vector<unsigned char> folded(maxDepth);  // The same, folded.
  // The empty beginning: j bytes of `typed` left out, while each is within its most.
  bool within = true;
  for (int j = 0; j <= std::min(n, MaxEdits); ++j) {
    within = within && j <= mostAt(j);
    rows[0] |= Row(within ? j : Far) << (8 * (j + MaxEdits));
  }
  for (int o = 0; o < Band; ++o) {
    const int j = o - MaxEdits;
    if (j < 0 || j > std::min(n, MaxEdits)) rows[0] |= Row{Far} << (8 * o);
  }
  if (nodes_[0].shortest() == 0 && n <= MaxEdits &&
      static_cast<int>(cell(rows[0], n + MaxEdits)) <= limit) {
    found(std::string_view(), n);
  }
  if (maxDepth == 0) return;  // Only the empty word was near enough.

  // At each depth, the nodes of that depth still to look at: the rest of the continuations
  // of the beginning one shorter.
  struct Pending {
    std::uint32_t next, end;
  };
  std::vector<Pending> pending(maxDepth + 1);
  // The bytes (folded) that a node of each depth may have to be worth a look, when its
  // parent has spent every edit (no cell below `limit`): it can then only go on by
  // matching the next typed byte of a cell, or by a swap with its parent. Any byte may
  // when `narrowed[d]` is false.
  std::vector<std::array<std::uint64_t, 4>> allowed(maxDepth + 1);
  std::vector<char> narrowed(maxDepth + 1, 0);
  // At each depth, the row of a node whose byte is none of the typed bytes near it, for
  // the children of the parent being looked at, once `unrelatedReady[d]`.
  std::vector<Row> unrelatedRow(maxDepth + 1);
  std::vector<char> unrelatedReady(maxDepth + 1, 0);

  int d = 1;
  pending[1] = {firstChild(0), firstChild(1)};
  while (d > 0) {
    Pending& here = pending[d];
    if (narrowed[d]) {
      const std::array<std::uint64_t, 4> bytes = allowed[d];
      // In registers: the bytes read could alias `here`.
      std::uint32_t next = here.next;
      const std::uint32_t end = here.end;
      for (; next != end; ++next) {
        const int byte = fold(nodes_[next].byte);
        if (((bytes[byte >> 6] >> (byte & 63)) & 1) != 0) break;
      }
      here.next = next;
    }
    if (here.next == here.end) {
      --d;
      continue;
    }
    const Node& node = nodes_[here.next];
    const std::uint32_t children = firstChild(here.next);
    const std::uint32_t childrenEnd = firstChild(here.next + 1);
    ++here.next;
    // The continuations of this node, and of the next one, are wanted soon, when the rows
    // let them: fetched while the row is worked out.
    __builtin_prefetch(&nodes_[children]);
    __builtin_prefetch(&nodes_[childrenEnd]);
    const unsigned c = fold(node.byte);
    path[d - 1] = static_cast<char>(node.byte);
    folded[d - 1] = static_cast<unsigned char>(c);
    const unsigned previous = d >= 2 ? folded[d - 2] : 0;
    const Depth& at = depths[d];
    const Row up = rows[d - 1];
    const Row upTwo = rows[d >= 2 ? d - 2 : 0];

    // Each cell: the cell above-left plus one unless the bytes match (replace), the cell
    // above plus one (a byte the word has that `typed` lacks), two up and two left plus one
    // where the two bytes are swapped; then the cell to the left plus one (a byte `typed`
    // has that the word lacks), which can chain over two cells before it reaches Far.
    const Row byteRow = cells(c);
    const Row matches = sameCells(byteRow, at.ending);
    const Row swapMatches = sameCells(byteRow, at.before);
    // A byte that is none of the typed bytes near this depth gives the same row under one
    // parent whatever it is: worked out once, for the first such child.
    const bool unrelated = (matches | swapMatches) == 0;
    Row row;
    if (unrelated && unrelatedReady[d]) {
      row = unrelatedRow[d];
    } else {
      row = up + (Ones - matches);
      row = least(row, ((up >> 8) | (Row{Far} << (8 * (Band - 1)))) + Ones);
      if (d >= 2 && c != previous && swapMatches != 0) {
        const Row swapped =
            swapMatches & sameCells(cells(previous), at.ending) & (at.swappable & Ones);
        const Row pick = swapped * 0xFF;
        row = least(row, ((upTwo + Ones) & pick) | (FarRow & ~pick));
      }
      if (d <= MaxEdits) {  // The cell of the empty beginning of `typed` is d.
        const int o = MaxEdits - d;
        row = (row & ~(Row{0xFF} << (8 * o))) | (Row(d) << (8 * o));
      }
      row = least(row, FarRow);
      row = (row & at.inside) | (FarRow & ~at.inside);
      row = heldTo(row, at.most);
      // (A cell of Far - 1 or more gives the next one Far at best: no change.)
      for (int chain = 0; chain < MaxEdits && someBelow(row, Far - 1); ++chain) {
        row = least(row, (((row << 8) | Far) & Used) + Ones);
        row = (row & at.inside) | (FarRow & ~at.inside);
        row = heldTo(row, at.most);
      }
      row = least(row, FarRow);
      if (unrelated) {
        unrelatedRow[d] = row;
        unrelatedReady[d] = 1;
      }
    }
    rows[d] = row;

    // Whether some word below can be near enough: a cell's distance plus the bytes by which
    // the rest of `typed` is longer or shorter than every rest of those words, at most
    // `limit` for some cell. A longest of MaxLength may be any length: taken as 0x7F, past
    // every rest of `typed` a cell holds.
    const Row shortest = cells(static_cast<unsigned>(node.shortest()));
    const Row longest =
        cells(node.longest() == MaxLength ? 0x7F : static_cast<unsigned>(node.longest()));
    const Row gap = lessOrNothing(shortest, at.rest) | lessOrNothing(at.rest, longest);
    if (!someBelow(row + gap, static_cast<unsigned>(limit) + 1)) continue;

    const int last = n - d + MaxEdits;  // The cell for the whole of `typed`.
    if (node.shortest() == 0 && last >= 0 && last < Band &&
        static_cast<int>(cell(row, last)) <= limit) {
      found(std::string_view(path.data(), d), static_cast<int>(cell(row, last)));
    }
    if (d == maxDepth || children == childrenEnd) continue;

    narrowed[d + 1] = !someCellBelow(row, at.mostNext);
    if (narrowed[d + 1]) {
      // A child's cell can stay within its most only by a byte that matches where this
      // row has the most of the cell after, or by swapping with this node's byte where the
      // row above has less.
      std::array<std::uint64_t, 4>& bytes = allowed[d + 1];
      bytes = {0, 0, 0, 0};
      const auto allow = [&bytes](int byte) {
        bytes[byte >> 6] |= std::uint64_t{1} << (byte & 63);
      };
      for (int o = 0; o < Band; ++o) {
        const int j = d - MaxEdits + o;
        if (j < 0 || j >= n) continue;
        const unsigned most = cell(at.mostNext, o);
        if (cell(row, o) == most) allow(q(j));
        if (j >= 1 && cell(up, o) < most && c == q(j)) {
          allow(q(j - 1));  // up's cell o is j - 1.
        }
      }
    }
    ++d;
    pending[d] = {children, childrenEnd};
    unrelatedReady[d] = 0;
  }
}

}  // namespace spellcheck
