// How many times the test program has allocated with operator new, so that a test can
// show that a stretch of work allocated nothing.
#ifndef SPELLCHECK_TESTS_ALLOCATION_COUNT_H_
#define SPELLCHECK_TESTS_ALLOCATION_COUNT_H_

#include <cstddef>

namespace spellcheck {

// The number of operator new calls so far, in all threads.
std::size_t allocationCount();

}  // namespace spellcheck

#endif  // SPELLCHECK_TESTS_ALLOCATION_COUNT_H_
