// Pipe mode's 8-bit input and answers (--encoding): each byte of a line is the set's
// character and reads as its UTF-8, and what is written back (the words and their
// suggestions) goes into the set again, so an editor that speaks an 8-bit set to the
// program gets its own bytes back.
#ifndef SPELLCHECK_PIPE_EIGHT_BIT_TEXT_H_
#define SPELLCHECK_PIPE_EIGHT_BIT_TEXT_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace spellcheck {

// Whether `name` means UTF-8, the input as it is: empty, "utf-8" or "utf8", in any case.
bool isUtf8Name(std::string_view name);

class EightBitText {
 public:
  // REQUIRES: `codes` holds 256 code points (unicode::charsetTable) and outlives this.
  explicit EightBitText(const char32_t* codes);

  // Appends `bytes`, each read as the set's character, in UTF-8 to `out`; a byte the set
  // leaves out reads as U+FFFD.
  void decode(std::string_view bytes, std::string& out) const;
  // Appends the UTF-8 `text` in the set to `out`: '?' for a character the set lacks, and
  // for each invalid byte.
  void encode(std::string_view text, std::string& out) const;

 private:
  const char32_t* codes_;
  std::vector<std::pair<char32_t, unsigned char>> byCode_;  // Sorted: the set's bytes.
};

}  // namespace spellcheck

#endif  // SPELLCHECK_PIPE_EIGHT_BIT_TEXT_H_
