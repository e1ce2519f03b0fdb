#include "near_words.h"

#include <algorithm>
#include <string>
#include <utility>

#include "leading_bytes_sort.h"

namespace spellcheck {

namespace {

std::string backwards(std::string_view text) { return std::string(text.rbegin(), text.rend()); }

}  // namespace

NearWords::NearWords(const std::vector<std::string_view>& words) : forward_(words) {
  std::size_t bytes = 0;
  for (const std::string_view word : words) bytes += word.size();
  std::string reversed;
  reversed.reserve(bytes);
  std::vector<std::size_t> starts;
  starts.reserve(words.size() + 1);
  for (const std::string_view word : words) {
    starts.push_back(reversed.size());
    reversed.append(word.rbegin(), word.rend());
  }
  starts.push_back(reversed.size());
  std::vector<std::string_view> views;
  views.reserve(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    views.emplace_back(reversed.data() + starts[i], starts[i + 1] - starts[i]);
  }
  sortByLeadingBytes(views, leadingBytes, std::less<std::string_view>());
  backward_ = PrefixTrie(views);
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
