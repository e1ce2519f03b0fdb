// Counts the steps of the word tree's lookups: word comparisons in the order index and
// slots looked at in the hash table. Only the test build that proves their bound counts
// (SPELLCHECK_COUNT_STEPS); everywhere else countStep() compiles to nothing.
#ifndef SPELLCHECK_WORDTREE_STEP_COUNT_H_
#define SPELLCHECK_WORDTREE_STEP_COUNT_H_

#include <cstdint>

#ifdef SPELLCHECK_COUNT_STEPS
inline std::uint64_t lookupSteps = 0;  // Steps taken since the start.
inline void countStep() { ++lookupSteps; }
#else
inline void countStep() {}
#endif

#endif  // SPELLCHECK_WORDTREE_STEP_COUNT_H_
