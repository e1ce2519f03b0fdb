// The plain edit count between two words, for the few words that are not in the trie.
#ifndef SPELLCHECK_SUGGEST_EDIT_DISTANCE_H_
#define SPELLCHECK_SUGGEST_EDIT_DISTANCE_H_

#include <string_view>

namespace spellcheck {

// The optimal string alignment distance between `a` and `b` (inserts, deletes, replaces
// and swaps of two neighbouring bytes, ASCII letters compared without regard to case) when
// it is at most `limit`, else limit + 1. O((|a| + 1) x (2 x limit + 1)) time.
int editsWithin(std::string_view a, std::string_view b, int limit);

}  // namespace spellcheck

#endif  // SPELLCHECK_SUGGEST_EDIT_DISTANCE_H_
