/*
 * Turns the text of an affix file into an AffixRules value, one line at a time. readAffixRules
 * splits each line into blank-separated fields and picks a branch by the first one; flag fields go
 * through parseFlagField or AffixRules::flagsOf, and affix conditions through parseCondition.
 * Lines are read under the settings seen so far, so FLAG has to come before any line that holds
 * flags, and AF lines before the affix lines that refer to them. The Condition and AffixRule
 * methods then test stems and flags against what was read. findEncoding stands apart, since it
 * works on the raw bytes.
 */
#include "affix_rules.h"

#include <algorithm>
#include <cctype>

#include "unicode.h"

namespace spellcheck {
namespace {

// A carriage return does not count as blank, so callers that may meet one at the end of a line
// have to take it off themselves.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The views returned point into `line` and are good only as long as its text is.
std::vector<std::string_view> fieldsOf(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && isBlank(line[at])) ++at;
    std::size_t end = at;
    while (end < line.size() && !isBlank(line[end])) ++end;
    // Blanks at the end of the line leave end equal to at, and no empty field is made for them.
    if (end > at) out.push_back(line.substr(at, end - at));
    at = end;
  }
  return out;
}

// At most 9 digits are taken, so that numberOf can read the whole string without reaching its own
// limit.
bool isNumber(std::string_view s) {
  if (s.empty() || s.size() > 9) return false;
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads leading digits only: "12x" gives 12 and "x" gives 0. Digits stop being taken once n is
// above 100000000, so "2000000000" gives 200000000 and the sum cannot overflow even 32 bits.
std::size_t numberOf(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9' || n > 100000000) break;
    n = n * 10 + static_cast<std::size_t>(c - '0');
  }
  return n;
}

// Fits a code point into 16 bits without ever giving kHiddenUpperFlag. Codes up to 0xFFFE stay as
// they are; higher ones wrap into 1..0xFFFD, so U+FFFF becomes 65535 % 65533 + 1 = 3. Two
// characters can therefore end up as the same flag.
Flag foldCode(char32_t c) {
  const std::uint32_t v = static_cast<std::uint32_t>(c);
  Flag f = static_cast<Flag>(v <= 0xFFFE ? v : (v % 0xFFFD) + 1);
  return f == kHiddenUpperFlag ? 0xFFFE : f;
}

// Puts flags in the order that the binary search in AffixRule::has relies on. Zero, which means
// "no flag", sorts first and is there at most once after unique, so one erase removes it.
void sortUnique(std::vector<Flag>& flags) {
  std::sort(flags.begin(), flags.end());
  flags.erase(std::unique(flags.begin(), flags.end()), flags.end());
  if (!flags.empty() && flags.front() == 0) flags.erase(flags.begin());
}

// "-" in an affix or strip field means nothing, as "0" does.
std::string affixText(std::string_view s) { return s == "0" ? std::string() : std::string(s); }

}  // namespace

// Keeps doubles and, for character flags, a possible 0; flagsOf and the AF branch clean these up
// with sortUnique, while flagOf in readAffixRules takes the first flag as written.
std::vector<Flag> parseFlagField(std::string_view field, FlagType type) {
  std::vector<Flag> out;
  out.reserve(field.size());  // At most a flag a byte: one allocation for a stem's flags.
  switch (type) {
    case FlagType::Char:
    case FlagType::Utf8:
      for (std::size_t at = 0; at < field.size();) {
        const unicode::Decoded d = unicode::decodeUtf8(field, at);
        // Bytes that are not UTF-8 come from a file read as 8-bit: the byte is the flag.
        out.push_back(d.valid ? foldCode(d.code) : static_cast<unsigned char>(field[at]));
        at += d.length;
      }
      break;
    // Two characters make one flag, the first in the high byte: "Aa" is 0x41 * 256 + 0x61 =
    // 0x4161. An odd character at the end is dropped.
    case FlagType::Long: {
      std::u32string codes = unicode::codePointsOf(field);
      for (std::size_t i = 0; i + 1 < codes.size(); i += 2) {
        const std::uint32_t v =
            (static_cast<std::uint32_t>(codes[i]) << 8) + static_cast<std::uint32_t>(codes[i + 1]);
        // The mask keeps 16 bits, and foldCode then moves a pair that comes to 0xFFFF off the
        // reserved value.
        out.push_back(foldCode(v & 0xFFFF));
      }
      break;
    }
    // Flags are decimal numbers between commas. Parts that are empty, not numeric, 0 or from 65535
    // up are skipped, so "12,,x,65535" gives only 12.
    case FlagType::Num: {
      std::size_t at = 0;
      while (at < field.size()) {
        std::size_t end = field.find(',', at);
        if (end == std::string_view::npos) end = field.size();
        std::string_view part = field.substr(at, end - at);
        if (isNumber(part)) {
          const std::size_t n = numberOf(part);
          if (n > 0 && n < kHiddenUpperFlag) out.push_back(static_cast<Flag>(n));
        }
        at = end + 1;
      }
      break;
    }
  }
  return out;
}

// A plain set fits when it holds the character, a negated one when it does not. An empty set thus
// fits nothing, and an empty negated set fits everything.
bool ConditionPart::matches(char32_t c) const {
  if (any) return true;
  const bool in = chars.find(c) != std::u32string::npos;
  return in != negated;
}

// "[^ae]y" becomes two parts: a negated set of a and e, then the single letter y. A bracket that
// is never closed takes in the rest of the text.
Condition parseCondition(std::string_view text) {
  Condition out;
  if (text == ".") return out;
  const std::u32string codes = unicode::codePointsOf(text);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    ConditionPart part;
    if (codes[i] == U'.') {
      part.any = true;
    } else if (codes[i] == U'[') {
      ++i;
      if (i < codes.size() && codes[i] == U'^') {
        part.negated = true;
        ++i;
      }
      while (i < codes.size() && codes[i] != U']') part.chars.push_back(codes[i++]);
    } else {
      part.chars.push_back(codes[i]);
    }
    out.parts.push_back(std::move(part));
  }
  return out;
}

// Goes forward one character per part; a stem with fewer characters than the condition has parts
// does not fit.
bool Condition::matchesStart(std::string_view stem) const {
  std::size_t at = 0;
  for (const ConditionPart& part : parts) {
    if (at >= stem.size()) return false;
    const unicode::Decoded d = unicode::decodeUtf8(stem, at);
    if (!part.matches(d.code)) return false;
    at += d.length;
  }
  return true;
}

// Takes the parts from last to first while walking back through the stem, so only as many
// characters are decoded as there are parts.
bool Condition::matchesEnd(std::string_view stem) const {
  std::size_t end = stem.size();
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
    if (end == 0) return false;
    // Steps back over UTF-8 continuation bytes to the start of the character, at most 4 bytes in
    // all. For é (C3 A9) it moves from A9 to C3, and the decoded length of 2 then ends exactly at
    // `end`.
    std::size_t at = end - 1;
    while (at > 0 && end - at < 4 && (static_cast<unsigned char>(stem[at]) & 0xC0) == 0x80) --at;
    unicode::Decoded d = unicode::decodeUtf8(stem, at);
    if (at + d.length != end) {  // not a whole character: read the last byte alone
      at = end - 1;
      d = unicode::Decoded{0xFFFD, 1, false};
    }
    if (!part->matches(d.code)) return false;
    end = at;
  }
  return true;
}

// An option the file does not set is flag 0, so asking for it has to answer false. The flags must
// be sorted.
bool AffixRule::has(Flag f) const {
  return f != 0 && std::binary_search(flags.begin(), flags.end(), f);
}

// Once there are aliases, a field that is a plain number is an alias number even with FLAG num,
// while "2,5" is still read as flags. A number outside the table gives no flags.
std::vector<Flag> AffixRules::flagsOf(std::string_view field) const {
  std::vector<Flag> out;
  if (!aliases.empty() && isNumber(field)) {
    const std::size_t n = numberOf(field);
    if (n >= 1 && n <= aliases.size()) out = aliases[n - 1];
  } else {
    out = parseFlagField(field, flagType);
  }
  sortUnique(out);
  return out;
}

// Has to work before the text is converted, as its answer names the encoding to convert from; the
// keyword and the byte order mark are therefore compared as bytes.
std::string findEncoding(std::string_view rawAff) {
  std::size_t at = 0;
  while (at < rawAff.size()) {
    std::size_t end = rawAff.find('\n', at);
    if (end == std::string_view::npos) end = rawAff.size();
    std::string_view line = rawAff.substr(at, end - at);
    if (line.size() >= 3 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    std::vector<std::string_view> f = fieldsOf(line);
    if (f.size() >= 2 && f[0] == "SET") {
      std::string name(f[1]);
      while (!name.empty() && (name.back() == '\r')) name.pop_back();
      return name;
    }
    at = end + 1;
  }
  return std::string();
}

// `rules` is filled in place, so after a failure it holds whatever was read before the bad line.
// Unknown keywords and lines with too few fields are passed over.
bool readAffixRules(std::string_view text, AffixRules* rules, std::string* err) {
  AffixRules& r = *rules;
  // Table keywords whose first line may be a count; the count itself is not trusted.
  std::unordered_map<std::string, bool> tableStarted;
  // The default break patterns stay until the first BREAK line, which clears them once.
  bool breaksReset = false;
  // The open PFX/SFX header per kind and flag: cross product and lines still expected.
  struct Open {
    bool cross;
    std::size_t remaining;
  };
  std::unordered_map<std::uint32_t, Open> open;
  std::size_t lineNumber = 0;
  std::size_t at = 0;
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") at = 3;

  // Reads a field that names one flag. An empty field gives 0, which leaves the option off, and
  // numbers are not looked up among the aliases here.
  auto flagOf = [&](std::string_view field) -> Flag {
    std::vector<Flag> f = parseFlagField(field, r.flagType);
    return f.empty() ? 0 : f.front();
  };
  // True when this line is the count header of table `name` (and marks it seen).
  auto isTableHeader = [&](const std::vector<std::string_view>& f) {
    // The keyword is marked as seen whatever its first line holds, so only that line can be a
    // header; if it is not a lone count, it is read as an ordinary entry.
    bool& started = tableStarted[std::string(f[0])];
    if (started) return false;
    started = true;
    return f.size() == 2 && isNumber(f[1]);
  };

  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // Moved on before any `continue` below, so that a skipped line cannot stop the loop; the line
    // number likewise counts blank and comment lines.
    at = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string_view> f = fieldsOf(line);
    if (f.empty()) continue;
    const std::string_view key = f[0];
    const std::string_view arg = f.size() > 1 ? f[1] : std::string_view();

    if (key == "PFX" || key == "SFX") {
      if (f.size() < 3) continue;
      const bool prefix = key == "PFX";
      const Flag flag = flagOf(f[1]);
      if (flag == 0) continue;
      // Flags use 16 bits, so the bit above them keeps a prefix and a suffix class of the same
      // flag apart: for A (65) the keys are 65601 and 65.
      const std::uint32_t openKey = (prefix ? 0x10000u : 0u) | flag;
      auto it = open.find(openKey);
      // Headers and rules share the same keyword, and only the count tells them apart. After "SFX
      // A Y 2" the next two SFX A lines are rules, and a third would be taken as a new header.
      if (it == open.end() || it->second.remaining == 0) {
        // A header: PFX flag Y|N count.
        Open o{f[2] == "Y" || f[2] == "y", f.size() > 3 ? numberOf(f[3]) : 0};
        open[openKey] = o;
        continue;
      }
      --it->second.remaining;
      AffixRule rule;
      rule.flag = flag;
      rule.prefix = prefix;
      rule.crossProduct = it->second.cross;
      rule.strip = affixText(f[2]);
      // A missing affix field counts as "0", so the rule only strips.
      std::string_view affix = f.size() > 3 ? f[3] : std::string_view("0");
      const std::size_t slash = affix.find('/');
      if (slash != std::string_view::npos) {
        // Flags after the slash belong to the affixed form and may be an alias number, hence
        // flagsOf rather than flagOf.
        rule.flags = r.flagsOf(affix.substr(slash + 1));
        affix = affix.substr(0, slash);
      }
      rule.text = affixText(affix);
      rule.condition = parseCondition(f.size() > 4 ? f[4] : std::string_view("."));
      (prefix ? r.prefixes : r.suffixes).push_back(std::move(rule));
      continue;
    }
    if (key == "SET") {
      r.encoding = std::string(arg);
    } else if (key == "FLAG") {
      if (arg == "long") {
        r.flagType = FlagType::Long;
      } else if (arg == "num") {
        r.flagType = FlagType::Num;
      } else if (arg == "UTF-8" || arg == "utf-8" || arg == "UTF8") {
        r.flagType = FlagType::Utf8;
      } else if (arg == "char" || arg.empty()) {
        r.flagType = FlagType::Char;
      } else {
        // The caller may pass a null `err`; the result is false all the same.
        if (err) *err = std::to_string(lineNumber) + ": unknown FLAG type " + std::string(arg);
        return false;
      }
    } else if (key == "LANG") {
      r.language = std::string(arg);
    } else if (key == "COMPLEXPREFIXES") {
      r.complexPrefixes = true;
    } else if (key == "FULLSTRIP") {
      r.fullStrip = true;
    } else if (key == "CHECKSHARPS") {
      r.checkSharps = true;
    } else if (key == "FORBIDWARN") {
      r.forbidWarn = true;
    } else if (key == "NOSPLITSUGS") {
      r.noSplitSuggestions = true;
    } else if (key == "IGNORE") {
      r.ignore = unicode::codePointsOf(arg);
      std::sort(r.ignore.begin(), r.ignore.end());
    } else if (key == "WORDCHARS") {
      r.wordChars = std::string(arg);
    } else if (key == "TRY") {
      r.tryChars = std::string(arg);
    } else if (key == "KEY") {
      // Empty groups are left out. The limits on the number and length of groups bound the work of
      // the suggester, which goes through every group for each letter of a word.
      std::size_t from = 0;
      while (from <= arg.size()) {
        std::size_t bar = arg.find('|', from);
        if (bar == std::string_view::npos) bar = arg.size();
        if (bar > from && r.keyGroups.size() < 256 && bar - from <= 256) {
          r.keyGroups.emplace_back(arg.substr(from, bar - from));
        }
        from = bar + 1;
      }
    } else if (key == "NEEDAFFIX" || key == "PSEUDOROOT") {
      r.needAffix = flagOf(arg);
    } else if (key == "CIRCUMFIX") {
      r.circumfix = flagOf(arg);
    } else if (key == "FORBIDDENWORD") {
      r.forbidden = flagOf(arg);
    } else if (key == "KEEPCASE") {
      r.keepCase = flagOf(arg);
    } else if (key == "FORCEUCASE") {
      r.forceUpperCase = flagOf(arg);
    } else if (key == "NOSUGGEST") {
      r.noSuggest = flagOf(arg);
    } else if (key == "ONLYINCOMPOUND") {
      r.onlyInCompound = flagOf(arg);
    } else if (key == "WARN") {
      r.warn = flagOf(arg);
    } else if (key == "SUBSTANDARD") {
      r.substandard = flagOf(arg);
    } else if (key == "COMPOUNDFLAG") {
      r.compoundFlag = flagOf(arg);
    } else if (key == "COMPOUNDBEGIN") {
      r.compoundBegin = flagOf(arg);
    } else if (key == "COMPOUNDMIDDLE") {
      r.compoundMiddle = flagOf(arg);
    } else if (key == "COMPOUNDEND" || key == "COMPOUNDLAST") {
      r.compoundEnd = flagOf(arg);
    } else if (key == "COMPOUNDPERMITFLAG") {
      r.compoundPermit = flagOf(arg);
    } else if (key == "COMPOUNDFORBIDFLAG") {
      r.compoundForbid = flagOf(arg);
    } else if (key == "COMPOUNDROOT") {
      r.compoundRoot = flagOf(arg);
    } else if (key == "COMPOUNDMIN") {
      // Zero or text that is not a number becomes 1, so a compound part can never be allowed to be
      // empty.
      r.compoundMin = std::max<std::size_t>(1, numberOf(arg));
    } else if (key == "COMPOUNDWORDMAX") {
      r.compoundWordMax = numberOf(arg);
    } else if (key == "CHECKCOMPOUNDDUP") {
      r.checkCompoundDup = true;
    } else if (key == "CHECKCOMPOUNDREP") {
      r.checkCompoundRep = true;
    } else if (key == "CHECKCOMPOUNDCASE") {
      r.checkCompoundCase = true;
    } else if (key == "CHECKCOMPOUNDTRIPLE") {
      r.checkCompoundTriple = true;
    } else if (key == "SIMPLIFIEDTRIPLE") {
      r.simplifiedTriple = true;
    } else if (key == "COMPOUNDMORESUFFIXES") {
      r.compoundMoreSuffixes = true;
    } else if (key == "AF") {
      // The count line must not be stored, or every alias number would point one entry too far.
      if (isTableHeader(f)) continue;
      // Parsed directly and not through flagsOf, which would take a numeric flag for a reference
      // to an earlier alias.
      r.aliases.push_back(parseFlagField(arg, r.flagType));
      sortUnique(r.aliases.back());
    } else if (key == "REP") {
      if (isTableHeader(f) || f.size() < 3) continue;
      Replacement rep;
      rep.from = std::string(f[1]);
      rep.to = std::string(f[2]);
      // Anchors are moved into the bools so that `from` is plain text the suggester can search
      // for: "^ab$" leaves "ab" with both set.
      if (!rep.from.empty() && rep.from.front() == '^') {
        rep.atStart = true;
        rep.from.erase(0, 1);
      }
      if (!rep.from.empty() && rep.from.back() == '$') {
        rep.atEnd = true;
        rep.from.pop_back();
      }
      // Fields end at blanks, so a space in the replacement can only be written as '_'.
      std::replace(rep.to.begin(), rep.to.end(), '_', ' ');
      // A pattern of nothing but anchors is empty by now and would be found at every position of a
      // word.
      if (!rep.from.empty()) r.replacements.push_back(std::move(rep));
    } else if (key == "MAP") {
      if (isTableHeader(f)) continue;
      std::vector<std::string> group;
      // Each character is an item of its own, and parentheses join several into one: "ß(ss)" gives
      // "ß" and "ss".
      const std::u32string codes = unicode::codePointsOf(arg);
      for (std::size_t i = 0; i < codes.size(); ++i) {
        std::string item;
        if (codes[i] == U'(') {
          while (++i < codes.size() && codes[i] != U')') unicode::appendUtf8(item, codes[i]);
        } else {
          unicode::appendUtf8(item, codes[i]);
        }
        if (!item.empty()) group.push_back(std::move(item));
      }
      // A group of one has nothing to be swapped with.
      if (group.size() > 1) r.maps.push_back(std::move(group));
    } else if (key == "ICONV" || key == "OCONV" || key == "PHONE") {
      if (isTableHeader(f) || f.size() < 3) continue;
      auto& table = key == "ICONV"   ? r.inputConversions
                    : key == "OCONV" ? r.outputConversions
                                     : r.phone;
      table.emplace_back(std::string(f[1]), std::string(f[2]));
    } else if (key == "BREAK") {
      // Done before the header test, so that "BREAK 0" alone leaves no break patterns at all.
      if (!breaksReset) {
        breaksReset = true;
        r.breaks.clear();
      }
      if (isTableHeader(f) || f.size() < 2) continue;
      r.breaks.emplace_back(arg);
    } else if (key == "COMPOUNDRULE") {
      if (isTableHeader(f) || f.size() < 2) continue;
      CompoundRule rule;
      const std::u32string codes = unicode::codePointsOf(arg);
      bool bad = false;
      // "AB*C" becomes A once, B any number of times and C once. Longer flag names are put in
      // parentheses.
      for (std::size_t i = 0; i < codes.size() && !bad; ++i) {
        std::string name;
        if (codes[i] == U'(') {
          while (++i < codes.size() && codes[i] != U')') unicode::appendUtf8(name, codes[i]);
        } else if (codes[i] == U'*' || codes[i] == U'?') {
          bad = true;  // a repeat mark with nothing before it
          break;
        } else {
          unicode::appendUtf8(name, codes[i]);
          // Long flags written without parentheses take two characters each.
          if (r.flagType == FlagType::Long && i + 1 < codes.size()) {
            unicode::appendUtf8(name, codes[++i]);
          }
        }
        CompoundRuleItem item;
        std::vector<Flag> flags = parseFlagField(name, r.flagType);
        if (flags.empty()) continue;
        item.flag = flags.front();
        if (i + 1 < codes.size() && (codes[i + 1] == U'*' || codes[i + 1] == U'?')) {
          // Taking the mark here moves past it, so a mark met at the top of the loop follows no
          // flag: "A**" is dropped for its second star.
          item.repeat = static_cast<char>(codes[++i]);
        }
        rule.push_back(item);
        r.compoundRuleFlags.push_back(item.flag);
      }
      // The matcher recurses once per element: longer rules than any real dictionary
      // writes are dropped.
      if (!bad && !rule.empty() && rule.size() <= 64) r.compoundRules.push_back(std::move(rule));
    } else if (key == "CHECKCOMPOUNDPATTERN") {
      if (isTableHeader(f) || f.size() < 3) continue;
      CompoundPattern p;
      // Splits "chars/flag" at the slash; without one the whole field is characters and the flag
      // stays 0.
      auto split = [&](std::string_view s, std::string* chars, Flag* flag) {
        const std::size_t slash = s.find('/');
        *chars = std::string(s.substr(0, slash));
        if (slash != std::string_view::npos) *flag = flagOf(s.substr(slash + 1));
      };
      split(f[1], &p.end, &p.endFlag);
      // Tested after the split, so "0/X" still keeps its flag.
      if (p.end == "0") {
        p.end.clear();
        p.endUnaffixed = true;
      }
      split(f[2], &p.begin, &p.beginFlag);
      if (f.size() > 3) {
        p.replacement = std::string(f[3]);
        // Kept apart from the text so that a pattern without a fourth field can be told from one
        // that has it.
        p.hasReplacement = true;
      }
      r.compoundPatterns.push_back(std::move(p));
    }
    // AM, MAXNGRAMSUGS, MAXDIFF, COMPOUNDSYLLABLE and the rest change nothing here.
  }
  // Several rules may name the same flag, so doubles are removed once all lines are read.
  sortUnique(r.compoundRuleFlags);
  return true;
}

}  // namespace spellcheck
