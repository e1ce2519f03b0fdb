// The word a pipe-mode command names (*WORD, &WORD, @WORD): what is left of it once the
// punctuation at either end is off. One with no letter, or longer than the word list can
// hold, names no word.
#ifndef SPELLCHECK_TEXT_WORDS_H_
#define SPELLCHECK_TEXT_WORDS_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "ascii.h"
#include "line_buffer.h"

namespace spellcheck {

namespace text_bytes {

enum : unsigned char {
  Space = 1,   // Separates tokens: space, tab, line feed, vertical tab, form feed, carriage return.
  Punct = 2,   // ASCII punctuation: ! " # $ % & ' ( ) * + , - . / : ; < = > ? @ [ \ ] ^ _ ` { | } ~
  Letter = 4,  // An ASCII letter, or any byte from 0x80 up (a part of a UTF-8 character).
};

constexpr std::array<unsigned char, 256> makeClasses() {
  std::array<unsigned char, 256> classes{};
  for (int byte = 0; byte < 256; ++byte) {
    unsigned char kind = 0;
    if (byte == ' ' || (byte >= '\t' && byte <= '\r')) kind = Space;
    if ((byte >= '!' && byte <= '/') || (byte >= ':' && byte <= '@') ||
        (byte >= '[' && byte <= '`') || (byte >= '{' && byte <= '~')) {
      kind = Punct;
    }
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || byte >= 0x80) {
      kind = Letter;
    }
    classes[static_cast<std::size_t>(byte)] = kind;
  }
  return classes;
}

// What each byte is, by its unsigned value.
inline constexpr std::array<unsigned char, 256> Classes = makeClasses();

inline unsigned char classOf(char byte) { return Classes[static_cast<unsigned char>(byte)]; }

}  // namespace text_bytes

inline bool isTextSpace(char byte) { return text_bytes::classOf(byte) == text_bytes::Space; }

// The length of the punctuation mark that `text` starts with, 0 when none: 1 for ASCII
// punctuation, 3 for the UTF-8 marks ‘ ’ “ ” – — and …
std::size_t markAtStart(std::string_view text);
// The same for the mark that `text` ends with.
std::size_t markAtEnd(std::string_view text);

// Where a token's word starts in it and how long it is.
struct WordSpan {
  std::size_t start;
  std::size_t length;
};

namespace text_bytes {

// wordIn() for a token that may have marks at its ends.
std::optional<WordSpan> wordWithMarksIn(std::string_view token);

}  // namespace text_bytes

// The word of `token`, a run of bytes with no whitespace: what is left once every mark
// at either end is taken off (an apostrophe or a hyphen inside stays). Nothing when what
// is left has no letter (numbers, dashes) or is longer than MaxWordLength bytes.
inline std::optional<WordSpan> wordIn(std::string_view token) {
  // Most tokens start and end with an ASCII letter, which no mark starts or ends with.
  if (!token.empty() && token.size() <= MaxWordLength && ascii::isLetter(token.front()) &&
      ascii::isLetter(token.back())) {
    return WordSpan{0, token.size()};
  }
  return text_bytes::wordWithMarksIn(token);
}

}  // namespace spellcheck

#endif  // SPELLCHECK_TEXT_WORDS_H_
