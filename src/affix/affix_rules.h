// The rules of a hunspell affix file (.aff): its options, flags, prefixes and suffixes,
// compound settings and suggestion tables, read from text already converted to UTF-8.
// Reading costs O(size of the text); nothing here refers back to the text afterwards.
#ifndef SPELLCHECK_AFFIX_AFFIX_RULES_H_
#define SPELLCHECK_AFFIX_AFFIX_RULES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace spellcheck {

// A flag as the files name it, numbered; 0 means "no flag".
using Flag = std::uint16_t;
// Reserved for the all-capitals copies of mixed-case words; never read from a file.
constexpr Flag kHiddenUpperFlag = 0xFFFF;

// How the files write flags (FLAG).
enum class FlagType { Char, Long, Num, Utf8 };

// Splits a flag field into flags, in the file's order; malformed parts are skipped.
std::vector<Flag> parseFlagField(std::string_view field, FlagType type);

// One position of an affix condition: any character, or one of (or none of) a set.
struct ConditionPart {
  bool any = false;
  bool negated = false;
  std::u32string chars;
  bool matches(char32_t c) const;
};

// A condition is a sequence of parts matched against the end (suffixes) or start
// (prefixes) of the stem; an empty sequence (".") matches every stem.
struct Condition {
  std::vector<ConditionPart> parts;
  // True when the first/last parts.size() characters of `stem` fit.
  bool matchesStart(std::string_view stem) const;
  bool matchesEnd(std::string_view stem) const;
};
Condition parseCondition(std::string_view text);

// One PFX or SFX rule line.
struct AffixRule {
  Flag flag = 0;
  bool prefix = false;
  bool crossProduct = false;
  std::string strip;        // removed from the stem before the affix is added
  std::string text;         // the affix itself ("" for 0)
  std::vector<Flag> flags;  // continuation flags, sorted
  Condition condition;
  bool has(Flag f) const;
};

struct Replacement {
  std::string from;  // may start with ^ or end with $ (anchors kept as bools below)
  std::string to;    // '_' already turned into a space
  bool atStart = false;
  bool atEnd = false;
};

// CHECKCOMPOUNDPATTERN endchars[/flag] beginchars[/flag] [replacement]
struct CompoundPattern {
  std::string end;
  Flag endFlag = 0;
  bool endUnaffixed = false;  // "0": the left part must be an unaffixed stem
  std::string begin;
  Flag beginFlag = 0;
  std::string replacement;
  bool hasReplacement = false;
};

// One COMPOUNDRULE element: a flag matched once, optionally ('?') or any times ('*').
struct CompoundRuleItem {
  Flag flag = 0;
  char repeat = '1';
};
using CompoundRule = std::vector<CompoundRuleItem>;

struct AffixRules {
  std::string encoding = "ISO8859-1";
  FlagType flagType = FlagType::Char;
  std::string language;
  bool complexPrefixes = false;
  bool fullStrip = false;
  bool checkSharps = false;
  bool forbidWarn = false;
  bool noSplitSuggestions = false;
  std::u32string ignore;                       // IGNORE characters, sorted
  std::string wordChars;                       // WORDCHARS, UTF-8
  std::string tryChars;                        // TRY, UTF-8
  std::vector<std::string> keyGroups;          // KEY, split at '|'
  std::vector<Replacement> replacements;       // REP
  std::vector<std::vector<std::string>> maps;  // MAP groups of related strings
  std::vector<std::pair<std::string, std::string>> inputConversions;   // ICONV
  std::vector<std::pair<std::string, std::string>> outputConversions;  // OCONV
  std::vector<std::pair<std::string, std::string>> phone;              // PHONE (kept, unused)
  std::vector<std::string> breaks = {"-", "^-", "-$"};
  std::vector<std::vector<Flag>> aliases;  // AF, numbered from 1 in the files

  Flag needAffix = 0, circumfix = 0, forbidden = 0, keepCase = 0, forceUpperCase = 0, noSuggest = 0,
       onlyInCompound = 0, warn = 0, substandard = 0;
  Flag compoundFlag = 0, compoundBegin = 0, compoundMiddle = 0, compoundEnd = 0, compoundPermit = 0,
       compoundForbid = 0, compoundRoot = 0;
  std::size_t compoundMin = 3;
  std::size_t compoundWordMax = 0;  // 0: no limit
  bool checkCompoundDup = false, checkCompoundRep = false, checkCompoundCase = false,
       checkCompoundTriple = false, simplifiedTriple = false, compoundMoreSuffixes = false;
  std::vector<CompoundPattern> compoundPatterns;
  std::vector<CompoundRule> compoundRules;
  std::vector<Flag> compoundRuleFlags;  // every flag the rules name, sorted

  std::vector<AffixRule> prefixes;
  std::vector<AffixRule> suffixes;

  // The flags of a flag field, resolving AF numbers when the file has aliases; sorted.
  std::vector<Flag> flagsOf(std::string_view field) const;
};

// Reads `text` (the whole .aff file in UTF-8) into `rules`. Returns false with `err` set
// to "LINE: what is wrong" for an unknown FLAG type; every other oddity is tolerated.
bool readAffixRules(std::string_view text, AffixRules* rules, std::string* err);

// The value of the first SET line of a raw .aff file, or "" when there is none.
std::string findEncoding(std::string_view rawAff);

}  // namespace spellcheck

#endif  // SPELLCHECK_AFFIX_AFFIX_RULES_H_
