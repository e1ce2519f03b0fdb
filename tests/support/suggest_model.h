// The plain definition of the edit count that suggestions are found by, for tests to check
// the quick ways of finding it against: the full table, no bound, no tricks.
#ifndef SPELLCHECK_TESTS_SUPPORT_SUGGEST_MODEL_H_
#define SPELLCHECK_TESTS_SUPPORT_SUGGEST_MODEL_H_

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace spellcheck {

// Inserts, deletes and replaces of a byte, and swaps of two neighbouring different bytes,
// each one edit, no byte edited twice (optimal string alignment); ASCII letters in either
// case are equal.
inline int modelEdits(std::string_view a, std::string_view b) {
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  const std::size_t n = a.size(), m = b.size();
  std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
  for (std::size_t i = 0; i <= n; ++i) d[i][0] = static_cast<int>(i);
  for (std::size_t j = 0; j <= m; ++j) d[0][j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
      const bool same = fold(a[i - 1]) == fold(b[j - 1]);
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same ? 0 : 1)});
      if (i > 1 && j > 1 && fold(a[i - 1]) == fold(b[j - 2]) && fold(a[i - 2]) == fold(b[j - 1]) &&
          !same) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[n][m];
}

// A random word of 0 to `longest` bytes from `alphabet`.
inline std::string randomWord(std::mt19937& random, std::string_view alphabet, int longest) {
  std::string word(random() % (longest + 1), ' ');
  for (char& c : word) c = alphabet[random() % alphabet.size()];
  return word;
}

}  // namespace spellcheck

#endif  // SPELLCHECK_TESTS_SUPPORT_SUGGEST_MODEL_H_
