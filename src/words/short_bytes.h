// Compares and copies of a word's few bytes, touching none outside either range: words
// are short, and a few loads of fixed size beat a library call or a loop over bytes.
#ifndef SPELLCHECK_WORDS_SHORT_BYTES_H_
#define SPELLCHECK_WORDS_SHORT_BYTES_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace spellcheck {

// Whether the `count` bytes at `a` and at `b` are the same.
inline bool sameBytes(const char* a, const char* b, std::size_t count) {
  auto same = [a, b](std::size_t at, auto bytes) {
    decltype(bytes) x;
    decltype(bytes) y;
    std::memcpy(&x, a + at, sizeof x);
    std::memcpy(&y, b + at, sizeof y);
    return x == y;
  };
  if (count >= 8) {
    for (std::size_t at = 0; at + 8 < count; at += 8) {
      if (!same(at, std::uint64_t{})) return false;
    }
    return same(count - 8, std::uint64_t{});
  }
  if (count >= 4) return same(0, std::uint32_t{}) && same(count - 4, std::uint32_t{});
  return count == 0 ||
         (a[0] == b[0] && a[count / 2] == b[count / 2] && a[count - 1] == b[count - 1]);
}

// Copies `count` bytes from `from` to `to` (the ranges do not overlap).
inline void copyBytes(char* to, const char* from, std::size_t count) {
  if (count >= 16) {
    for (std::size_t i = 0; i + 16 < count; i += 16) std::memcpy(to + i, from + i, 16);
    std::memcpy(to + count - 16, from + count - 16, 16);
  } else if (count >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + count - 8, from + count - 8, 8);
  } else if (count >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + count - 4, from + count - 4, 4);
  } else if (count > 0) {
    to[0] = from[0];
    to[count / 2] = from[count / 2];
    to[count - 1] = from[count - 1];
  }
}

}  // namespace spellcheck

#endif  // SPELLCHECK_WORDS_SHORT_BYTES_H_
