// Suggestions for a wrong word: its case fixed, REP and ph: replacements, MAP relatives,
// one-letter edits (KEY neighbours, swaps, deletions, TRY insertions and replacements), a
// split into two words, and last a near-miss search over forms generated from the stems
// most like the word. Every suggestion passes the checker.
#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "affix_core.h"
#include "unicode.h"

namespace spellcheck {
namespace {

constexpr std::size_t kMaxSuggestChars = 60;
// Checks allowed for the edits of one word; each costs one check() of a candidate.
constexpr std::size_t kMaxEditChecks = 6000;
// Stem lookups allowed for the checks of one kind of edit together, so that a dictionary whose
// every check is costly (compounds of one-letter parts) still gives an answer soon.
constexpr std::size_t kMaxSuggestLookups = 300000;
constexpr std::size_t kNearStems = 200;

std::string utf8Of(const std::u32string& codes) {
  std::string out;
  for (char32_t c : codes) unicode::appendUtf8(out, c);
  return out;
}

// Shared n-grams of length 1 to 3 (bigrams and trigrams count more).
int ngramScore(const std::u32string& a, const std::u32string& b) {
  int score = 0;
  for (std::size_t n = 1; n <= 3; ++n) {
    if (a.size() < n) break;
    for (std::size_t i = 0; i + n <= a.size(); ++i) {
      if (b.find(a.data() + i, 0, n) != std::u32string::npos) score += static_cast<int>(n);
    }
  }
  return score;
}

// Characters k .. k+n-1 of `codes` packed in one number (21 bits each).
std::uint64_t gramOf(const std::u32string& codes, std::size_t k, std::size_t n) {
  std::uint64_t g = n;
  for (std::size_t i = 0; i < n; ++i) g = (g << 21) ^ static_cast<std::uint64_t>(codes[k + i]);
  return g;
}

// The code points of lowerText(word), into `codes` (whose memory is used again).
void lowerCodes(const AffixCore& core, std::string_view word, std::u32string* codes) {
  codes->clear();
  if (!core.turkic) {
    std::size_t at = 0;
    while (at < word.size()) {
      const unsigned char byte = static_cast<unsigned char>(word[at]);
      if (byte < 0x80) {  // ASCII: no table to ask
        codes->push_back(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
        ++at;
        continue;
      }
      const unicode::Decoded d = unicode::decodeUtf8(word, at);
      if (!d.valid) break;
      codes->push_back(unicode::toLower(d.code));
      at += d.length;
    }
    if (at == word.size()) return;
  }
  *codes = unicode::codePointsOf(lowerText(core, word));  // Turkish i, or invalid bytes
}

// Whether a stem may be offered as it is, or as a form of its own.
bool suggestable(const AffixRules& rules, const FlagSpan& flags) {
  return !flags.has(kHiddenUpperFlag) && !flags.has(rules.forbidden) && !flags.has(rules.noSuggest);
}

// The letters of a run packed by gramOf(): 2 or 3 (a run of three has its top bit set).
int gramLength(std::uint64_t gram) { return gram >> 63 != 0 ? 3 : 2; }

// The stems' runs of letters (AffixCore::stemGrams), made once: the distinct runs first,
// then the stems of each counted, then placed.
const AffixCore::StemGrams& stemGramsOf(const AffixCore& core) {
  std::call_once(core.stemGramsMade, [&core] {
    const StemTable& table = core.stems;
    AffixCore::StemGrams made;
    std::u32string codes;
    const auto forEachGram = [&](std::size_t i, const auto& visit) {
      lowerCodes(core, table.wordAt(i), &codes);
      for (std::size_t k = 0; k + 2 <= codes.size(); ++k) {
        visit(gramOf(codes, k, 2));
        if (k + 3 <= codes.size()) visit(gramOf(codes, k, 3));
      }
    };
    // The distinct runs, gathered 65,536 at a time into those found so far, so that the
    // runs of every stem never take room at once.
    std::vector<std::uint64_t>& grams = made.grams;
    std::vector<std::uint64_t> pending, merged;
    const auto gather = [&]() {
      std::sort(pending.begin(), pending.end());
      pending.erase(std::unique(pending.begin(), pending.end()), pending.end());
      merged.clear();
      std::set_union(grams.begin(), grams.end(), pending.begin(), pending.end(),
                     std::back_inserter(merged));
      grams.swap(merged);
      pending.clear();
    };
    for (std::size_t i = 0; i < table.size(); ++i) {
      forEachGram(i, [&pending](std::uint64_t gram) { pending.push_back(gram); });
      if (pending.size() >= 65536) gather();
    }
    gather();
    grams.shrink_to_fit();
    merged = std::vector<std::uint64_t>();
    pending = std::vector<std::uint64_t>();
    const auto numberOf = [&grams](std::uint64_t gram) {
      return static_cast<std::size_t>(std::lower_bound(grams.begin(), grams.end(), gram) -
                                      grams.begin());
    };
    made.letters.resize(table.size());
    std::vector<bool> offered(table.size());
    made.starts.assign(grams.size() + 1, 0);
    for (std::size_t i = 0; i < table.size(); ++i) {
      const FlagSpan flags = table.flagsAt(i);
      offered[i] = suggestable(core.rules, flags);
      if (!offered[i]) continue;
      if (flags.has(core.rules.keepCase)) made.keepCaseStems = true;
      forEachGram(i, [&](std::uint64_t gram) { ++made.starts[numberOf(gram) + 1]; });
      made.letters[i] = static_cast<std::uint16_t>(std::min<std::size_t>(codes.size(), 65535));
    }
    for (std::size_t g = 1; g < made.starts.size(); ++g) made.starts[g] += made.starts[g - 1];
    made.stems.resize(made.starts.back());
    std::vector<std::uint32_t> next(made.starts.begin(), made.starts.end() - 1);
    for (std::size_t i = 0; i < table.size(); ++i) {
      if (!offered[i]) continue;
      forEachGram(i, [&](std::uint64_t gram) {
        made.stems[next[numberOf(gram)]++] = static_cast<std::uint32_t>(i);
      });
    }
    core.stemGrams = std::move(made);
  });
  return core.stemGrams;
}

std::size_t editDistance(const std::u32string& a, const std::u32string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

class Suggester {
 public:
  Suggester(const AffixCore& core, std::string_view typed, std::size_t max)
      : core_(core), r_(core.rules), typed_(typed), max_(max) {
    kind_ = caseKindOf(typed);
    base_ = (kind_ == CaseKind::Title || kind_ == CaseKind::Upper) ? lowerText(core, typed)
                                                                   : std::string(typed);
    baseCodes_ = unicode::codePointsOf(base_);
  }

  std::vector<std::string> run() {
    if (max_ == 0 || baseCodes_.empty() || baseCodes_.size() > kMaxSuggestChars) return {};
    offer(base_);  // only the capitals were wrong
    if (kind_ == CaseKind::Mixed) offer(lowerText(core_, typed_));
    replacements();
    if (done()) return finish();
    std::vector<std::string> edits;
    mapEdits(&edits);
    closeEdits(&edits);
    rankAndOffer(edits);
    if (!done()) {
      // Deletions, insertions and replacements each get their own share of lookups (so
      // the many insertions cannot starve the replacements); what they find is ranked
      // together.
      std::vector<std::string> pool, poolRecased;
      for (int kind = 0; kind < 3; ++kind) {
        edits.clear();
        letterEdits(kind, &edits);
        lookups_ = kMaxSuggestLookups;
        checks_ = 0;
        rankAndOffer(edits, &pool, &poolRecased);
      }
      std::stable_sort(pool.begin(), pool.end(), [&](const std::string& a, const std::string& b) {
        return similarity(a) > similarity(b);
      });
      for (auto* list : {&pool, &poolRecased}) {
        for (std::string& form : *list) {
          if (!done()) out_.push_back(std::move(form));
        }
      }
    }
    lookups_ = kMaxSuggestLookups;
    checks_ = 0;
    if (!done()) splits();
    if (!done()) nearMisses();
    return finish();
  }

 private:
  bool done() const { return out_.size() >= max_; }
  bool enough() const { return out_.size() + late_.size() >= max_ * 2; }

  bool accepted(const std::string& candidate) {
    if (checks_ >= kMaxEditChecks || lookups_ == 0) return false;
    ++checks_;
    std::size_t from = 0;
    while (true) {  // a candidate with spaces is a run of words, each checked alone
      const std::size_t space = candidate.find(' ', from);
      const std::string_view part = std::string_view(candidate).substr(
          from, space == std::string::npos ? std::string::npos : space - from);
      if (part.empty() || !checkWord(core_, part, true, &lookups_, &parts_)) return false;
      if (space == std::string::npos) return true;
      from = space + 1;
    }
  }

  // Adds `candidate` in the typed word's capitals when the dictionary takes them, else in
  // the first capitals it takes.
  void offer(const std::string& candidate) {
    if (done() || candidate.empty() || !tried_.insert(candidate).second) return;
    std::vector<std::string> forms;
    if (kind_ == CaseKind::Upper) forms.push_back(upperText(core_, candidate));
    if (kind_ == CaseKind::Title) forms.push_back(titleText(core_, candidate));
    forms.push_back(candidate);
    if (kind_ != CaseKind::Title) forms.push_back(titleText(core_, candidate));
    // All capitals only where the dictionary has the word so (NASA); with CHECKSHARPS
    // STRASSE is right only as a way of writing Straße.
    if (kind_ != CaseKind::Upper) {
      std::string upper = upperText(core_, candidate);
      if (!r_.checkSharps || upper.find("SS") == std::string::npos) forms.push_back(upper);
    }
    for (std::size_t i = 0; i < forms.size(); ++i) {
      const std::string& form = forms[i];
      if (form == typed_) continue;
      if (accepted(form)) {
        const std::string key = lowerText(core_, form);
        if (!given_.insert(key).second) return;
        // A candidate that is right only as words joined at a new BREAK point (hel-o)
        // comes after all others; one right only in other capitals, after its peers.
        if (joinedAtNewBreak(form)) {
          late_.push_back(form);
        } else if (i > 0 && recased_ != nullptr) {
          recased_->push_back(form);
        } else {
          (collect_ ? *collect_ : out_).push_back(form);
        }
        return;
      }
    }
  }

  bool joinedAtNewBreak(const std::string& form) const {
    for (const std::string& b : r_.breaks) {
      std::string_view p = b;
      if (!p.empty() && p.front() == '^') p.remove_prefix(1);
      if (!p.empty() && p.back() == '$') p.remove_suffix(1);
      if (p.empty()) continue;
      if (form.find(p) != std::string::npos && typed_.find(p) == std::string::npos) return true;
    }
    return false;
  }

  void replacements() {
    for (const Replacement& rep : r_.replacements) {
      for (std::size_t at = base_.find(rep.from); at != std::string::npos;
           at = base_.find(rep.from, at + 1)) {
        if ((rep.atStart && at != 0) || (rep.atEnd && at + rep.from.size() != base_.size()))
          continue;
        offer(base_.substr(0, at) + rep.to + base_.substr(at + rep.from.size()));
        if (done()) return;
      }
    }
  }

  // MAP relatives: every spelling of the word with any of its letters (or letter groups)
  // swapped for related ones, so Fruhstuck reaches Frühstück.
  void mapEdits(std::vector<std::string>* edits) const {
    if (r_.maps.empty()) return;
    std::string current;
    mapFrom(0, &current, false, edits);
  }

  void mapFrom(std::size_t at, std::string* current, bool changed,
               std::vector<std::string>* edits) const {
    if (edits->size() >= 300) return;
    if (at >= base_.size()) {
      if (changed) edits->push_back(*current);
      return;
    }
    const std::size_t keep = current->size();
    for (const std::vector<std::string>& group : r_.maps) {
      for (const std::string& from : group) {
        if (base_.compare(at, from.size(), from) != 0) continue;
        for (const std::string& to : group) {
          if (to == from) continue;
          current->append(to);
          mapFrom(at + from.size(), current, true, edits);
          current->resize(keep);
        }
      }
    }
    const std::size_t length = unicode::decodeUtf8(base_, at).length;
    current->append(base_, at, length);
    mapFrom(at + length, current, changed, edits);
    current->resize(keep);
  }

  // The likeliest slips: swapped letters, a letter doubled or undoubled, a KEY neighbour.
  void closeEdits(std::vector<std::string>* edits) const {
    const std::u32string& w = baseCodes_;
    for (std::size_t i = 0; i + 1 < w.size(); ++i) {  // swapped neighbours
      std::u32string e = w;
      std::swap(e[i], e[i + 1]);
      edits->push_back(utf8Of(e));
    }
    for (std::size_t i = 0; i < w.size(); ++i) {
      std::u32string e = w;
      if (i + 1 < w.size() && w[i] == w[i + 1]) {
        e.erase(i, 1);  // a letter typed twice
      } else {
        e.insert(e.begin() + static_cast<std::ptrdiff_t>(i), w[i]);  // a double letter typed once
      }
      edits->push_back(utf8Of(e));
    }
    for (std::size_t i = 0; i + 2 < w.size(); ++i) {  // swapped across one letter
      std::u32string e = w;
      std::swap(e[i], e[i + 2]);
      edits->push_back(utf8Of(e));
    }
    // KEY neighbours.
    for (std::size_t i = 0; i < w.size(); ++i) {
      for (const std::string& groupText : r_.keyGroups) {
        const std::u32string group = unicode::codePointsOf(groupText);
        for (std::size_t k = 0; k < group.size(); ++k) {
          if (group[k] != w[i]) continue;
          for (std::size_t j : {k - 1, k + 1}) {
            if (j >= group.size()) continue;  // k - 1 wraps around when k is 0
            std::u32string e = w;
            e[i] = group[j];
            edits->push_back(utf8Of(e));
          }
        }
      }
    }
  }

  // kind 0: any one letter deleted; 1: a TRY letter inserted; 2: a letter replaced by one.
  void letterEdits(int kind, std::vector<std::string>* edits) const {
    const std::u32string& w = baseCodes_;
    for (std::size_t i = 0; i < w.size() && kind == 0; ++i) {  // one letter too many
      std::u32string e = w;
      e.erase(i, 1);
      edits->push_back(utf8Of(e));
    }
    const std::u32string tryChars = unicode::codePointsOf(r_.tryChars).substr(0, 120);
    for (std::size_t i = 0; i <= w.size() && kind == 1; ++i) {  // one letter missing
      for (char32_t c : tryChars) {
        std::u32string e = w;
        e.insert(e.begin() + static_cast<std::ptrdiff_t>(i), c);
        edits->push_back(utf8Of(e));
      }
    }
    for (std::size_t i = 0; i < w.size() && kind == 2; ++i) {  // one letter wrong
      for (char32_t c : tryChars) {
        if (c == w[i]) continue;
        std::u32string e = w;
        e[i] = c;
        edits->push_back(utf8Of(e));
      }
    }
  }

  // How many of the runs of three letters of `codes` (in small letters) no stem has.
  int strangeRuns(const std::u32string& codes) const {
    const std::vector<std::uint64_t>& grams = stemGramsOf(core_).grams;
    int strange = 0;
    for (std::size_t k = 0; k + 3 <= codes.size(); ++k) {
      strange += !std::binary_search(grams.begin(), grams.end(), gramOf(codes, k, 3));
    }
    return strange;
  }

  // How much `candidate` looks like the typed word: shared n-grams, less the length gap.
  int similarity(const std::string& candidate) const {
    const std::u32string codes = unicode::codePointsOf(lowerText(core_, candidate));
    const int lengthGap =
        static_cast<int>(codes.size() > baseCodes_.size() ? codes.size() - baseCodes_.size()
                                                          : baseCodes_.size() - codes.size());
    return ngramScore(baseCodes_, codes) + ngramScore(codes, baseCodes_) - lengthGap;
  }

  // Tries the edits most like the typed word first. The right ones go to out_, or with
  // `pool` to *pool (and those right only in other capitals to *poolRecased).
  void rankAndOffer(std::vector<std::string>& edits, std::vector<std::string>* pool = nullptr,
                    std::vector<std::string>* poolRecased = nullptr) {
    // Those whose every run of three letters some stem has first, then the most alike;
    // an edit with more runs no stem has than the typed word is not tried.
    const int typedStrange = strangeRuns(baseCodes_);
    std::vector<std::pair<int, std::size_t>> order;
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < edits.size(); ++i) {
      if (!seen.insert(edits[i]).second) continue;
      const int strange = strangeRuns(unicode::codePointsOf(lowerText(core_, edits[i])));
      if (strange > typedStrange) continue;
      order.push_back({similarity(edits[i]) - 1000 * strange, i});
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> recased;
    recased_ = poolRecased ? poolRecased : &recased;
    collect_ = pool;
    const std::size_t before = pool ? pool->size() + poolRecased->size() : 0;
    for (const auto& entry : order) {
      offer(edits[entry.second]);
      const std::size_t found =
          pool ? pool->size() + poolRecased->size() - before : out_.size() + recased.size();
      if (done() || enough() || found >= max_ || checks_ >= kMaxEditChecks || lookups_ == 0) {
        break;
      }
    }
    recased_ = nullptr;
    collect_ = nullptr;
    for (std::string& form : recased) {
      if (!done()) out_.push_back(std::move(form));
    }
  }

  void splits() {
    if (r_.noSplitSuggestions) return;
    for (std::size_t i = 1; i < baseCodes_.size() && !done(); ++i) {
      const std::string left = utf8Of(baseCodes_.substr(0, i));
      const std::string right = utf8Of(baseCodes_.substr(i));
      if (baseCodes_.size() - i < 2 && i < 2) continue;
      if (checkWord(core_, left, true, &lookups_) && checkWord(core_, right, true, &lookups_)) {
        offer(left + " " + right);
      }
    }
  }

  // The kNearStems stems most like the word (2 for each run of two letters of a stem that
  // the word has, 3 for each run of three, less 3 for each letter more or fewer), best
  // first, the earlier of two alike first, into `best`: from the stems that share runs with
  // the word, found by the runs. False when those do not settle the list (fewer of them,
  // or the last no better than a stem that shares none could be). `grams`: the word's
  // runs, sorted.
  bool nearStemsByGrams(const std::vector<std::uint64_t>& grams,
                        std::vector<std::pair<int, std::size_t>>* best) const {
    const AffixCore::StemGrams& index = stemGramsOf(core_);
    const StemTable& stems = core_.stems;
    const std::size_t n = baseCodes_.size();
    std::vector<std::uint32_t> shared(stems.size(), 0);
    std::vector<std::uint32_t> touched;
    for (std::size_t k = 0; k < grams.size(); ++k) {
      if (k > 0 && grams[k] == grams[k - 1]) continue;
      const auto at = std::lower_bound(index.grams.begin(), index.grams.end(), grams[k]);
      if (at == index.grams.end() || *at != grams[k]) continue;
      const auto g = static_cast<std::size_t>(at - index.grams.begin());
      const auto weight = static_cast<std::uint32_t>(gramLength(grams[k]));
      for (std::uint32_t p = index.starts[g]; p < index.starts[g + 1]; ++p) {
        const std::uint32_t stem = index.stems[p];
        if (shared[stem] == 0) touched.push_back(stem);
        shared[stem] += weight;
      }
    }
    std::vector<std::pair<int, std::size_t>> scored;
    for (const std::uint32_t i : touched) {
      const std::size_t size = stems.wordAt(i).size();
      if (size + 12 < base_.size() || size > base_.size() * 2 + 12) continue;
      const std::size_t m = index.letters[i];
      const int gap = static_cast<int>(m > n ? m - n : n - m);
      scored.push_back({2 * static_cast<int>(shared[i]) - 3 * gap, i});
    }
    if (scored.size() < kNearStems) return false;
    std::partial_sort(scored.begin(), scored.begin() + kNearStems, scored.end(),
                      [](const auto& a, const auto& b) {
                        return a.first != b.first ? a.first > b.first : a.second < b.second;
                      });
    scored.resize(kNearStems);
    if (scored.back().first <= 0) return false;
    *best = std::move(scored);
    return true;
  }

  // The same list from every stem, one after the other.
  template <typename Holds>
  void scanForNearStems(const Holds& holds, std::vector<std::pair<int, std::size_t>>* best) const {
    const StemTable& stems = core_.stems;
    const std::size_t n = baseCodes_.size();
    std::u32string stemCodes;  // the stem's letters in small letters, made anew for each
    for (std::size_t i = 0; i < stems.size(); ++i) {
      const std::string_view word = stems.wordAt(i);
      if (word.size() + 12 < base_.size() || word.size() > base_.size() * 2 + 12) continue;
      if (!suggestable(r_, stems.flagsAt(i))) continue;
      lowerCodes(core_, word, &stemCodes);
      const std::size_t m = stemCodes.size();
      const int gap = static_cast<int>(m > n ? m - n : n - m);
      int shared = 0;
      for (std::size_t k = 0; k + 2 <= m; ++k) {
        if (holds(gramOf(stemCodes, k, 2))) shared += 2;
        if (k + 3 <= m && holds(gramOf(stemCodes, k, 3))) shared += 3;
      }
      const int score = 2 * shared - 3 * gap;
      if (best->size() < kNearStems || score > best->back().first) {
        auto at = std::upper_bound(best->begin(), best->end(), score,
                                   [](int value, const auto& e) { return value > e.first; });
        best->insert(at, {score, i});
        if (best->size() > kNearStems) best->pop_back();
      }
    }
  }

  // The stems most like the word, then the forms they make with their own affixes.
  void nearMisses() {
    const StemTable& stems = core_.stems;
    std::vector<std::pair<int, std::size_t>> best;
    const std::size_t n = baseCodes_.size();
    // The word's bigrams and trigrams, sorted, to score each stem in one pass.
    std::vector<std::uint64_t> grams;
    for (std::size_t k = 0; k + 2 <= n; ++k) {
      grams.push_back(gramOf(baseCodes_, k, 2));
      if (k + 3 <= n) grams.push_back(gramOf(baseCodes_, k, 3));
    }
    std::sort(grams.begin(), grams.end());
    // One bit for each of the word's grams: most of a stem's grams are none of them, and
    // are told so without a search.
    auto bitOf = [](std::uint64_t gram) {
      return std::uint64_t{1} << ((gram * 0x9E3779B97F4A7C15u) >> 58);
    };
    std::uint64_t gramBits = 0;
    for (const std::uint64_t gram : grams) gramBits |= bitOf(gram);
    auto holds = [&](std::uint64_t gram) {
      return (gramBits & bitOf(gram)) != 0 && std::binary_search(grams.begin(), grams.end(), gram);
    };
    if (!nearStemsByGrams(grams, &best)) scanForNearStems(holds, &best);
    struct Form {
      std::size_t distance;
      int score;
      std::string text;
    };
    std::vector<Form> forms;
    std::unordered_set<std::string> seen;
    auto consider = [&](std::string text) {
      std::string lowered = lowerText(core_, text);
      if (!seen.insert(lowered).second) return;
      const std::u32string codes = unicode::codePointsOf(lowered);
      forms.push_back(
          {editDistance(baseCodes_, codes), ngramScore(baseCodes_, codes), std::move(text)});
    };
    for (const auto& entry : best) {
      const std::string_view stem = stems.wordAt(entry.second);
      const FlagSpan flags = stems.flagsAt(entry.second);
      consider(std::string(stem));
      for (const AffixRule& s : r_.suffixes) {
        if (!flags.has(s.flag) || !endsWith(stem, s.strip)) continue;
        const std::string_view root = stem.substr(0, stem.size() - s.strip.size());
        if (!s.condition.matchesEnd(stem)) continue;
        consider(std::string(root) + s.text);
      }
      for (const AffixRule& p : r_.prefixes) {
        if (!flags.has(p.flag) || stem.compare(0, p.strip.size(), p.strip) != 0) continue;
        if (!p.condition.matchesStart(stem)) continue;
        consider(p.text + std::string(stem.substr(p.strip.size())));
      }
    }
    std::sort(forms.begin(), forms.end(), [](const Form& a, const Form& b) {
      return a.distance != b.distance ? a.distance < b.distance : a.score > b.score;
    });
    const std::size_t limit = std::max<std::size_t>(2, n / 3);
    for (const Form& f : forms) {
      if (done() || f.distance > limit) break;
      offer(f.text);
    }
  }

  static bool endsWith(std::string_view s, std::string_view p) {
    return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
  }

  std::vector<std::string> finish() {
    for (std::string& s : late_) {
      if (out_.size() < max_) out_.push_back(std::move(s));
    }
    std::vector<std::string> result;
    for (const std::string& s : out_) {
      // Checked once more with a whole word's lookups (the edits shared one budget), and
      // given in the output conversion (OCONV) when the checker takes that form too.
      const std::string converted = outputForm(s);
      if (eachWordPasses(converted)) {
        result.push_back(converted);
      } else if (eachWordPasses(s)) {
        result.push_back(s);
      }
    }
    return result;
  }

  // A suggestion of two words ("a lot") passes when it is an entry or each word is right.
  bool eachWordPasses(const std::string& s) const {
    if (checkWord(core_, s, true)) return true;
    if (s.find(' ') == std::string::npos) return false;
    std::size_t from = 0;
    while (true) {
      const std::size_t space = s.find(' ', from);
      const std::string part =
          s.substr(from, space == std::string::npos ? std::string::npos : space - from);
      if (part.empty() || !checkWord(core_, part, true)) return false;
      if (space == std::string::npos) return true;
      from = space + 1;
    }
  }

  std::string outputForm(const std::string& s) const {
    if (r_.outputConversions.empty()) return s;
    std::string converted;
    for (std::size_t at = 0; at < s.size();) {
      const std::pair<std::string, std::string>* hit = nullptr;
      for (const auto& c : r_.outputConversions) {
        if (!c.first.empty() && s.compare(at, c.first.size(), c.first) == 0 &&
            (hit == nullptr || c.first.size() > hit->first.size())) {
          hit = &c;
        }
      }
      if (hit) {
        converted += hit->second;
        at += hit->first.size();
      } else {
        converted.push_back(s[at++]);
      }
    }
    return converted;
  }

  const AffixCore& core_;
  const AffixRules& r_;
  const std::string typed_;
  const std::size_t max_;
  CaseKind kind_;
  std::string base_;  // the typed word, lower-cased when it was Title or UPPER
  std::u32string baseCodes_;
  std::vector<std::string> out_;
  std::vector<std::string> late_;
  std::vector<std::string>* collect_ = nullptr;  // while pooling edits: where they go
  std::vector<std::string>* recased_ = nullptr;  // while ranking edits: those re-cased   //
                                                 // suggestions to give only when others run short
  std::unordered_set<std::string> given_;        // out_ and late_, lower-cased
  std::unordered_set<std::string> tried_;
  std::size_t checks_ = 0;
  std::size_t lookups_ = kMaxSuggestLookups;
  PartMemo parts_;  // Of the checks of the edits.
};

}  // namespace

std::vector<std::string> suggestWords(const AffixCore& core, std::string_view word,
                                      std::size_t max) {
  const std::string w = normalizeInput(core, word);
  if (w.empty() || w.size() > 4 * kMaxSuggestChars) return {};
  return Suggester(core, w, max).run();
}

}  // namespace spellcheck
