// A word's sound in English spelling, as a short key: words spelt differently that sound
// alike (`fonetik`, `phonetic`) mostly get the same key.
#ifndef SPELLCHECK_SUGGEST_PHONETIC_KEY_H_
#define SPELLCHECK_SUGGEST_PHONETIC_KEY_H_

#include <string>
#include <string_view>

namespace spellcheck {

// The key of `word`, letters taken without regard to ASCII case: one code per consonant
// sound (`ph` and `f` are `f`; `c` before e, i or y is `s`, else `k`; `sh`, `ch` and the
// `ti` of -tion are `X`; `th` is `0`; `x` is `ks`; ...), a leading vowel as `A` and the
// other vowels left out, a sound made twice in a row kept once. Bytes that are not ASCII
// letters are left out. At most MaxPhoneticKey codes; O(word's length).
std::string phoneticKey(std::string_view word);

constexpr std::size_t MaxPhoneticKey = 32;

}  // namespace spellcheck

#endif  // SPELLCHECK_SUGGEST_PHONETIC_KEY_H_
