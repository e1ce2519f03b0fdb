// Distinct words for tests that need many: a prefix and a seven-digit number, so that
// they sort as their numbers do.
#ifndef SPELLCHECK_TESTS_SUPPORT_WORD_NAMES_H_
#define SPELLCHECK_TESTS_SUPPORT_WORD_NAMES_H_

#include <cstdio>
#include <string>

namespace spellcheck {

inline std::string numbered(int i, const char* prefix = "w") {
  char word[32];
  std::snprintf(word, sizeof word, "%s%07d", prefix, i);
  return word;
}

}  // namespace spellcheck

#endif  // SPELLCHECK_TESTS_SUPPORT_WORD_NAMES_H_
