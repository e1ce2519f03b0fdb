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

PrefixTrie::PrefixTrie(const std::vector<std::string_view>& words) {
  // The nodes of one length of beginning at a time, each as the words that begin with it.
  struct Span {
    std::uint32_t first, end;
  };
  const auto clampLength = [](std::size_t length) {
    return static_cast<unsigned char>(std::min<std::size_t>(length, MaxLength));
  };
  Node root;
  // One node for each distinct beginning: a word adds those past what it shares with the
  // word before it. Reserved at once, so the nodes take no room to grow into.
  std::size_t count = 2;  // The root and the end.
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view word = words[i];
    root.shortest = std::min(root.shortest, clampLength(word.size()));
    root.longest = std::max(root.longest, clampLength(word.size()));
    std::size_t shared = 0;
    if (i > 0) {
      const std::string_view before = words[i - 1];
      while (shared < before.size() && shared < word.size() && before[shared] == word[shared]) {
        ++shared;
      }
    }
    count += word.size() - shared;
  }
  nodes_.reserve(count);
  nodes_.push_back(root);
  std::vector<Span> level{{0, static_cast<std::uint32_t>(words.size())}};
  std::vector<Span> next;
  std::size_t levelStart = 0;  // The node of level[0].
  for (std::size_t depth = 0; !level.empty(); ++depth) {
    next.clear();
    const std::size_t made = nodes_.size();  // Nodes up to this level's last.
    for (std::size_t k = 0; k < level.size(); ++k) {
      const Span span = level[k];
      nodes_[levelStart + k].firstChild = static_cast<std::uint32_t>(made + next.size());
      std::uint32_t at = span.first;
      if (at < span.end && words[at].size() == depth) ++at;  // The word that ends here.
      while (at < span.end) {
        Node child;
        child.byte = static_cast<unsigned char>(words[at][depth]);
        const std::uint32_t first = at;
        for (; at < span.end && static_cast<unsigned char>(words[at][depth]) == child.byte; ++at) {
          child.shortest = std::min(child.shortest, clampLength(words[at].size() - depth - 1));
          child.longest = std::max(child.longest, clampLength(words[at].size() - depth - 1));
        }
        next.push_back({first, at});
        nodes_.push_back(child);
      }
    }
    levelStart = made;
    level.swap(next);
  }
  Node end;  // Where the continuations of the last node end.
  end.firstChild = static_cast<std::uint32_t>(nodes_.size());
  nodes_.push_back(end);
}

std::size_t PrefixTrie::memoryBytes() const { return nodes_.capacity() * sizeof(Node); }

bool PrefixTrie::contains(std::string_view word) const {
  if (nodes_.empty()) return false;
  std::uint32_t node = 0;
  for (const char letter : word) {
    const auto byte = static_cast<unsigned char>(letter);
    std::uint32_t child = nodes_[node].firstChild;
    const std::uint32_t end = nodes_[node + 1].firstChild;
    while (child < end && nodes_[child].byte < byte) ++child;
    if (child == end || nodes_[child].byte != byte) return false;
    node = child;
  }
  return nodes_[node].shortest == 0;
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
  if (nodes_[0].shortest == 0 && n <= MaxEdits &&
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
  pending[1] = {nodes_[0].firstChild, nodes_[1].firstChild};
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
    const Node& after = nodes_[here.next + 1];
    ++here.next;
    // The continuations of this node, and of the next one, are wanted soon, when the rows
    // let them: fetched while the row is worked out.
    __builtin_prefetch(&nodes_[node.firstChild]);
    __builtin_prefetch(&nodes_[after.firstChild]);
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
    // the rest of `typed` is longer or shorter than every rest of those words (lengths past
    // 0x7F taken as 0x7F, which can only make that smaller), at most `limit` for some cell.
    const Row shortest = cells(std::min<unsigned>(node.shortest, 0x7F));
    const Row longest = cells(std::min<unsigned>(node.longest, 0x7F));
    const Row gap = lessOrNothing(shortest, at.rest) | lessOrNothing(at.rest, longest);
    if (!someBelow(row + gap, static_cast<unsigned>(limit) + 1)) continue;

    const int last = n - d + MaxEdits;  // The cell for the whole of `typed`.
    if (node.shortest == 0 && last >= 0 && last < Band &&
        static_cast<int>(cell(row, last)) <= limit) {
      found(std::string_view(path.data(), d), static_cast<int>(cell(row, last)));
    }
    if (d == maxDepth || node.firstChild == after.firstChild) continue;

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
    pending[d] = {node.firstChild, after.firstChild};
    unrelatedReady[d] = 0;
  }
}

}  // namespace spellcheck
