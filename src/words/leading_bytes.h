// A word's first eight bytes as one number, for sorts that compare numbers before bytes.
#ifndef SPELLCHECK_WORDS_LEADING_BYTES_H_
#define SPELLCHECK_WORDS_LEADING_BYTES_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace spellcheck {

// The first eight bytes of `text` as a number that sorts as they do, unsigned, missing
// bytes as zero: when two texts' numbers differ, they order the texts as their bytes do.
inline std::uint64_t leadingBytes(std::string_view text) {
  std::uint64_t key = 0;
  if (text.size() >= 8) {  // A fixed count, which compilers make one load.
    for (std::size_t i = 0; i < 8; ++i) {
      key |= std::uint64_t{static_cast<unsigned char>(text[i])} << (56 - 8 * i);
    }
    return key;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    key |= std::uint64_t{static_cast<unsigned char>(text[i])} << (56 - 8 * i);
  }
  return key;
}

// The same of `text` read from its last byte to its first.
inline std::uint64_t trailingBytes(std::string_view text) {
  std::uint64_t key = 0;
  const char* end = text.data() + text.size();
  if (text.size() >= 8) {
    for (std::size_t i = 0; i < 8; ++i) {
      key |= std::uint64_t{static_cast<unsigned char>(end[-1 - static_cast<std::ptrdiff_t>(i)])}
             << (56 - 8 * i);
    }
    return key;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    key |= std::uint64_t{static_cast<unsigned char>(end[-1 - static_cast<std::ptrdiff_t>(i)])}
           << (56 - 8 * i);
  }
  return key;
}

}  // namespace spellcheck

#endif  // SPELLCHECK_WORDS_LEADING_BYTES_H_
