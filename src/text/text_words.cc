/*
 * Finds a token's word by peeling marks off the front, then the back, one at a time, and testing
 * what remains for length and a letter.
 */
#include "text_words.h"

namespace spellcheck {

namespace {

// The UTF-8 marks are E2 80 and one of these: ‘ ’ “ ” – — …
bool isMarkEnding(unsigned char byte) {
  return byte == 0x98 || byte == 0x99 || byte == 0x9C || byte == 0x9D || byte == 0x93 ||
         byte == 0x94 || byte == 0xA6;
}

bool isMark(const char* bytes) {
  return static_cast<unsigned char>(bytes[0]) == 0xE2 &&
         static_cast<unsigned char>(bytes[1]) == 0x80 &&
         isMarkEnding(static_cast<unsigned char>(bytes[2]));
}

}  // namespace

std::size_t markAtStart(std::string_view text) {
  if (text.empty()) return 0;
  // The table classes the bytes of UTF-8 marks as Letter, so those need the three-byte test below.
  if (text_bytes::classOf(text[0]) == text_bytes::Punct) return 1;
  return text.size() >= 3 && isMark(text.data()) ? 3 : 0;
}

std::size_t markAtEnd(std::string_view text) {
  if (text.empty()) return 0;
  if (text_bytes::classOf(text.back()) == text_bytes::Punct) return 1;
  return text.size() >= 3 && isMark(text.data() + text.size() - 3) ? 3 : 0;
}

std::optional<WordSpan> text_bytes::wordWithMarksIn(std::string_view token) {
  std::size_t start = 0;
  // For "don't," in double quotes, 8 bytes, start becomes 1 and end 6: the span is {1, 5}.
  std::size_t end = token.size();
  while (const std::size_t mark = markAtStart(token.substr(start, end - start))) start += mark;
  while (const std::size_t mark = markAtEnd(token.substr(start, end - start))) end -= mark;
  // Measured after peeling, so marks at the ends don't count. A token of marks alone leaves start
  // == end and falls through to nullopt.
  if (end - start > MaxWordLength) return std::nullopt;
  for (std::size_t at = start; at < end; ++at) {
    if (text_bytes::classOf(token[at]) == text_bytes::Letter) return WordSpan{start, end - start};
  }
  return std::nullopt;
}

}  // namespace spellcheck
