// What the fuzz targets do when a check fails: say which, and crash, so that libFuzzer
// keeps the input that did it.
#ifndef SPELLCHECK_FUZZ_FUZZ_CHECK_H_
#define SPELLCHECK_FUZZ_FUZZ_CHECK_H_

#include <cstdio>
#include <cstdlib>

inline void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

#endif  // SPELLCHECK_FUZZ_FUZZ_CHECK_H_
