/*
 * Turns the text of an .aff and a .dic file into the rules, stems and affix indexes behind
 * AffixDictionary, and answers its queries from them. load() reads both files and hands their
 * bytes to parse(), which settles the character set, reads the rules, stores the stems through
 * StemLoader and ends with prepareCore(). That order matters: storing a stem needs the IGNORE and
 * KEEPCASE settings of the rules, and prepareCore() looks digits up among the stems. All state
 * lives in one AffixCore, which add() extends later by the same StemLoader path. The case helpers
 * and normalizeInput() serve both loading and the checking of typed words.
 */
#include "affix_dictionary.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "affix_core.h"
#include "unicode.h"

namespace spellcheck {
namespace {

// On a false return `*out` is left untouched; `err` may be null.
bool readFile(const std::string& path, std::string* out, std::string* err) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (err) *err = path + ": No such file or directory";
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    if (err) *err = path + ": cannot be read";
    return false;
  }
  *out = buffer.str();
  return true;
}

// Compares without regard to ASCII case, so "utf-8" equals "UTF-8". The casts matter: std::tolower
// is undefined for negative values, which a plain char above 0x7F can be.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Bytes below 0x80 pass through, so `table` is read only at 0x80 to 0xFF, indexed by the whole
// byte and not by its distance from 0x80.
std::string fromEightBit(std::string_view text, const char32_t* table) {
  std::string out;
  // An eighth more than the input is only a first guess, as each converted byte grows to two or
  // more; the string still grows when that is too little.
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out.push_back(c);
    } else {
      unicode::appendUtf8(out, table[byte]);
    }
  }
  return out;
}

// The table that converts the files to UTF-8, nullptr when they are UTF-8 already.
// Without SET they are ISO8859-1, unless both are valid UTF-8. Returns false for a set
// this program does not know whose text is not UTF-8 either.
bool pickCharset(std::string_view rawAff, std::string_view rawDic, const char32_t** table,
                 std::string* name) {
  *name = findEncoding(rawAff);
  *table = nullptr;
  // A declared UTF-8 is accepted with no look at the bytes; the null table tells parse() to
  // convert nothing.
  if (sameName(*name, "UTF-8") || sameName(*name, "UTF8")) return true;
  if (name->empty()) {
    // One file that is not valid UTF-8 is enough to convert both, so the stems and the affixes are
    // always read by the same table.
    if (!unicode::isValidUtf8(rawAff) || !unicode::isValidUtf8(rawDic)) {
      *table = unicode::charsetTable("ISO8859-1");
    }
    return true;
  }
  *table = unicode::charsetTable(*name);
  // An unknown name passes with a null table when the .aff text is valid UTF-8, and both files are
  // then taken as UTF-8. This test does not read the .dic text.
  return *table != nullptr || unicode::isValidUtf8(rawAff);
}

// Notes the ASCII bytes of `text` as bytes of forms (AffixCore::formBytes), and whether it
// holds ’. Given a whole file, it notes more than the forms hold, which is safe.
void noteFormBytes(AffixCore& core, std::string_view text) {
  // Sized for every byte value, so that bytes of multi-byte characters can index it too; only the
  // ASCII half is copied below.
  std::array<bool, 256> seen{};
  for (const char c : text) seen[static_cast<unsigned char>(c)] = true;
  for (std::size_t byte = 0; byte < core.formBytes.size(); ++byte) {
    // Entries are only ever switched on, so calls for affixes, patterns, the .dic text and added
    // words add up in any order.
    core.formBytes[byte] = core.formBytes[byte] || seen[byte];
  }
  if (text.find("’") != std::string_view::npos) core.curlyApostrophes = true;
}

// Drops the characters in `ignore`, which must be sorted for the binary search. Stems, affix texts
// and typed words all pass through here, so that they still match each other once the characters
// are gone.
std::string withoutIgnored(const std::u32string& ignore, std::string_view word) {
  if (ignore.empty()) return std::string(word);
  std::string out;
  for (std::size_t at = 0; at < word.size();) {
    const unicode::Decoded d = unicode::decodeUtf8(word, at);
    if (!std::binary_search(ignore.begin(), ignore.end(), d.code)) {
      out.append(word.substr(at, d.length));
    }
    at += d.length;
  }
  return out;
}

// Stores .dic lines into the core's stem table, sharing equal flag sets.
class StemLoader {
 public:
  explicit StemLoader(AffixCore& core) : core_(core) {}

  // `flags` must be sorted, as KEEPCASE is found by binary search. A word made only of ignored
  // characters is dropped, and one with capitals inside may add a second entry.
  void addWord(std::string_view word, const std::vector<Flag>& flags) {
    std::string stem = withoutIgnored(core_.rules.ignore, word);
    if (stem.empty()) return;
    if (stem.find(' ') != std::string::npos) core_.spacedStems = true;
    core_.stems.insert(stem, handleOf(flags));
    // An entry with capitals inside (iPod, McDonald) is also right in all capitals.
    const bool keep = core_.rules.keepCase != 0 &&
                      std::binary_search(flags.begin(), flags.end(), core_.rules.keepCase);
    // The byte test goes first because it rules most words out without decoding. The extra entry,
    // IPOD for iPod, carries kHiddenUpperFlag alone and none of the word's own flags, and
    // forEachForm() leaves it out.
    if (!keep && mayHaveCapitalAfterFirst(stem) && caseKindOf(stem) == CaseKind::Mixed) {
      core_.stems.insert(upperText(core_, stem), handleOf({kHiddenUpperFlag}));
    }
  }

  // Reads one .dic line: word[/flags] [morphological fields].
  void addLine(std::string_view line) {
    std::string word;
    std::string_view flagField;
    std::size_t at = 0;
    bool hasFlags = false;
    for (; at < line.size(); ++at) {
      const char c = line[at];
      // An escaped slash belongs to the word: `km\/h/A` gives the word km/h with the flag field A.
      // A backslash before anything else is kept as it stands.
      if (c == '\\' && at + 1 < line.size() && line[at + 1] == '/') {
        word.push_back('/');
        ++at;
      } else if (c == '/' && !word.empty()) {
        // Only a slash after some text opens the flags; a line that starts with one keeps it as
        // part of the word.
        hasFlags = true;
        break;
      } else if (c == '\t') {
        // A blank ends the word only when two non-blank characters and a colon follow. Other
        // blanks stay, so "ice cream" is stored as one stem with a space.
        break;
      } else if (c == ' ' && at + 3 < line.size() && line[at + 3] == ':' && line[at + 1] != ' ' &&
                 line[at + 2] != ' ') {
        break;  // a morphological field such as " po:noun"
      } else {
        word.push_back(c);
      }
    }
    if (hasFlags) {
      const std::size_t from = at + 1;
      std::size_t end = from;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
      flagField = line.substr(from, end - from);
      // Moves past the flags so that addPhonetic() gets only the fields after them; without flags,
      // `at` already stands at the blank that ended the word or at the end of the line.
      at = end;
    }
    while (!word.empty() && (word.back() == ' ' || word.back() == '\t')) word.pop_back();
    if (word.empty()) return;
    addWord(word, core_.rules.flagsOf(flagField));
    addPhonetic(word, line.substr(std::min(at, line.size())));
  }

 private:
  // Gives equal flag sets one handle, so that each distinct set is added to the stem table once
  // per loader. parse() uses a single loader for the whole .dic file.
  std::uint32_t handleOf(const std::vector<Flag>& flags) {
    const std::vector<Flag>& key = flags;
    auto it = handles_.find(key);
    if (it != handles_.end()) return it->second;
    const std::uint32_t h = core_.stems.addFlags(flags);
    handles_.emplace(key, h);
    return h;
  }

  // "ph:" fields become replacements that lead to this word.
  void addPhonetic(std::string_view word, std::string_view rest) {
    std::size_t at = 0;
    while ((at = rest.find("ph:", at)) != std::string_view::npos) {
      // "ph:" counts only at the start of a field; inside another value it is stepped over and the
      // search goes on.
      if (at > 0 && rest[at - 1] != ' ' && rest[at - 1] != '\t') {
        at += 3;
        continue;
      }
      std::size_t end = at + 3;
      while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
      std::string value(rest.substr(at + 3, end - at - 3));
      // Set before the branches below, since some of them continue with the loop and must not meet
      // the same field again.
      at = end;
      Replacement rep;
      const std::size_t arrow = value.find("->");
      if (arrow != std::string::npos) {
        rep.from = value.substr(0, arrow);
        rep.to = value.substr(arrow + 2);
      } else if (!value.empty() && value.back() == '*') {
        // With a star, both sides lose their last byte, so that inflected forms are covered too:
        // for the word pretty, `ph:prity*` gives prit -> prett, which also turns prities into
        // pretties.
        value.pop_back();
        if (value.empty() || word.size() < 2) continue;
        rep.from = value.substr(0, value.size() - 1);
        rep.to = std::string(word.substr(0, word.size() - 1));
      } else {
        rep.from = value;
        rep.to = std::string(word);
      }
      // An empty `from` would match everywhere; it arises from `ph:->x` or from a single byte
      // before the star. The size test keeps a huge file from growing the list without bound, and
      // it counts the entries already read from the .aff file.
      if (rep.from.empty() || core_.rules.replacements.size() > 100000) continue;
      core_.rules.replacements.push_back(rep);
    }
  }

  AffixCore& core_;
  std::map<std::vector<Flag>, std::uint32_t> handles_;
};

}  // namespace

// Expects a fresh index, as groups_ is added to and not emptied. The groups keep positions in
// `rules`, so that vector must not be reordered afterwards, and `outerFlag` needs an entry for
// every flag the rules use.
void AffixIndex::build(const std::vector<AffixRule>& rules, bool fromEnd, Flag permit,
                       const std::vector<bool>& outerFlag) {
  fromEnd_ = fromEnd;
  std::unordered_map<std::string, std::uint32_t> numbers;
  for (std::uint32_t i = 0; i < rules.size(); ++i) {
    // The number offered is that of the next group and is kept only when the text is new;
    // otherwise `it` leads to the group made earlier.
    auto [it, fresh] = numbers.emplace(rules[i].text, static_cast<std::uint32_t>(groups_.size()));
    if (fresh) groups_.push_back({rules[i].text, {}, false, {}, {}, {}});
    groups_[it->second].rules.push_back(i);
    if (rules[i].has(permit)) groups_[it->second].anyPermit = true;
  }
  maxLength_ = 0;
  for (Group& g : groups_) {
    // Stable, so rules with the same strip keep their order in the .aff file. The three narrower
    // lists are filled after the sort and so inherit its order.
    std::stable_sort(g.rules.begin(), g.rules.end(), [&](std::uint32_t a, std::uint32_t b) {
      return rules[a].strip < rules[b].strip;
    });
    for (const std::uint32_t rule : g.rules) {
      const bool permits = rules[rule].has(permit);
      const bool outer = outerFlag[rules[rule].flag];
      if (permits) g.permitRules.push_back(rule);
      if (outer) g.outerRules.push_back(rule);
      if (outer && permits) g.outerPermitRules.push_back(rule);
    }
    maxLength_ = std::max(maxLength_, g.text.size());
  }
  lengths_.assign(maxLength_ + 1, 0);
  // A power of two lets `& mask` stand for the remainder, and at least twice the group count
  // leaves free slots, without which a probe for an absent text would never end. 100 groups get
  // 256 slots.
  std::size_t size = 16;
  while (size < groups_.size() * 2) size *= 2;
  slots_.assign(groups_.empty() ? 0 : size, 0);
  for (std::uint32_t n = 0; n < groups_.size(); ++n) {
    const std::string& text = groups_[n].text;
    lengths_[text.size()] = 1;
    // Must take the bytes in the same order as forEachMatch(), from the word's edge inwards: the
    // suffix "ing" is hashed as g, n, i. Any difference would make lookups miss.
    std::uint64_t h = kSeed;
    for (std::size_t k = 0; k < text.size(); ++k) {
      const unsigned char byte =
          static_cast<unsigned char>(fromEnd ? text[text.size() - 1 - k] : text[k]);
      h = (h ^ byte) * 1099511628211ull;
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = mix(h, text.size()) & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    // Numbers are stored one higher because 0 marks a free slot.
    slots_[i] = n + 1;
  }
}

void prepareCore(AffixCore& core) {
  AffixRules& r = core.rules;
  // Done before the indexes are built, since they group the rules by text. The conditions of the
  // rules stay as they were read.
  for (auto* list : {&r.prefixes, &r.suffixes}) {
    for (AffixRule& rule : *list) {
      rule.text = withoutIgnored(r.ignore, rule.text);
      rule.strip = withoutIgnored(r.ignore, rule.strip);
    }
  }
  // One entry for each value up to 0xFFFF, so that a flag can index the vector directly.
  core.innerSuffixFlag.assign(0x10000, false);
  std::vector<bool> isSuffixFlag(0x10000, false);
  for (const AffixRule& rule : r.suffixes) isSuffixFlag[rule.flag] = true;
  for (const AffixRule& rule : r.suffixes) {
    for (Flag f : rule.flags) {
      // Continuation flags may also name prefixes or options, so only those that belong to some
      // suffix count. If suffix A carries the flag of suffix B, B is marked as one that can follow
      // A.
      if (isSuffixFlag[f]) core.innerSuffixFlag[f] = true;
    }
  }
  core.innerPrefixFlag.assign(0x10000, false);
  std::vector<bool> isPrefixFlag(0x10000, false);
  for (const AffixRule& rule : r.prefixes) isPrefixFlag[rule.flag] = true;
  for (const AffixRule& rule : r.prefixes) {
    for (Flag f : rule.flags) {
      if (isPrefixFlag[f]) core.innerPrefixFlag[f] = true;
    }
  }
  core.prefixIndex.build(r.prefixes, false, r.compoundPermit, core.innerPrefixFlag);
  core.suffixIndex.build(r.suffixes, true, r.compoundPermit, core.innerSuffixFlag);
  const std::string& lang = r.language;
  // rfind with position 0 tests only the start, so "tr" and "tr_TR" both match.
  core.turkic = lang.rfind("tr", 0) == 0 || lang.rfind("az", 0) == 0 || lang.rfind("crh", 0) == 0;
  core.wordCharsUtf8 = r.wordChars;
  core.digitsInWords = std::any_of(r.wordChars.begin(), r.wordChars.end(),
                                   [](char c) { return c >= '0' && c <= '9'; });
  // A dictionary may build numbers by compound rules without listing digits in WORDCHARS. One
  // single-digit stem with a flag used in those rules is enough to count digits as letters of
  // words, so the stems must be loaded by now.
  if (!core.digitsInWords && !r.compoundRules.empty()) {
    for (char d = '0'; d <= '9' && !core.digitsInWords; ++d) {
      core.stems.find(std::string_view(&d, 1), [&](FlagSpan flags) {
        for (Flag f : r.compoundRuleFlags) {
          if (flags.has(f)) core.digitsInWords = true;
        }
        return core.digitsInWords;
      });
    }
  }
}

// Counts capitals and small letters; other characters count as neither. A word without capitals,
// even an empty one or one of digits only, is Lower. Paris is Title, NATO is Upper and iPod is
// Mixed.
CaseKind caseKindOf(std::string_view word) {
  std::size_t upper = 0, lower = 0;
  bool firstUpper = false;
  for (std::size_t at = 0; at < word.size();) {
    const unsigned char byte = static_cast<unsigned char>(word[at]);
    if (byte < 0x80) {  // Most characters, with no decoding.
      const bool capital = byte >= 'A' && byte <= 'Z';
      if (capital && at == 0) firstUpper = true;
      upper += capital;
      lower += byte >= 'a' && byte <= 'z';
      ++at;
      continue;
    }
    const unicode::Decoded d = unicode::decodeUtf8(word, at);
    // By the mappings, not the categories: ß has no upper-case letter of its own, so
    // FUßNOTEN counts as all capitals.
    if (unicode::toLower(d.code) != d.code) {
      if (at == 0) firstUpper = true;
      ++upper;
    } else if (unicode::toUpper(d.code) != d.code) {
      ++lower;
    }
    at += d.length;
  }
  // With capitals and no small letters, a lone letter such as A is Title, as that is also how a
  // sentence-opening word looks; 3D has a second character and is Upper.
  if (upper == 0) return CaseKind::Lower;
  if (lower == 0)
    return upper == 1 && firstUpper && unicode::characterCount(word) == 1 ? CaseKind::Title
                                                                          : CaseKind::Upper;
  if (firstUpper && upper == 1) return CaseKind::Title;
  return CaseKind::Mixed;
}

namespace {

// Whether some byte of `chunk` (of type T, a few bytes read as one number) lies in 0x40 to
// 0x5F or from 0x80 up: (byte & 0x60) == 0x40 where `folded` has a zero byte, or the high
// bit.
template <typename T>
bool mayBeCapitalIn(T chunk) {
  // 0x01 in every byte, so that multiplying by it repeats a byte value across the whole chunk.
  const T ones = static_cast<T>(~T{0} / 0xFF);
  // P (0x50) becomes 0x40 and then 0, while p (0x70) becomes 0x60 and then 0x20.
  const T folded = static_cast<T>((chunk & (ones * 0x60)) ^ (ones * 0x40));
  // The bytes of `folded` can only be 0, 0x20, 0x40 or 0x60, so taking 1 away, even with a borrow
  // from the byte below, sets the high bit just where the byte was 0.
  const T zero = static_cast<T>((folded - ones) & ~folded);
  return ((zero | chunk) & (ones * 0x80)) != 0;
}

// memcpy allows a read at any alignment. The byte order of the machine does not matter, as the
// test only asks whether some byte qualifies.
template <typename T>
T load(const char* bytes) {
  T chunk;
  std::memcpy(&chunk, bytes, sizeof chunk);
  return chunk;
}

}  // namespace

bool mayHaveCapitalAfterFirst(std::string_view word) {
  // The bytes past the first, a few at a time; the last loads may overlap the ones before.
  const char* bytes = word.data() + 1;
  // An empty word gives 0, so that `bytes` is not read from.
  const std::size_t n = word.empty() ? 0 : word.size() - 1;
  if (n >= 8) {
    for (std::size_t at = 0; at + 8 <= n; at += 8) {
      if (mayBeCapitalIn(load<std::uint64_t>(bytes + at))) return true;
    }
    // Covers the tail without a loop over single bytes: with n = 13 the loop reads bytes 0 to 7
    // and this load reads 5 to 12. Reading some twice does not change the answer.
    return mayBeCapitalIn(load<std::uint64_t>(bytes + n - 8));
  }
  if (n >= 4) {
    return mayBeCapitalIn(load<std::uint32_t>(bytes)) ||
           mayBeCapitalIn(load<std::uint32_t>(bytes + n - 4));
  }
  for (std::size_t at = 0; at < n; ++at) {
    const unsigned char byte = static_cast<unsigned char>(bytes[at]);
    if ((byte & 0x60) == 0x40 || byte >= 0x80) return true;
  }
  return false;
}

std::string lowerText(const AffixCore& core, std::string_view word) {
  if (!core.turkic) return unicode::toLowerUtf8(word);
  std::string out;
  for (std::size_t at = 0; at < word.size();) {
    const unicode::Decoded d = unicode::decodeUtf8(word, at);
    if (d.code == U'I') {
      unicode::appendUtf8(out, U'\u0131');
    } else if (d.code == U'\u0130') {
      out.push_back('i');
    } else {
      out.append(unicode::toLowerUtf8(word.substr(at, d.length)));
    }
    at += d.length;
  }
  return out;
}

// Only i needs a case of its own here, as the usual capital of ı is already I.
std::string upperText(const AffixCore& core, std::string_view word) {
  if (!core.turkic) return unicode::toUpperUtf8(word);
  std::string out;
  for (std::size_t at = 0; at < word.size();) {
    const unicode::Decoded d = unicode::decodeUtf8(word, at);
    if (d.code == U'i') {
      unicode::appendUtf8(out, U'\u0130');
    } else {
      out.append(unicode::toUpperUtf8(word.substr(at, d.length)));
    }
    at += d.length;
  }
  return out;
}

std::string titleText(const AffixCore& core, std::string_view word) {
  if (word.empty()) return std::string();
  const unicode::Decoded d = unicode::decodeUtf8(word, 0);
  std::string out;
  if (core.turkic && d.code == U'i') {
    unicode::appendUtf8(out, U'\u0130');
  } else if (d.valid) {
    // The title form differs from the capital for a few digraphs: ǆ gives ǅ, not Ǆ.
    unicode::appendUtf8(out, unicode::toTitle(d.code));
  } else {
    out.push_back(word[0]);
  }
  // The rest is lowered whatever its case was, so mCDONALD gives Mcdonald.
  out.append(lowerText(core, word.substr(d.length)));
  return out;
}

// At each position the longest matching conversion wins, and the first listed among equals: with a
// -> x and ab -> y, "abc" gives "yc". Replaced text is not scanned again, and IGNORE is applied
// last, so it also removes characters that a conversion produced.
std::string normalizeInput(const AffixCore& core, std::string_view word) {
  const auto& conversions = core.rules.inputConversions;
  std::string converted;
  if (conversions.empty()) {
    converted = std::string(word);
  } else {
    for (std::size_t at = 0; at < word.size();) {
      const std::pair<std::string, std::string>* best = nullptr;
      for (const auto& c : conversions) {
        // An empty pattern would match everywhere without moving `at` on, and the loop would never
        // end.
        if (!c.first.empty() && word.compare(at, c.first.size(), c.first) == 0 &&
            (best == nullptr || c.first.size() > best->first.size())) {
          best = &c;
        }
      }
      if (best != nullptr) {
        converted += best->second;
        at += best->first.size();
      } else {
        converted.push_back(word[at++]);
      }
    }
  }
  return withoutIgnored(core.rules.ignore, converted);
}

AffixDictionary::AffixDictionary(std::unique_ptr<AffixCore> core) : core_(std::move(core)) {}
AffixDictionary::~AffixDictionary() = default;

std::unique_ptr<AffixDictionary> AffixDictionary::load(const std::string& affPath,
                                                       const std::string& dicPath,
                                                       std::string* err) {
  std::string aff, dic;
  if (!readFile(affPath, &aff, err) || !readFile(dicPath, &dic, err)) return nullptr;
  std::string why;
  std::unique_ptr<AffixDictionary> d = parse(aff, dic, &why);
  if (d == nullptr && err) {
    // parse() names the files "aff" and "dic": put the real paths in their place.
    if (why.rfind("aff", 0) == 0) {
      *err = affPath + why.substr(3);
    } else if (why.rfind("dic", 0) == 0) {
      *err = dicPath + why.substr(3);
    } else {
      *err = why;
    }
  }
  return d;
}

std::unique_ptr<AffixDictionary> AffixDictionary::parse(std::string_view aff, std::string_view dic,
                                                        std::string* err) {
  auto core = std::make_unique<AffixCore>();
  const char32_t* table = nullptr;
  std::string setName;
  if (!pickCharset(aff, dic, &table, &setName)) {
    if (err) *err = "aff: unknown character set " + setName;
    return nullptr;
  }
  std::string affText = table ? fromEightBit(aff, table) : std::string(aff);
  std::string why;
  if (!readAffixRules(affText, &core->rules, &why)) {
    if (err) *err = "aff:" + why;
    return nullptr;
  }
  // The rules are now held in `core`, so the converted text is given back before the .dic text,
  // often far larger, is converted.
  affText.clear();
  affText.shrink_to_fit();
  for (const auto* rules : {&core->rules.suffixes, &core->rules.prefixes}) {
    for (const AffixRule& rule : *rules) noteFormBytes(*core, rule.text);
  }
  for (const CompoundPattern& pattern : core->rules.compoundPatterns) {
    noteFormBytes(*core, pattern.end);
    noteFormBytes(*core, pattern.begin);
  }

  // Text that is already UTF-8 is not copied: `text` then views the caller's bytes, and otherwise
  // `dicText`, which must outlive the loop.
  std::string dicText = table ? fromEightBit(dic, table) : std::string();
  std::string_view text = table ? std::string_view(dicText) : dic;
  // A byte order mark left in place would become part of the first line, which would then no
  // longer read as a count.
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  StemLoader loader(*core);
  bool first = true;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    // Only the first line that is not empty can be the count. If it holds anything but digits it
    // falls through and is stored as a word.
    if (first) {
      first = false;
      std::string_view t = line;
      while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
      if (!t.empty() &&
          std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // The approximate word count: room for it, as far as the file can hold that many
        // lines (a count of billions in a small file reserves nothing of the sort).
        if (t.size() <= 9) {
          // Nine digits at most, so std::stoul cannot overflow. A line takes at least two bytes, a
          // character and its line end, hence the bound of half the text size.
          const std::size_t count = static_cast<std::size_t>(std::stoul(std::string(t)));
          core->stems.reserve(std::min(count, text.size() / 2));
        }
        continue;
      }
    }
    // Lines that open with a blank are comments (de_DE's licence text).
    if (line[0] == ' ' || line[0] == '\t') continue;
    loader.addLine(line);
  }
  noteFormBytes(*core, text);  // the whole file at once: a pass per stem would cost more
  // Needs both the rules and the stems, so it comes after the loop.
  prepareCore(*core);
  core->stems.compact();
  return std::unique_ptr<AffixDictionary>(new AffixDictionary(std::move(core)));
}

// With such a dictionary l'eau is tried as typed and then as l’eau. All the apostrophes are
// changed together, so no mixed spelling is tried.
bool AffixDictionary::check(std::string_view word) const {
  if (checkWord(*core_, word, false)) return true;
  // The reading looks words up with ' for ’: a dictionary that writes ’ is asked so too.
  if (!core_->curlyApostrophes || word.find('\'') == std::string_view::npos) return false;
  std::string curly;
  for (const char c : word) {
    if (c == '\'') {
      curly += "’";
    } else {
      curly += c;
    }
  }
  return checkWord(*core_, curly, false);
}

std::vector<std::string> AffixDictionary::suggest(std::string_view word, std::size_t max) const {
  return suggestWords(*core_, word, max);
}

// Stores `word` without flags, so it takes no affixes. Line ends are cut, as words may come from a
// file read line by line, and nothing is left to add if that empties it.
void AffixDictionary::add(std::string_view word) {
  while (!word.empty() && (word.back() == '\n' || word.back() == '\r')) word.remove_suffix(1);
  if (word.empty()) return;
  // Without this, a word with a byte no other form has, such as the + of C++, would be turned down
  // before any lookup.
  noteFormBytes(*core_, word);
  StemLoader loader(*core_);
  loader.addWord(word, {});
}

// Visits stems alone, with one suffix, with one prefix, and with one of each; compounds and
// stacked suffixes are not formed. Returns false as soon as `visit` does. The same form may come
// more than once, and the view handed over is good only during that call, since its buffer is
// reused.
bool AffixDictionary::forEachForm(const std::function<bool(std::string_view)>& visit) const {
  const AffixRules& r = core_->rules;
  const StemTable& stems = core_->stems;
  // The rules by flag, so that each stem meets only the rules its flags name.
  std::unordered_map<Flag, std::vector<const AffixRule*>> byFlag;
  for (const auto* rules : {&r.suffixes, &r.prefixes}) {
    for (const AffixRule& rule : *rules) byFlag[rule.flag].push_back(&rule);
  }
  std::vector<const AffixRule*> suffixes, prefixes;  // those a stem takes
  std::string form;
  for (std::size_t i = 0; i < stems.size(); ++i) {
    const FlagSpan flags = stems.flagsAt(i);
    // Left out together with all their affixed forms: the hidden capital entries, and words that
    // are forbidden, not to be suggested or right only inside compounds.
    if (flags.has(kHiddenUpperFlag) || flags.has(r.forbidden) || flags.has(r.noSuggest) ||
        flags.has(r.onlyInCompound)) {
      continue;
    }
    const std::string_view stem = stems.wordAt(i);
    suffixes.clear();
    prefixes.clear();
    for (const Flag* f = flags.begin; f != flags.end; ++f) {
      // find() and not [], as many flags name options and not affixes, and [] would add an empty
      // list for each.
      const auto found = byFlag.find(*f);
      if (found == byFlag.end()) continue;
      for (const AffixRule* rule : found->second) {
        const std::string& strip = rule->strip;
        // Also keeps the subtraction below from wrapping round when the strip is longer than the
        // stem.
        if (strip.size() > stem.size()) continue;
        // The condition is tested on the whole stem, before anything is stripped.
        if (rule->prefix
                ? stem.compare(0, strip.size(), strip) == 0 && rule->condition.matchesStart(stem)
                : stem.compare(stem.size() - strip.size(), strip.size(), strip) == 0 &&
                      rule->condition.matchesEnd(stem)) {
          (rule->prefix ? prefixes : suffixes).push_back(rule);
        }
      }
    }
    // A stem with NEEDAFFIX is no word by itself, but its affixed forms below still are.
    if (!flags.has(r.needAffix) && !visit(stem)) return false;
    for (const AffixRule* s : suffixes) {
      // With strip "y" and text "ies", try gives tries.
      const std::string suffixed =
          std::string(stem.substr(0, stem.size() - s->strip.size())) + s->text;
      if (!visit(suffixed)) return false;
      for (const AffixRule* p : prefixes) {
        // Both rules must allow the combination. The prefix's strip matched the stem, but is
        // compared again because on a short stem the suffix may have replaced those very bytes.
        if (!s->crossProduct || !p->crossProduct ||
            suffixed.compare(0, p->strip.size(), p->strip) != 0) {
          continue;
        }
        form.assign(p->text);
        form.append(std::string_view(suffixed).substr(p->strip.size()));
        if (!visit(form)) return false;
      }
    }
    for (const AffixRule* p : prefixes) {
      form.assign(p->text);
      form.append(stem.substr(p->strip.size()));
      if (!visit(form)) return false;
    }
  }
  return true;
}

const std::string& AffixDictionary::wordChars() const { return core_->wordCharsUtf8; }
const std::vector<std::string>& AffixDictionary::breakPatterns() const {
  return core_->rules.breaks;
}
const std::string& AffixDictionary::language() const { return core_->rules.language; }
bool AffixDictionary::digitsInWords() const { return core_->digitsInWords; }
// Counts entries of the table, the hidden capital ones included, so it can exceed the number of
// words in the .dic file.
std::size_t AffixDictionary::stemCount() const { return core_->stems.size(); }
// Covers the stem table only, not the rules or the affix indexes.
std::size_t AffixDictionary::memoryBytes() const { return core_->stems.memoryBytes(); }

}  // namespace spellcheck
