// The signs a dictionary counts as parts of its words: the digits of en_US's `1st` and
// `10th`, the dots of `OpenOffice.org` and `z.B.`, the hyphen of German's `Arbeits-`.
// The reading of prose (prose_words.h) takes them into its words when a run's dictionaries
// name any; without them it splits by its own rules alone.
#ifndef SPELLCHECK_TEXT_WORD_SIGNS_H_
#define SPELLCHECK_TEXT_WORD_SIGNS_H_

#include <array>
#include <string_view>
#include <vector>

namespace spellcheck {

// Invariants: wide_ is sorted and holds no repeat and no character below 0x80; no letter
// or mark is held (those are word characters already).
class WordSigns {
 public:
  // No signs: the reading's own rules.
  WordSigns() = default;

  // Adds the characters of `utf8` that are neither letters nor marks; invalid bytes and
  // whitespace are left out. Cost: O(n log n) in the characters held and added.
  void add(std::string_view utf8);

  bool empty() const { return !digits_ && !anyAscii_ && wide_.empty(); }
  // Whether a digit (Nd) may stand in a word with letters (`1st`, `mp3`).
  bool digits() const { return digits_; }
  // Whether `code`, not a letter, mark or digit, is a sign. O(log n) above 0x7F.
  bool holds(char32_t code) const;

 private:
  std::array<bool, 128> ascii_{};
  bool anyAscii_ = false;
  bool digits_ = false;
  std::vector<char32_t> wide_;
};

}  // namespace spellcheck

#endif  // SPELLCHECK_TEXT_WORD_SIGNS_H_
