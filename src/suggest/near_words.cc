#include "near_words.h"

#include <algorithm>
#include <string>
#include <utility>

#include "leading_bytes_sort.h"

namespace spellcheck {

namespace {

std::string backwards(std::string_view text) { return std::string(text.rbegin(), text.rend()); }

}  // namespace

NearWords::NearWords(const std::vector<std::string_view>& words) {
  WordStore store;
  for (const std::string_view word : words) store.add(word);
  *this = NearWords(store.laidOut());
}

NearWords::NearWords(const TrieWords& words) {
  // The words' order read backwards, sorted before either trie is made: the sort's room
  // is given back before the tries take theirs.
  std::vector<std::uint32_t> backwardOrder;
  {
    backwardOrder.reserve(words.count);
    for (std::size_t i = 0; i < words.count; ++i) {
      backwardOrder.push_back(words.order != nullptr ? words.order[i]
                                                     : static_cast<std::uint32_t>(i));
    }
    const auto textOf = [&words](std::uint32_t k) {
      return std::string_view(words.bytes + words.starts[k], words.starts[k + 1] - words.starts[k]);
    };
    const auto leadingFromEnd = [&textOf](std::uint32_t k) { return trailingBytes(textOf(k)); };
    sortByLeadingBytes(backwardOrder, leadingFromEnd, [&textOf](std::uint32_t a, std::uint32_t b) {
      const std::string_view ta = textOf(a), tb = textOf(b);
      return std::lexicographical_compare(
          ta.rbegin(), ta.rend(), tb.rbegin(), tb.rend(), [](char x, char y) {
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
          });
    });
  }
  // The backward trie first, so that its order is let go before the other trie is made.
  TrieWords backwards = words;
  backwards.order = backwardOrder.data();
  backwards.backwards = true;
  backward_ = PrefixTrie(backwards);
  backwardOrder = std::vector<std::uint32_t>();
  forward_ = PrefixTrie(words);
}

void NearWords::forEachWithin(std::string_view typed, const PrefixTrie::Found& found) const {
  constexpr int Limit = PrefixTrie::MaxEdits;
  // The first half is held to one edit forwards, the second half backwards.
  const int n = static_cast<int>(typed.size());
  const int half = n / 2;
  std::vector<std::pair<std::string, int>> near;
  forward_.forEachWithin(typed, Limit, half, [&near](std::string_view word, int edits) {
    near.emplace_back(std::string(word), edits);
  });
  const std::size_t fromFront = near.size();
  backward_.forEachWithin(
      backwards(typed), Limit, n - half,
      [&near](std::string_view word, int edits) { near.emplace_back(backwards(word), edits); });
  // Both lists in byte order, then one: a word both walks found has the fewer edits of
  // the two (each walk counts only the ways it allows).
  std::sort(near.begin() + static_cast<std::ptrdiff_t>(fromFront), near.end());
  std::inplace_merge(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(fromFront),
                     near.end());
  for (std::size_t i = 0; i < near.size(); ++i) {
    if (i > 0 && near[i].first == near[i - 1].first) continue;  // The fewer edits came first.
    found(near[i].first, near[i].second);
  }
}

}  // namespace spellcheck
