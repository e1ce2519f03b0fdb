// Checking one word: case variants, affix stripping (prefix, suffix, two suffixes, prefix
// and suffix), compounds by flags and by COMPOUNDRULE, and BREAK points.
#include <algorithm>
#include <cstring>
#include <optional>

#include "affix_core.h"
#include "unicode.h"

namespace spellcheck {
namespace {

// A stem being made from a word (its bytes kept, a strip put back), on the stack: the
// searches make one for each affix that fits, and most words are short. A longer one
// goes to the heap.
class StemText {
 public:
  void assign(std::string_view text) {
    size_ = 0;
    append(text);
  }
  void append(std::string_view text) {
    if (heap_.empty() && size_ + text.size() <= sizeof(local_)) {
      std::memcpy(local_ + size_, text.data(), text.size());
      size_ += text.size();
      return;
    }
    if (heap_.empty()) heap_.assign(local_, size_);
    heap_.resize(size_);
    heap_.append(text);
    size_ = heap_.size();
  }
  std::string_view view() const {
    return heap_.empty() ? std::string_view(local_, size_) : std::string_view(heap_);
  }
  operator std::string_view() const { return view(); }  // NOLINT: read where text goes

 private:
  char local_[96];
  std::size_t size_ = 0;
  std::string heap_;  // Holds the text once it outgrew local_; then size_ == heap_.size().
};

// Longer words are rejected outright: hunspell's own limit is about 100 characters.
constexpr std::size_t kMaxWordBytes = 400;
// Stem lookups allowed for one word, compounds and breaks included.
constexpr std::size_t kLookupsPerWord = 30000;
// Affix rules looked at for one word (most fail on their condition, before any lookup).
constexpr std::size_t kRuleVisitsPerWord = 400000;
constexpr std::size_t kMaxCompoundParts = 12;
constexpr int kMaxBreakDepth = 4;

enum class Part { Whole, Begin, Middle, End };

// One way a word form derives from a stem.
struct Found {
  FlagSpan stem;
  const AffixRule* prefix = nullptr;
  const AffixRule* suffix = nullptr;       // the suffix next to the stem
  const AffixRule* outer = nullptr;        // the second suffix, outside `suffix`
  const AffixRule* outerPrefix = nullptr;  // COMPLEXPREFIXES: the prefix before `prefix`
  bool has(Flag f) const {
    return f != 0 && (stem.has(f) || (prefix && prefix->has(f)) || (suffix && suffix->has(f)) ||
                      (outer && outer->has(f)) || (outerPrefix && outerPrefix->has(f)));
  }
  bool affixed() const { return prefix != nullptr || suffix != nullptr; }
  // Whether the form is written as its stem: no affix, or only ones that add and take
  // away nothing.
  bool unmodified() const {
    for (const AffixRule* a : {prefix, suffix, outer, outerPrefix}) {
      if (a != nullptr && (!a->text.empty() || !a->strip.empty())) return false;
    }
    return true;
  }
};

bool startsWith(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.compare(0, p.size(), p) == 0;
}
bool endsWith(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

std::vector<std::size_t> charStarts(std::string_view s) {
  std::vector<std::size_t> out;
  for (std::size_t at = 0; at < s.size();) {
    out.push_back(at);
    at += unicode::decodeUtf8(s, at).length;
  }
  out.push_back(s.size());
  return out;
}

char32_t firstChar(std::string_view s) { return s.empty() ? 0 : unicode::decodeUtf8(s, 0).code; }
char32_t lastChar(std::string_view s) {
  if (s.empty()) return 0;
  std::size_t at = s.size() - 1;
  while (at > 0 && s.size() - at < 4 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) --at;
  return unicode::decodeUtf8(s, at).code;
}
// The last two / first two characters, 0 where missing.
void lastTwo(std::string_view s, char32_t* a, char32_t* b) {
  const std::u32string tail = [&] {
    std::u32string out;
    std::vector<std::size_t> starts = charStarts(s);
    for (std::size_t i = starts.size() > 3 ? starts.size() - 3 : 0; i + 1 < starts.size(); ++i) {
      out.push_back(unicode::decodeUtf8(s, starts[i]).code);
    }
    return out;
  }();
  *a = tail.size() >= 2 ? tail[tail.size() - 2] : 0;
  *b = tail.empty() ? 0 : tail.back();
}
void firstTwo(std::string_view s, char32_t* a, char32_t* b) {
  *a = *b = 0;
  if (s.empty()) return;
  const unicode::Decoded d = unicode::decodeUtf8(s, 0);
  *a = d.code;
  if (d.length < s.size()) *b = unicode::decodeUtf8(s, d.length).code;
}

bool isNumber(std::string_view w) {
  std::size_t i = 0;
  if (i < w.size() && (w[i] == '-' || w[i] == '+')) ++i;
  bool digit = false;
  for (; i < w.size(); ++i) {
    const char c = w[i];
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if ((c == '.' || c == ',') && digit && i + 1 < w.size() && w[i + 1] >= '0' &&
               w[i + 1] <= '9') {
      digit = false;
    } else {
      return false;
    }
  }
  return digit;
}

// The left part of a compound as the next part sees it.
struct LeftPart {
  std::string_view text;
  Found found;
  bool simplifiedTriple = false;  // its last letter was doubled back (Schiff|fahrt)
  int viaPattern = -1;            // the CHECKCOMPOUNDPATTERN whose replacement made it
};

class Checker {
 public:
  Checker(const AffixCore& core, bool suggesting, std::size_t lookups, PartMemo* memo)
      : core_(core), r_(core.rules), suggesting_(suggesting), budget_(lookups), memo_(memo) {}

  std::size_t lookupsLeft() const { return budget_; }

  // Whether `w` is a word, or (below kMaxBreakDepth) made of words by the BREAK
  // patterns. The parts that BREAK makes of one word are views into it.
  bool checkAll(std::string_view w, int depth) {
    if (w.empty()) return true;
    if (w.size() > kMaxWordBytes) return false;
    if (isNumber(w)) return true;
    if (depth == 0) {
      whole_ = w;
      asked_.clear();
    }
    bool forbidden = false;
    if (wordAsItIs(w, &forbidden)) return true;
    if (forbidden || depth >= kMaxBreakDepth) return false;
    return checkBreaks(w, depth);
  }

 private:
  // Whether `w` itself is a word (checkCased()), each part of the word asked once: the
  // BREAK patterns meet the same parts again and again (`--allow-version-of-quilt-db`).
  bool wordAsItIs(std::string_view w, bool* forbidden) {
    const bool inWhole =
        w.data() >= whole_.data() && w.data() + w.size() <= whole_.data() + whole_.size();
    const std::size_t at = inWhole ? static_cast<std::size_t>(w.data() - whole_.data()) : 0;
    if (inWhole) {
      for (const Asked& a : asked_) {
        if (a.at == at && a.size == w.size()) {
          *forbidden = a.forbidden;
          return a.known;
        }
      }
    }
    const bool known = mayBeForm(w) && checkCased(w, forbidden);
    if (inWhole && asked_.size() < kMaxAskedParts) {
      asked_.push_back({at, w.size(), known, *forbidden});
    }
    return known;
  }

  // False when `w` holds an ASCII sign no stem or affix holds (AffixCore::formBytes).
  bool mayBeForm(std::string_view w) const {
    for (const char c : w) {
      const unsigned char byte = static_cast<unsigned char>(c);
      const bool letter = ((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z');
      if (byte < 0x80 && !letter && !core_.formBytes[byte]) return false;
    }
    return true;
  }

  bool spend() {
    if (budget_ == 0) return false;
    --budget_;
    return true;
  }

  bool checkBreaks(std::string_view w, int depth) {
    for (const std::string& b : r_.breaks) {
      if (b.empty()) continue;
      if (b.size() > 1 && b.front() == '^') {
        std::string_view p = std::string_view(b).substr(1);
        if (startsWith(w, p) && w.size() > p.size() && checkAll(w.substr(p.size()), depth + 1)) {
          return true;
        }
      } else if (b.size() > 1 && b.back() == '$') {
        std::string_view p = std::string_view(b).substr(0, b.size() - 1);
        if (endsWith(w, p) && w.size() > p.size() &&
            checkAll(w.substr(0, w.size() - p.size()), depth + 1)) {
          return true;
        }
      } else {
        std::size_t tries = 0;
        for (std::size_t at = w.find(b, 1); at != std::string_view::npos && tries < 8;
             at = w.find(b, at + 1), ++tries) {
          if (at + b.size() >= w.size()) break;
          if (checkAll(w.substr(0, at), depth + 1) &&
              checkAll(w.substr(at + b.size()), depth + 1)) {
            return true;
          }
        }
      }
      if (budget_ == 0) return false;
    }
    return false;
  }

  struct Variant {
    std::string text;
    bool changedCase;
    bool sharps;
  };

  // Tries the word in the capitalisations its own case allows.
  bool checkCased(std::string_view w, bool* forbidden) {
    const CaseKind kind = caseKindOf(w);
    typedCapital_ = kind == CaseKind::Title || kind == CaseKind::Upper;
    typedUpperSharp_ = kind == CaseKind::Upper && w.find("\xC3\x9F") != std::string_view::npos;
    std::vector<Variant> variants;
    variants.push_back({std::string(w), false, false});
    if (kind == CaseKind::Upper) {
      // An entry with capitals inside (iPod) also stands in all capitals.
      const bool hidden = core_.stems.find(w, [](FlagSpan f) { return f.has(kHiddenUpperFlag); });
      if (hidden && !isForbidden(lowerText(core_, w))) return true;
      variants.push_back({titleText(core_, w), true, false});
      variants.push_back({lowerText(core_, w), true, false});
      if (r_.checkSharps) addSharpVariants(variants);
      // FSF'S may be FSF's; D'AIX may be d'Aix or D'Aix.
      const std::size_t apostrophe = w.rfind('\'');
      if (apostrophe != std::string_view::npos && apostrophe + 1 < w.size()) {
        const std::string_view head = w.substr(0, apostrophe + 1), tail = w.substr(apostrophe + 1);
        variants.push_back({std::string(head) + lowerText(core_, tail), true, false});
        variants.push_back({titleText(core_, head) + titleText(core_, tail), true, false});
        variants.push_back({lowerText(core_, head) + titleText(core_, tail), true, false});
      }
    } else if (kind == CaseKind::Title) {
      variants.push_back({lowerText(core_, w), true, false});
    }
    for (const Variant& v : variants) {
      if (isForbidden(v.text)) {
        // A forbidden form stays wrong in any capitals; a lower-case homonym may differ.
        if (!v.changedCase || kind != CaseKind::Title) {
          *forbidden = true;
          return false;
        }
        continue;
      }
      if (accepts(v)) return true;
      if (budget_ == 0) return false;
    }
    return false;
  }

  // STRASSE may be Straße: each SS of the lower and title forms may stand for ß.
  void addSharpVariants(std::vector<Variant>& variants) {
    const std::size_t base = variants.size();
    for (std::size_t v = base - 2; v < base; ++v) {
      const std::string text = variants[v].text;
      std::vector<std::size_t> at;
      for (std::size_t p = text.find("ss"); p != std::string::npos && at.size() < 5;
           p = text.find("ss", p + 2)) {
        at.push_back(p);
      }
      for (std::size_t mask = 1; mask < (std::size_t{1} << at.size()); ++mask) {
        std::string out;
        std::size_t from = 0;
        for (std::size_t i = 0; i < at.size(); ++i) {
          if (!(mask & (std::size_t{1} << i))) continue;
          out.append(text, from, at[i] - from);
          out.append("\xC3\x9F");
          from = at[i] + 2;
        }
        out.append(text, from, std::string::npos);
        variants.push_back({out, true, true});
      }
    }
  }

  // Whether `w` is a FORBIDDENWORD stem. (Hunspell lets FORBIDDENWORD among an affix's
  // own flags pass; forbidden stems take part in no derivation: see firstTaker.)
  bool isForbidden(std::string_view w) const {
    if (r_.forbidden == 0) return false;
    bool forbidden = false;  // hunspell goes by the first homonym in the .dic
    core_.stems.find(w, [&](FlagSpan f) {
      if (f.has(kHiddenUpperFlag)) return false;
      forbidden = f.has(r_.forbidden);
      return true;
    });
    return forbidden;
  }

  // KEEPCASE words stand only as written; with CHECKSHARPS a word with ß may also be
  // capitalised (Maß) or written in capitals with SS (MASS), never with ß (MAß).
  bool keepCaseOk(const Found& f, const Variant& v) const {
    // Only the stem's flag counts: hunspell ignores KEEPCASE among an affix's flags.
    if (!v.changedCase || v.sharps || !f.stem.has(r_.keepCase)) return true;
    return r_.checkSharps && !typedUpperSharp_ && v.text.find("\xC3\x9F") != std::string::npos;
  }

  bool accepts(const Variant& v) {
    // As in hunspell, the first homonym that is a word by itself decides a re-cased word:
    // a KEEPCASE one makes it wrong, affixed forms of the others notwithstanding.
    if (v.changedCase && r_.keepCase != 0) {
      int verdict = -1;  // -1: no homonym is a word by itself; 0: wrong; 1: right
      core_.stems.find(v.text, [&](FlagSpan stem) {
        const Found f{stem};
        if (!fitsPart(f, Part::Whole)) return false;
        verdict = keepCaseOk(f, v) ? 1 : 0;
        return true;
      });
      if (verdict >= 0) return verdict == 1;
    }
    // A word that derives from a FORBIDDENWORD stem (foowordbars from foowordbar) is no
    // compound either.
    bool forbiddenForm = false;
    forbiddenMet_ = &forbiddenForm;
    const bool form =
        findForm(v.text, Part::Whole, [&](const Found& f) { return keepCaseOk(f, v); });
    forbiddenMet_ = nullptr;
    if (form) return true;
    if (forbiddenForm) return false;
    variant_ = &v;
    compoundRepChecked_ = false;
    failedTails_.clear();
    if ((r_.compoundFlag != 0 || r_.compoundBegin != 0) &&
        compoundFrom(v.text, v.text, 0, nullptr)) {
      return true;
    }
    if (!r_.compoundRules.empty()) {
      std::vector<FlagSpan> parts;
      if (ruleFrom(v.text, parts)) return true;
    }
    return false;
  }

  // The checks every derivation passes, by its place in the word.
  bool fitsPart(const Found& f, Part part) const {
    if (f.stem.has(kHiddenUpperFlag)) return false;
    if (f.stem.has(r_.forbidden)) return false;
    if (suggesting_ && f.has(r_.noSuggest)) return false;
    if (r_.forbidWarn && f.has(r_.warn)) return false;
    const AffixRule* const applied[] = {f.prefix, f.suffix, f.outer, f.outerPrefix};
    if (r_.needAffix != 0) {
      int affixes = 0, needing = 0;
      for (const AffixRule* a : applied) {
        affixes += a != nullptr;
        needing += a != nullptr && a->has(r_.needAffix);
      }
      if (affixes == 0 && f.stem.has(r_.needAffix)) return false;
      if (needing > 0 && needing == affixes) return false;
    }
    // Inside compounds hunspell lets a CIRCUMFIX affix stand alone (de_DE's "-" prefix
    // of Sitzungs-Registerformat).
    if (r_.circumfix != 0 && part == Part::Whole) {
      const bool p = (f.prefix && f.prefix->has(r_.circumfix)) ||
                     (f.outerPrefix && f.outerPrefix->has(r_.circumfix));
      const bool s =
          (f.suffix && f.suffix->has(r_.circumfix)) || (f.outer && f.outer->has(r_.circumfix));
      if (p != s) return false;
    }
    if (part == Part::Whole) return !f.has(r_.onlyInCompound);
    // A suffix marked ONLYINCOMPOUND (a joining -s) stands inside compounds, not at the
    // end, unless it marks its form as a compound's end itself.
    if (part == Part::End && r_.onlyInCompound != 0) {
      for (const AffixRule* s : {f.suffix, f.outer}) {
        if (s != nullptr && s->has(r_.onlyInCompound) && !s->has(r_.compoundFlag) &&
            !s->has(r_.compoundEnd)) {
          return false;
        }
      }
    }
    // COMPOUNDFORBIDFLAG keeps words and affixed words out of the front of compounds; at
    // the end hunspell lets them be.
    if (part != Part::End && f.has(r_.compoundForbid)) return false;
    const Flag place = part == Part::Begin    ? r_.compoundBegin
                       : part == Part::Middle ? r_.compoundMiddle
                                              : r_.compoundEnd;
    return f.has(r_.compoundFlag) || f.has(place);
  }

  bool prefixAllowed(const AffixRule& p, Part part) const {
    return part == Part::Whole || part == Part::Begin || p.has(r_.compoundPermit);
  }
  bool suffixAllowed(const AffixRule& s, Part part) const {
    return part == Part::Whole || part == Part::End || s.has(r_.compoundPermit);
  }

  // Goes through the homonyms of `stem` that `takes` (they carry the affix's flag), in
  // .dic order, until `use` succeeds; as in hunspell, a FORBIDDENWORD homonym among them
  // ends the search unsuccessfully.
  template <typename Takes, typename Use>
  bool firstTaker(std::string_view stem, Takes takes, Use use) {
    bool won = false;
    core_.stems.find(stem, [&](FlagSpan flags) {
      if (flags.has(kHiddenUpperFlag) || !takes(flags)) return false;
      if (flags.has(r_.forbidden)) {
        if (forbiddenMet_ != nullptr) *forbiddenMet_ = true;
        return true;
      }
      won = use(flags);
      return won;
    });
    return won;
  }

  // Whether `w` derives from a stem in a way that fits `part` and that `accept` takes.
  template <typename Accept>
  bool findForm(std::string_view w, Part part, Accept accept) {
    if (w.empty()) return false;
    // A part of a compound that is no form in its place: known from an earlier check.
    const bool memo = memo_ != nullptr && part != Part::Whole && forbiddenMet_ == nullptr;
    const int place = part == Part::Begin ? 0 : part == Part::Middle ? 1 : 2;
    if (memo && memo_->holds(w, place)) return false;
    bool reached = false;  // Some form fits the place, whether `accept` takes it or not.
    const auto tracked = [&](const Found& f) {
      reached = true;
      return accept(f);
    };
    const bool found = searchForm(w, part, tracked);
    if (!found && !reached && memo && budget_ > 0) memo_->add(w, place);
    return found;
  }

  template <typename Accept>
  bool searchForm(std::string_view w, Part part, Accept accept) {
    if (!spend()) return false;
    if (firstTaker(
            w, [](FlagSpan) { return true; },
            [&](FlagSpan stem) {
              Found f{stem};
              return fitsPart(f, part) && accept(f);
            })) {
      return true;
    }
    if (suffixSearch(w, part, nullptr, nullptr, accept)) return true;
    if (prefixSearch(w, part, accept)) return true;
    if (r_.complexPrefixes) return twofoldPrefixSearch(w, part, accept);
    if (part == Part::Whole || part == Part::End || r_.compoundMoreSuffixes) {
      if (twofoldSearch(w, part, nullptr, accept)) return true;
    }
    return false;
  }

  // COMPLEXPREFIXES: two prefixes, the outer one named by the inner one's flags.
  template <typename Accept>
  bool twofoldPrefixSearch(std::string_view w, Part part, Accept& accept) {
    std::string inner, stem;
    const bool needPermit = part == Part::Middle || part == Part::End;
    return forMatchingAffixes(
        core_.prefixIndex, w, false, needPermit, true,
        [&](const AffixRule& outer, std::size_t root) {
          if (!core_.innerPrefixFlag[outer.flag] || !prefixAllowed(outer, part)) return false;
          inner = outer.strip;
          inner.append(w.substr(w.size() - root));
          if (!outer.condition.matchesStart(inner)) return false;
          const std::string copy = inner;
          return forMatchingAffixes(core_.prefixIndex, copy, false, needPermit, false,
                                    [&](const AffixRule& p, std::size_t rest) {
                                      if (!p.has(outer.flag) || !prefixAllowed(p, part))
                                        return false;
                                      stem = p.strip;
                                      stem.append(copy.substr(copy.size() - rest));
                                      if (!p.condition.matchesStart(stem) || !spend()) return false;
                                      return firstTaker(
                                          stem, [&](FlagSpan flags) { return flags.has(p.flag); },
                                          [&](FlagSpan flags) {
                                            Found f{flags, &p};
                                            f.outerPrefix = &outer;
                                            return fitsPart(f, part) && accept(f);
                                          });
                                    });
        });
  }

  // Calls fn(rule, rootBytes) for each rule of `index` whose affix text ends (suffixes) or
  // starts (prefixes) `w`, where rootBytes is what remains of `w` without it.
  template <typename Fn>
  bool forMatchingAffixes(const AffixIndex& index, std::string_view w, bool suffixes,
                          bool needPermit, bool outer, Fn fn) {
    bool found = false;
    index.forEachMatch(w, [&](const AffixIndex::Group& g) {
      if (needPermit && !g.anyPermit) return false;  // none of them may stand inside
      const std::size_t n = g.text.size();
      if (n == w.size() && !r_.fullStrip) return false;  // something of the stem must remain
      for (std::uint32_t i : g.rulesFor(needPermit, outer)) {
        if (visits_ == 0) budget_ = 0;  // a dictionary with huge affix classes
        if (budget_ == 0) return true;
        --visits_;
        if (fn(suffixes ? r_.suffixes[i] : r_.prefixes[i], w.size() - n)) {
          found = true;
          return true;
        }
        if (budget_ == 0) return true;  // out of lookups: stop, found nothing
      }
      return false;
    });
    return found;
  }

  // Suffixes on `w`; with `prefix`, `w` is the word without it; with `outer`, `w` is the
  // word without that second suffix and the suffix found here must allow it.
  template <typename Accept>
  bool suffixSearch(std::string_view w, Part part, const AffixRule* prefix, const AffixRule* outer,
                    Accept& accept) {
    // Whether rule `s` may apply here at all, whatever the stem.
    auto usable = [&](const AffixRule& s) {
      if (!suffixAllowed(s, part)) return false;
      if (outer != nullptr && !s.has(outer->flag)) return false;
      return prefix == nullptr || s.crossProduct || s.has(prefix->flag) || prefix->has(s.flag);
    };
    // Whether a stem with `flags` takes rule `s` (and the prefix, when there is one).
    auto takes = [&](const AffixRule& s, FlagSpan flags) {
      const bool sfxOnStem = flags.has(s.flag);
      if (prefix == nullptr) return sfxOnStem;
      // The prefix comes from the stem (both sides allowing the cross product) or from a
      // suffix's continuation flags; the suffix from the stem or from the prefix.
      const bool pfxOnStem = flags.has(prefix->flag);
      const bool pfxViaSuffix = s.has(prefix->flag) || (outer && outer->has(prefix->flag));
      return (sfxOnStem && pfxOnStem && s.crossProduct && prefix->crossProduct) ||
             (sfxOnStem && pfxViaSuffix) || (outer == nullptr && pfxOnStem && prefix->has(s.flag));
    };
    StemText stem;
    std::vector<bool> blocked;
    const bool needPermit = part == Part::Begin || part == Part::Middle;
    return forMatchingGroups(
        core_.suffixIndex, w, needPermit, [&](const AffixIndex::Group& g, std::size_t root) {
          // Rules with the same strip make the same stem: one lookup for each run of them.
          // Inside a compound only those with COMPOUNDPERMITFLAG may stand.
          const std::vector<std::uint32_t>& rules = needPermit ? g.permitRules : g.rules;
          for (std::size_t i = 0, j = 0; i < rules.size(); i = j) {
            const std::string& strip = r_.suffixes[rules[i]].strip;
            bool any = false;
            for (j = i; j < rules.size() && r_.suffixes[rules[j]].strip == strip; ++j) {
              any = any || usable(r_.suffixes[rules[j]]);
            }
            if (visits_ <= j - i) budget_ = 0;
            if (budget_ == 0) return false;
            visits_ -= j - i;
            if (!any) continue;
            stem.assign(w.substr(0, root));
            stem.append(strip);
            if (!spend()) return false;
            // A forbidden homonym blocks the rules it takes for the homonyms after it
            // (`blocked` is filled only once one is met: they are rare).
            bool anyBlocked = false;
            const bool found = core_.stems.find(stem, [&](FlagSpan flags) {
              if (flags.has(kHiddenUpperFlag)) return false;
              const bool forbidden = flags.has(r_.forbidden);
              for (std::size_t k = i; k < j; ++k) {
                const AffixRule& s = r_.suffixes[rules[k]];
                if ((anyBlocked && blocked[k - i]) || !usable(s) || !takes(s, flags)) continue;
                if (forbidden) {
                  if (forbiddenMet_ != nullptr && s.condition.matchesEnd(stem)) {
                    *forbiddenMet_ = true;
                  }
                  if (!anyBlocked) blocked.assign(j - i, false);
                  anyBlocked = true;
                  blocked[k - i] = true;
                  continue;
                }
                if (!s.condition.matchesEnd(stem)) continue;
                Found f{flags, prefix, &s, outer};
                if (fitsPart(f, part) && accept(f)) return true;
              }
              return false;
            });
            if (found) return true;
          }
          return false;
        });
  }

  // Calls fn(group, rootBytes) for each affix group on the edge of `w` (see
  // forMatchingAffixes); fn returns whether it found the word.
  template <typename Fn>
  bool forMatchingGroups(const AffixIndex& index, std::string_view w, bool needPermit, Fn fn) {
    bool found = false;
    index.forEachMatch(w, [&](const AffixIndex::Group& g) {
      if (needPermit && !g.anyPermit) return false;
      const std::size_t n = g.text.size();
      if (n == w.size() && !r_.fullStrip) return false;  // something of the stem must remain
      if (fn(g, w.size() - n)) {
        found = true;
        return true;
      }
      return budget_ == 0;
    });
    return found;
  }

  template <typename Accept>
  bool prefixSearch(std::string_view w, Part part, Accept& accept) {
    StemText rest;
    const bool needPermit = part == Part::Middle || part == Part::End;
    return forMatchingAffixes(core_.prefixIndex, w, false, needPermit, false,
                              [&](const AffixRule& p, std::size_t root) {
                                if (!prefixAllowed(p, part)) return false;
                                rest.assign(p.strip);
                                rest.append(w.substr(w.size() - root));
                                if (!p.condition.matchesStart(rest) || !spend()) return false;
                                if (firstTaker(
                                        rest, [&](FlagSpan flags) { return flags.has(p.flag); },
                                        [&](FlagSpan flags) {
                                          Found f{flags, &p};
                                          return fitsPart(f, part) && accept(f);
                                        })) {
                                  return true;
                                }
                                // The searches below may come back here for another word: `rest`
                                // stays as it is.
                                return suffixSearch(rest.view(), part, &p, nullptr, accept) ||
                                       twofoldSearch(rest.view(), part, &p, accept);
                              });
  }

  template <typename Accept>
  bool twofoldSearch(std::string_view w, Part part, const AffixRule* prefix, Accept& accept) {
    // With a prefix, two suffixes stand only at a word's end (or where COMPOUNDMORESUFFIXES
    // lets them).
    if (prefix != nullptr &&
        !(part == Part::Whole || part == Part::End || r_.compoundMoreSuffixes)) {
      return false;
    }
    StemText inner;
    const bool needPermit = part == Part::Begin || part == Part::Middle;
    return forMatchingAffixes(
        core_.suffixIndex, w, true, needPermit, true,
        [&](const AffixRule& outer, std::size_t root) {
          if (!core_.innerSuffixFlag[outer.flag] || !suffixAllowed(outer, part)) return false;
          inner.assign(w.substr(0, root));
          inner.append(outer.strip);
          if (!outer.condition.matchesEnd(inner)) return false;
          return suffixSearch(inner.view(), part, prefix, &outer, accept);
        });
  }

  // --- Compounds by flags ---

  // Whether the boundary between `left` and `right` (the compound's last part when
  // `last`) is allowed.
  bool boundaryOk(const LeftPart& left, std::string_view right, const Found& rightFound,
                  bool last) const {
    // CHECKCOMPOUNDDUP: a word may not end with the same part twice (foofoobar is allowed,
    // foobarbar is not).
    if (r_.checkCompoundDup && last && left.text == right) return false;
    if (r_.checkCompoundCase) {
      const char32_t a = lastChar(left.text), b = firstChar(right);
      if (a != U'-' && b != U'-' && (unicode::isUpper(a) || unicode::isUpper(b))) return false;
    }
    if (r_.checkCompoundTriple && !left.simplifiedTriple) {
      char32_t l1, l2, r1, r2;
      lastTwo(left.text, &l1, &l2);
      firstTwo(right, &r1, &r2);
      if (l2 != 0 && l2 == r1 && ((l1 == l2) || (r1 == r2))) return false;
    }
    // Two parts that the dictionary has as one entry with a space between them are that
    // entry, not a compound (`compound word` keeps out `compoundword`).
    if (core_.spacedStems && isStemPair(left.text, right)) return false;
    if (left.viaPattern >= 0) {
      // A boundary written with a pattern's replacement: that pattern's flags must hold,
      // and no other pattern is asked.
      const CompoundPattern& p = r_.compoundPatterns[static_cast<std::size_t>(left.viaPattern)];
      return (p.endFlag == 0 || left.found.has(p.endFlag)) &&
             (p.beginFlag == 0 || rightFound.has(p.beginFlag));
    }
    for (std::size_t i = 0; i < r_.compoundPatterns.size(); ++i) {
      const CompoundPattern& p = r_.compoundPatterns[i];
      if (!endsWith(left.text, p.end) || !startsWith(right, p.begin)) continue;
      if (p.endFlag != 0 && !left.found.has(p.endFlag)) continue;
      if (p.beginFlag != 0 && !rightFound.has(p.beginFlag)) continue;
      if (p.endUnaffixed && !left.found.unmodified()) continue;
      return false;
    }
    return true;
  }

  bool isStemPair(std::string_view left, std::string_view right) const {
    std::string pair(left);
    pair += ' ';
    pair.append(right);
    return core_.stems.find(pair, [](FlagSpan f) { return !f.has(kHiddenUpperFlag); });
  }

  // CHECKCOMPOUNDREP: a compound that is a plain word with one REP fault is wrong, and so
  // is one with two parts side by side that are.
  bool compoundRepOk(std::string_view whole) {
    if (!r_.checkCompoundRep) return true;
    if (!compoundRepChecked_) {
      compoundRepChecked_ = true;
      compoundRepResult_ = !repFault(whole);
    }
    return compoundRepResult_;
  }
  bool pairRepOk(std::string_view left, std::string_view right) {
    if (!r_.checkCompoundRep) return true;
    std::string pair(left);
    pair.append(right);
    return !repFault(pair);
  }
  // Whether one REP replacement in `text` makes a word of its own.
  bool repFault(std::string_view text) {
    for (const Replacement& rep : r_.replacements) {
      for (std::size_t at = text.find(rep.from); at != std::string_view::npos;
           at = text.find(rep.from, at + 1)) {
        if ((rep.atStart && at != 0) || (rep.atEnd && at + rep.from.size() != text.size()))
          continue;
        std::string candidate(text.substr(0, at));
        candidate += rep.to;
        candidate += text.substr(at + rep.from.size());
        if (findForm(candidate, Part::Whole, [](const Found&) { return true; })) return true;
      }
    }
    return false;
  }

  struct Split {
    std::string part;
    std::string rest;
    bool simplifiedTriple = false;
    int viaPattern = -1;
  };

  // True when no rule looks across a boundary, so that whether the rest of a word (always a
  // tail of it then) makes the end of a compound depends only on where it starts.
  bool boundaryFree() const {
    return !r_.checkCompoundDup && !r_.checkCompoundCase && !r_.checkCompoundTriple &&
           !r_.simplifiedTriple && r_.compoundPatterns.empty();
  }

  bool compoundFrom(std::string_view rest, std::string_view whole, std::size_t index,
                    const LeftPart* left) {
    // Tails already known not to finish a compound from this part number on.
    const bool memo = index > 0 && index < 16 && boundaryFree() && rest.size() <= whole.size();
    if (memo) {
      if (failedTails_.size() != whole.size() + 1) failedTails_.assign(whole.size() + 1, 0);
      if (failedTails_[rest.size()] & (1u << index)) return false;
    }
    const bool found = compoundSearch(rest, whole, index, left);
    if (memo && !found && budget_ > 0)
      failedTails_[rest.size()] |= static_cast<std::uint16_t>(1u << index);
    return found;
  }

  bool compoundSearch(std::string_view rest, std::string_view whole, std::size_t index,
                      const LeftPart* left) {
    const std::size_t minChars = r_.compoundMin;
    const Part place = index == 0 ? Part::Begin : Part::Middle;
    const Variant& v = *variant_;
    // Tries `part` as this part of the compound and `tail` as the parts after it.
    auto tryOne = [&](std::string_view part, std::string_view tail, bool simplified, int via) {
      Found leftFound;
      const bool found = findForm(part, place, [&](const Found& f) {
        if (!keepCaseOk(f, v)) return false;
        if (left != nullptr &&
            (!boundaryOk(*left, part, f, false) || !pairRepOk(left->text, part))) {
          return false;
        }
        leftFound = f;
        return true;
      });
      if (!found) return false;
      const LeftPart me{part, leftFound, simplified, via};
      const std::size_t parts = index + 2;
      const bool mayEnd = r_.compoundWordMax == 0 || parts <= r_.compoundWordMax;
      if (mayEnd && unicode::characterCount(tail) >= minChars &&
          findForm(tail, Part::End,
                   [&](const Found& f) {
                     if (!keepCaseOk(f, v) || !boundaryOk(me, tail, f, true)) return false;
                     if (index > 0 && !pairRepOk(part, tail)) return false;
                     if (f.has(r_.forceUpperCase) && !typedCapital_) return false;
                     return true;
                   }) &&
          compoundRepOk(whole)) {
        return true;
      }
      const bool mayGrow =
          (r_.compoundWordMax == 0 || parts < r_.compoundWordMax) && parts < kMaxCompoundParts;
      return mayGrow && compoundFrom(tail, whole, index + 1, &me);
    };

    std::vector<Split> patternSplits;
    addPatternSplits(rest, &patternSplits);
    for (const Split& split : patternSplits) {
      if (budget_ == 0) return false;
      if (tryOne(split.part, split.rest, false, split.viaPattern)) return true;
    }
    std::size_t chars = 0, at = 0;
    const std::size_t n = unicode::characterCount(rest);
    while (at < rest.size() && chars + minChars <= n) {
      at += unicode::decodeUtf8(rest, at).length;
      ++chars;
      if (chars < minChars || chars + minChars > n) continue;
      if (budget_ == 0) return false;
      const std::string_view part = rest.substr(0, at);
      const std::string_view tail = rest.substr(at);
      if (tryOne(part, tail, false, -1)) return true;
      if (r_.simplifiedTriple) {
        char32_t a, b;
        lastTwo(part, &a, &b);
        if (a != 0 && a == b && firstChar(tail) != b) {
          std::string doubled;
          unicode::appendUtf8(doubled, b);
          doubled.append(tail);
          if (tryOne(part, doubled, true, -1)) return true;
        }
      }
    }
    return false;
  }

  // CHECKCOMPOUNDPATTERN replacements: "o" in the text may stand for "o|b" at a boundary.
  void addPatternSplits(std::string_view rest, std::vector<Split>* splits) const {
    for (std::size_t i = 0; i < r_.compoundPatterns.size(); ++i) {
      const CompoundPattern& p = r_.compoundPatterns[i];
      if (!p.hasReplacement || p.replacement.empty()) continue;
      std::size_t count = 0;
      for (std::size_t at = rest.find(p.replacement, 1); at != std::string_view::npos && count < 4;
           at = rest.find(p.replacement, at + 1), ++count) {
        Split s;
        s.part = std::string(rest.substr(0, at)) + p.end;
        s.rest = p.begin + std::string(rest.substr(at + p.replacement.size()));
        s.viaPattern = static_cast<int>(i);
        if (!s.rest.empty()) splits->push_back(std::move(s));
      }
    }
  }

  // --- Compounds by COMPOUNDRULE ---

  bool ruleMatches(const CompoundRule& rule, std::size_t ri, const std::vector<FlagSpan>& parts,
                   std::size_t pi, bool partial, std::size_t* steps) const {
    if (++*steps > 5000) return false;
    if (pi == parts.size()) {
      if (partial) return true;
      for (std::size_t i = ri; i < rule.size(); ++i) {
        if (rule[i].repeat == '1') return false;
      }
      return true;
    }
    if (ri == rule.size()) return false;
    const CompoundRuleItem& item = rule[ri];
    const bool fits = parts[pi].has(item.flag);
    switch (item.repeat) {
      case '*':
        return (fits && ruleMatches(rule, ri, parts, pi + 1, partial, steps)) ||
               ruleMatches(rule, ri + 1, parts, pi, partial, steps);
      case '?':
        return (fits && ruleMatches(rule, ri + 1, parts, pi + 1, partial, steps)) ||
               ruleMatches(rule, ri + 1, parts, pi, partial, steps);
      default:
        return fits && ruleMatches(rule, ri + 1, parts, pi + 1, partial, steps);
    }
  }

  bool anyRule(const std::vector<FlagSpan>& parts, bool partial) const {
    std::size_t steps = 0;
    for (const CompoundRule& rule : r_.compoundRules) {
      if (ruleMatches(rule, 0, parts, 0, partial, &steps)) return true;
    }
    return false;
  }

  bool ruleFrom(std::string_view rest, std::vector<FlagSpan>& parts) {
    if (parts.size() >= kMaxCompoundParts * 2) return false;
    const std::vector<std::size_t> starts = charStarts(rest);
    const std::size_t n = starts.size() - 1;
    for (std::size_t k = std::max<std::size_t>(1, r_.compoundMin); k <= n; ++k) {
      if (!spend()) return false;
      const std::string_view part = rest.substr(0, starts[k]);
      const bool done = core_.stems.find(part, [&](FlagSpan flags) {
        if (flags.has(kHiddenUpperFlag) || flags.has(r_.forbidden)) return false;
        if (suggesting_ && flags.has(r_.noSuggest)) return false;
        bool named = false;
        for (Flag f : r_.compoundRuleFlags) named = named || flags.has(f);
        if (!named) return false;
        parts.push_back(flags);
        bool ok;
        if (k == n) {
          ok = parts.size() >= 2 && anyRule(parts, false);
        } else {
          ok = anyRule(parts, true) && ruleFrom(rest.substr(starts[k]), parts);
        }
        parts.pop_back();
        return ok;
      });
      if (done) return true;
    }
    return false;
  }

  const AffixCore& core_;
  const AffixRules& r_;
  const bool suggesting_;
  // Per word: lookups left, whether it was typed with a capital, the case variant being
  // tried, and what CHECKCOMPOUNDREP found for it.
  std::size_t budget_;
  std::size_t visits_ = kRuleVisitsPerWord;  // affix rules looked at
  bool typedCapital_ = false;
  bool typedUpperSharp_ = false;
  const Variant* variant_ = nullptr;
  bool compoundRepChecked_ = false;
  // While a whole word is looked for as a form: set when a FORBIDDENWORD stem was met.
  bool* forbiddenMet_ = nullptr;
  PartMemo* memo_ = nullptr;  // Not owned; may be null.
  // The parts of whole_, the word checkAll() was given, already asked by wordAsItIs().
  struct Asked {
    std::size_t at;
    std::size_t size;
    bool known;
    bool forbidden;
  };
  static constexpr std::size_t kMaxAskedParts = 64;
  std::string_view whole_;
  std::vector<Asked> asked_;
  bool compoundRepResult_ = true;
  // Per case variant: bit i of failedTails_[n] is set when the last n bytes cannot end a
  // compound as part i onwards (kept only while boundaryFree()).
  std::vector<std::uint16_t> failedTails_;
};

}  // namespace

std::uint64_t PartMemo::hashOf(std::string_view part, int place) {
  return StemTable::hashOf(part) + static_cast<std::uint64_t>(place) * 0x9E3779B97F4A7C15ull;
}

bool PartMemo::holds(std::string_view part, int place) const {
  if (slots_.empty() || part.size() > 0xFFFF) return false;
  const std::uint64_t h = hashOf(part, place);
  const std::uint64_t tag = h >> 50;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = h & mask; slots_[i] != 0; i = (i + 1) & mask) {
    const std::uint64_t slot = slots_[i];
    if ((slot & 0x3FFF) != tag || ((slot >> 14) & 3) != static_cast<std::uint64_t>(place) + 1 ||
        ((slot >> 16) & 0xFFFF) != part.size()) {
      continue;
    }
    if (parts_.compare(slot >> 32, part.size(), part) == 0) return true;
  }
  return false;
}

void PartMemo::add(std::string_view part, int place) {
  if (count_ >= MaxParts || part.size() > 0xFFFF || parts_.size() + part.size() > 0xFFFFFFFFu ||
      holds(part, place)) {
    return;
  }
  if ((count_ + 1) * 2 > slots_.size()) {
    std::vector<std::uint64_t> grown(std::max<std::size_t>(1024, slots_.size() * 2), 0);
    const std::size_t mask = grown.size() - 1;
    for (const std::uint64_t slot : slots_) {
      if (slot == 0) continue;
      const std::string_view old(parts_.data() + (slot >> 32), (slot >> 16) & 0xFFFF);
      std::size_t i = hashOf(old, static_cast<int>((slot >> 14) & 3) - 1) & mask;
      while (grown[i] != 0) i = (i + 1) & mask;
      grown[i] = slot;
    }
    slots_.swap(grown);
  }
  const std::uint64_t h = hashOf(part, place);
  const std::uint64_t slot = (static_cast<std::uint64_t>(parts_.size()) << 32) |
                             (static_cast<std::uint64_t>(part.size()) << 16) |
                             (static_cast<std::uint64_t>(place + 1) << 14) | (h >> 50);
  parts_.append(part);
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = h & mask;
  while (slots_[i] != 0) i = (i + 1) & mask;
  slots_[i] = slot;
  ++count_;
}

bool checkWord(const AffixCore& core, std::string_view word, bool suggesting, std::size_t* lookups,
               PartMemo* memo) {
  if (word.empty()) return true;
  const std::string w = normalizeInput(core, word);
  const std::size_t allowed = lookups ? std::min(*lookups, kLookupsPerWord) : kLookupsPerWord;
  Checker checker(core, suggesting, allowed, memo);
  const bool ok = checker.checkAll(w, 0);
  if (lookups) *lookups -= allowed - checker.lookupsLeft();
  return ok;
}

}  // namespace spellcheck
