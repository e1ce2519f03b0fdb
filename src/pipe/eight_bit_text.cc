/*
 * Converts text between an 8-bit set and UTF-8: decode() indexes the table by byte, and encode()
 * searches byCode_, the same table turned round and sorted by the constructor.
 */
#include "eight_bit_text.h"

#include <algorithm>

#include "unicode.h"

namespace spellcheck {

namespace {

// Only `a` is lowered, so `b` must be given in lower case.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (x != b[i]) return false;
  }
  return true;
}

}  // namespace

bool isUtf8Name(std::string_view name) {
  return name.empty() || sameName(name, "utf-8") || sameName(name, "utf8");
}

EightBitText::EightBitText(const char32_t* codes) : codes_(codes) {
  for (int byte = 0; byte < 256; ++byte) {
    // Bytes without a character are left out, so encode() never produces them.
    if (codes[byte] != 0xFFFD) byCode_.emplace_back(codes[byte], static_cast<unsigned char>(byte));
  }
  std::sort(byCode_.begin(), byCode_.end());
}

void EightBitText::decode(std::string_view bytes, std::string& out) const {
  for (const char byte : bytes) {
    const unsigned char value = static_cast<unsigned char>(byte);
    // ASCII bytes are copied without consulting the table.
    if (value < 0x80) {
      out += byte;
    } else {
      unicode::appendUtf8(out, codes_[value]);
    }
  }
}

void EightBitText::encode(std::string_view text, std::string& out) const {
  std::size_t at = 0;
  while (at < text.size()) {
    const unicode::Decoded character = unicode::decodeUtf8(text, at);
    at += character.length;
    if (!character.valid) {
      out += '?';
      continue;
    }
    // Byte 0 sorts before any other, so this finds the lowest byte when several share a code
    // point.
    const auto found = std::lower_bound(
        byCode_.begin(), byCode_.end(), std::make_pair(character.code, static_cast<unsigned char>(0)));
    // lower_bound may stop at the next greater code point, hence the comparison.
    if (found != byCode_.end() && found->first == character.code) {
      out += static_cast<char>(found->second);
    } else {
      out += '?';
    }
  }
}

}  // namespace spellcheck
