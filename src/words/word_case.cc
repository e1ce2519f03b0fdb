#include "word_case.h"

#include "affix_core.h"
#include "unicode.h"

namespace spellcheck {

WordCase wordCaseOf(std::string_view word) {
  switch (caseKindOf(word)) {  // As a hunspell dictionary's words are sorted.
    case CaseKind::Lower:
      return WordCase::Lower;
    case CaseKind::Title:
      return WordCase::Capitalised;
    case CaseKind::Upper:
      return WordCase::Capitals;
    case CaseKind::Mixed:
      break;
  }
  return WordCase::Mixed;
}

namespace {

// caseFormsOf() for a word of ASCII bytes alone, the usual one: the same forms, with no
// decoding.
std::size_t asciiCaseFormsOf(std::string_view typed, std::string (&forms)[2]) {
  std::size_t capitals = 0;
  std::size_t small = 0;
  for (const char c : typed) {
    capitals += c >= 'A' && c <= 'Z';
    small += c >= 'a' && c <= 'z';
  }
  // As wordCaseOf() sorts it: with no small letter, a word is in capitals unless it is a
  // single capital.
  const bool firstCapital = typed[0] >= 'A' && typed[0] <= 'Z';
  const bool capitalised = firstCapital && capitals == 1 && (small != 0 || typed.size() == 1);
  if (capitals == 0 || (!capitalised && small != 0)) return 0;
  forms[0].assign(typed);
  for (char& c : forms[0]) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  if (capitalised) return 1;
  forms[1] = forms[0];
  if (forms[1][0] >= 'a' && forms[1][0] <= 'z') forms[1][0] = static_cast<char>(forms[1][0] - 32);
  return 2;
}

}  // namespace

std::size_t caseFormsOf(std::string_view typed, std::string (&forms)[2]) {
  if (typed.empty()) return 0;
  bool ascii = true;
  for (const char c : typed) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return asciiCaseFormsOf(typed, forms);
  switch (wordCaseOf(typed)) {
    case WordCase::Capitalised:
      forms[0] = unicode::toLowerUtf8(typed);
      return 1;
    case WordCase::Capitals:
      forms[0] = unicode::toLowerUtf8(typed);
      forms[1] = unicode::toTitleUtf8(typed);
      return 2;
    default:
      return 0;
  }
}

}  // namespace spellcheck
