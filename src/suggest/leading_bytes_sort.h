// Sorting by a number made of a text's first eight bytes (leadingBytes()), a byte at a
// time (a stable radix sort), then by the whole texts where those numbers are equal: the
// suggestions' index sorts the words of the list and their phonetic keys this way.
#ifndef SPELLCHECK_SUGGEST_LEADING_BYTES_SORT_H_
#define SPELLCHECK_SUGGEST_LEADING_BYTES_SORT_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "leading_bytes.h"

namespace spellcheck {

// Sorts `items` by `less`, given `leading(item)`, a number that orders items as `less`
// does whenever the numbers differ. O(n) steps for the numbers (eight passes at most, each
// working them out again rather than keeping them), and `less` only among items whose
// numbers are equal; room for one more copy of the items. Throws std::bad_alloc, leaving
// `items` in some order.
template <typename Item, typename Leading, typename Less>
void sortByLeadingBytes(std::vector<Item>& items, Leading leading, Less less) {
  std::vector<Item> other(items.size());
  for (int shift = 0; shift < 64; shift += 8) {
    std::array<std::size_t, 257> start{};
    for (const Item& item : items) ++start[((leading(item) >> shift) & 0xFF) + 1];
    if (std::find(start.begin(), start.end(), items.size()) != start.end()) continue;
    for (int b = 0; b < 256; ++b) start[b + 1] += start[b];
    for (const Item& item : items) other[start[(leading(item) >> shift) & 0xFF]++] = item;
    items.swap(other);
  }
  for (std::size_t first = 0; first < items.size();) {
    const std::uint64_t number = leading(items[first]);
    std::size_t end = first + 1;
    while (end < items.size() && leading(items[end]) == number) ++end;
    if (end - first > 1) std::sort(items.begin() + first, items.begin() + end, less);
    first = end;
  }
}

}  // namespace spellcheck

#endif  // SPELLCHECK_SUGGEST_LEADING_BYTES_SORT_H_
