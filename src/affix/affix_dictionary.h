// A hunspell dictionary (NAME.aff + NAME.dic) read into memory: checks words with the
// affix, compound and capitalisation rules of the affix file, and suggests corrections.
// check() does a bounded amount of work per word whatever the dictionary; suggest() costs
// a few thousand checks plus one pass over the stems. All text is UTF-8; 8-bit files are
// converted on load. Thread safety: const calls may run concurrently; add() may not.
#ifndef SPELLCHECK_AFFIX_AFFIX_DICTIONARY_H_
#define SPELLCHECK_AFFIX_AFFIX_DICTIONARY_H_

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace spellcheck {

struct AffixCore;

class AffixDictionary {
 public:
  // Reads NAME.aff and NAME.dic. Returns nullptr with *err set ("FILE: REASON" or
  // "FILE:LINE: what is wrong") when either cannot be read or is malformed beyond use.
  static std::unique_ptr<AffixDictionary> load(const std::string& affPath,
                                               const std::string& dicPath, std::string* err);
  // The same from the files' bytes; errors name the files "aff" and "dic".
  static std::unique_ptr<AffixDictionary> parse(std::string_view aff, std::string_view dic,
                                                std::string* err);

  AffixDictionary(const AffixDictionary&) = delete;
  AffixDictionary& operator=(const AffixDictionary&) = delete;
  ~AffixDictionary();

  // Whether `word` (UTF-8) is correct: as written, or in a capitalisation the dictionary
  // allows (lower-case entries also Capitalised and ALL-CAPS; Capitalised entries also
  // ALL-CAPS; entries with inner capitals also ALL-CAPS; KEEPCASE entries only as written).
  // A word with ' is also correct with ’ in its place where the dictionary writes ’.
  bool check(std::string_view word) const;
  // Up to `max` corrections, best first; each one passes check() (a two-word correction
  // such as "a lot": each word does) and follows the typed word's capitals where the
  // dictionary allows.
  std::vector<std::string> suggest(std::string_view word, std::size_t max) const;
  // Adds a word at run time, as a .dic line without flags (a personal word list entry).
  void add(std::string_view word);

  // Calls `visit(form)` with the forms the stems make alone and with one suffix, one
  // prefix, or both where the two allow the cross product: the words to rank for a
  // suggestion. Stems marked NOSUGGEST, FORBIDDENWORD or ONLYINCOMPOUND give none, and a
  // stem marked NEEDAFFIX none alone. A form may come more than once, and some (those
  // that CIRCUMFIX or a continuation class rules out) would not pass check(); compounds
  // and affixes on affixes are not made. Stops when `visit` returns false, and then
  // returns false. Cost: O(stems x their affixes).
  bool forEachForm(const std::function<bool(std::string_view)>& visit) const;

  // WORDCHARS as UTF-8.
  const std::string& wordChars() const;
  // The BREAK patterns (hunspell's "-", "^-", "-$" when the file sets none).
  const std::vector<std::string>& breakPatterns() const;
  // LANG, or "" when the file has none.
  const std::string& language() const;
  // True when digits may be part of words: WORDCHARS holds digits, or a COMPOUNDRULE
  // names flags that digit entries carry (en_US's ordinals such as 1st, 10th).
  bool digitsInWords() const;
  // Number of .dic stems read (homonyms counted apart) and the bytes held for them.
  std::size_t stemCount() const;
  std::size_t memoryBytes() const;

 private:
  explicit AffixDictionary(std::unique_ptr<AffixCore> core);
  // Never null: the rules, stems and indexes shared by checking and suggesting.
  std::unique_ptr<AffixCore> core_;
};

}  // namespace spellcheck

#endif  // SPELLCHECK_AFFIX_AFFIX_DICTIONARY_H_
