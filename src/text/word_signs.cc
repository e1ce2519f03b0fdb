/*
 * Sorts the characters it is given into a digit switch, an ASCII table and a sorted vector, so
 * that a lookup is one array read or a binary search.
 */
#include "word_signs.h"

#include <algorithm>

#include "unicode.h"

namespace spellcheck {

void WordSigns::add(std::string_view utf8) {
  std::size_t at = 0;
  while (at < utf8.size()) {
    const unicode::Decoded d = unicode::decodeUtf8(utf8, at);
    at += d.length;
    if (!d.valid || unicode::isWhitespace(d.code)) continue;
    switch (unicode::kindOf(d.code)) {
      case unicode::Kind::Letter:
      case unicode::Kind::Mark:
        continue;
      // One digit stands for all: after add("1"), digits() is true, while holds('1') stays false.
      case unicode::Kind::Digit:
        digits_ = true;
        continue;
      default:
        break;
    }
    if (d.code < 0x80) {
      ascii_[d.code] = true;
      anyAscii_ = true;
    } else {
      wide_.push_back(d.code);
    }
  }
  // holds() searches by halves, so each call must leave the vector sorted.
  std::sort(wide_.begin(), wide_.end());
  wide_.erase(std::unique(wide_.begin(), wide_.end()), wide_.end());
}

bool WordSigns::holds(char32_t code) const {
  if (code < 0x80) return ascii_[code];
  return std::binary_search(wide_.begin(), wide_.end(), code);
}

}  // namespace spellcheck
