// libFuzzer target: the input is an .aff file, a NUL byte, then a .dic file (no NUL: all
// .aff). The dictionary is read from memory, then a few words are checked and corrected:
// nothing may crash, read out of bounds or run without bound.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "affix_dictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string_view aff = input.substr(0, nul);
  const std::string_view dic =
      nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);
  std::string err;
  auto d = spellcheck::AffixDictionary::parse(aff, dic, &err);
  if (d == nullptr) return 0;
  // Words from the dictionary's own text as well as fixed ones.
  std::string words[] = {"hello", "Hello", "HELLO", "foobar", "a-b", "STRASSE", "", "x"};
  words[6] = std::string(
      dic.substr(dic.find('\n') == std::string_view::npos ? 0 : dic.find('\n') + 1, 12));
  for (const std::string& w : words) {
    d->check(w);
    for (const std::string& s : d->suggest(w, 3)) {
      // A suggestion the checker rejects (two-word ones are checked word by word).
      if (s.find(' ') == std::string::npos && !d->check(s)) __builtin_trap();
    }
  }
  d->check("\xff\xc3");
  d->suggest("\xe2\x82", 2);
  d->add("addedword");
  d->check("Addedword");
  return 0;
}
