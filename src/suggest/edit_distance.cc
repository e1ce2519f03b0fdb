/*
 * Fills the edit table row by row near its diagonal, keeping three rows, with counts above the
 * limit capped at limit + 1.
 */
#include "edit_distance.h"

#include <algorithm>
#include <vector>

namespace spellcheck {

namespace {

unsigned char fold(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

}  // namespace

int editsWithin(std::string_view a, std::string_view b, int limit) {
  const int n = static_cast<int>(a.size()), m = static_cast<int>(b.size());
  const int far = limit + 1;
  // Each insert or delete changes the length by one, so a wider gap cannot be closed.
  if (n - m > limit || m - n > limit) return far;
  const auto at = [](std::string_view s, int i) { return fold(static_cast<unsigned char>(s[i])); };
  // Rows over b; only the cells within `limit` of the diagonal can be within `limit`.
  std::vector<int> twoUp(m + 1, far), up(m + 1, far), row(m + 1, far);
  for (int j = 0; j <= std::min(m, limit); ++j) up[j] = j;
  for (int i = 1; i <= n; ++i) {
    // The swaps below hand back an old row, whose cells outside the band must read as far.
    std::fill(row.begin(), row.end(), far);
    const int from = std::max(0, i - limit), to = std::min(m, i + limit);
    for (int j = from; j <= to; ++j) {
      int best = j == 0 ? i : up[j - 1] + (at(a, i - 1) != at(b, j - 1));
      if (j > 0) best = std::min(best, row[j - 1] + 1);
      best = std::min(best, up[j] + 1);
      // For ab and ba, i = j = 2 takes twoUp[0] + 1 = 1, where two replaces cost 2.
      if (i >= 2 && j >= 2 && at(a, i - 1) == at(b, j - 2) && at(a, i - 2) == at(b, j - 1) &&
          at(a, i - 1) != at(a, i - 2)) {
        best = std::min(best, twoUp[j - 2] + 1);
      }
      row[j] = std::min(best, far);
    }
    twoUp.swap(up);
    up.swap(row);
  }
  return up[m];
}

}  // namespace spellcheck
