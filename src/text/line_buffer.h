// The run's one line buffer, through which every word list line, bare-run token and
// console reply is read, and the longest word that follows from its size.
#ifndef SPELLCHECK_TEXT_LINE_BUFFER_H_
#define SPELLCHECK_TEXT_LINE_BUFFER_H_

#include <array>
#include <cstddef>

namespace spellcheck {

// Bytes in the line buffer: at most 79 read bytes and the terminating zero.
constexpr std::size_t LineCapacity = 80;
// The longest word: a line of a word list, a token or a reply holds at most this many
// bytes, so a longer word could never be found, nor added.
constexpr std::size_t MaxWordLength = LineCapacity - 1;
using LineBuffer = std::array<char, LineCapacity>;

// The length of the zero-terminated text at `line`, at most 79 bytes: a plain loop is
// quicker than a library call over so few.
inline std::size_t lineLength(const char* line) {
  std::size_t length = 0;
  while (line[length] != '\0') ++length;
  return length;
}

}  // namespace spellcheck

#endif  // SPELLCHECK_TEXT_LINE_BUFFER_H_
