#include "suggester.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <new>
#include <utility>

#include "edit_distance.h"
#include "known_word.h"
#include "leading_bytes_sort.h"
#include "phonetic_key.h"
#include "unicode.h"
#include "word_case.h"

namespace spellcheck {

namespace {

bool isUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
char toLower(char c) {
  return isUpper(static_cast<unsigned char>(c)) ? static_cast<char>(c - 'A' + 'a') : c;
}

// How the typed word was written, which its suggestions copy.
enum class Capitals { AsListed, First, All };

Capitals capitalsOf(std::string_view word) {
  int upper = 0, lower = 0;
  for (const char c : word) {
    upper += isUpper(static_cast<unsigned char>(c));
    lower += isLower(static_cast<unsigned char>(c));
  }
  if (upper >= 2 && lower == 0) return Capitals::All;
  if (!word.empty() && isUpper(static_cast<unsigned char>(word[0]))) return Capitals::First;
  return Capitals::AsListed;
}

// Puts the words of `store` in byte order and drops repeats; takes room for a second copy
// while it does. Throws std::bad_alloc.
void sortOnce(WordStore& store) {
  const auto text = [&store](std::uint32_t k) { return store.at(k); };
  const auto inOrder = [&text](std::uint32_t a, std::uint32_t b) { return text(a) < text(b); };
  std::vector<std::uint32_t> order(store.size());
  for (std::uint32_t k = 0; k < order.size(); ++k) order[k] = k;
  if (std::is_sorted(order.begin(), order.end(), inOrder) &&
      std::adjacent_find(order.begin(), order.end(), [&text](std::uint32_t a, std::uint32_t b) {
        return text(a) == text(b);
      }) == order.end()) {
    return;
  }
  sortByLeadingBytes(
      order, [&text](std::uint32_t k) { return leadingBytes(text(k)); }, inOrder);
  WordStore sorted;
  sorted.bytes.reserve(store.bytes.size());
  sorted.starts.reserve(order.size() + 1);
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i == 0 || text(order[i]) != text(order[i - 1])) sorted.add(text(order[i]));
  }
  order = std::vector<std::uint32_t>();
  sorted.starts.shrink_to_fit();
  store = std::move(sorted);
}

}  // namespace

Suggester::Suggester(const WordTree& words, const SpellingWeights& weights)
    : words_(words), weights_(weights) {}

std::size_t Suggester::Index::memoryBytes() const {
  return near.memoryBytes() + keyTrie.memoryBytes() +
         (keyWords.capacity() + soundWords.capacity()) * sizeof(std::uint32_t);
}

Suggester::Index Suggester::Index::of(WordStore words) {
  Index index;
  const auto count = static_cast<std::uint32_t>(words.size());
  index.near = NearWords(words.laidOut());
  words = WordStore();
  const PrefixTrie& forward = index.near.forward();

  // Each word's phonetic key, in the words' byte order, and the distinct keys sorted.
  std::vector<std::uint32_t> keyOf;  // Of word i: its key, then that key's node.
  {
    // Counted first, so that the keys take no room to grow into.
    std::size_t keyLength = 0;
    forward.forEachWord([&keyLength](std::string_view word, std::uint32_t) {
      keyLength += phoneticKey(word).size();
    });
    WordStore keyStore;
    keyStore.bytes.reserve(keyLength);
    keyStore.starts.reserve(count + 1);
    forward.forEachWord(
        [&keyStore](std::string_view word, std::uint32_t) { keyStore.add(phoneticKey(word)); });
    const auto key = [&keyStore](std::uint32_t i) { return keyStore.at(i); };
    keyOf.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) keyOf[i] = i;
    std::sort(keyOf.begin(), keyOf.end(),
              [&key](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
    const auto distinctEnd =
        std::unique(keyOf.begin(), keyOf.end(),
                    [&key](std::uint32_t a, std::uint32_t b) { return key(a) == key(b); });
    TrieWords keys = keyStore.laidOut();
    keys.order = keyOf.data();
    keys.count = static_cast<std::size_t>(distinctEnd - keyOf.begin());
    index.keyTrie = PrefixTrie(keys);
    for (std::uint32_t i = 0; i < count; ++i) keyOf[i] = index.keyTrie.find(key(i));
  }

  // The words of each key, by the key's node: counted, then placed.
  std::vector<std::uint32_t>& starts = index.keyWords;
  starts.assign(std::size_t{index.keyTrie.nodeCount()} + 1, 0);
  for (const std::uint32_t node : keyOf) ++starts[node + 1];
  for (std::size_t k = 1; k < starts.size(); ++k) starts[k] += starts[k - 1];
  index.soundWords.resize(keyOf.size());
  std::size_t i = 0;
  forward.forEachWord(
      [&](std::string_view, std::uint32_t node) { index.soundWords[starts[keyOf[i++]]++] = node; });
  // Each start was moved on to the next one's.
  for (std::size_t k = starts.size() - 1; k > 0; --k) starts[k] = starts[k - 1];
  starts[0] = 0;
  return index;
}

void Suggester::clear() {
  built_ = false;
  recent_.clear();
  cost_.reset();
  base_ = Index();
  baseWords_ = 0;
  added_ = Index();
  addedStore_ = WordStore();
  indexed_ = 0;
}

WordStore Suggester::allWords() const {
  WordStore words;
  std::size_t bytes = addedStore_.bytes.size(), count = addedStore_.size();
  words_.forEachWord([&](std::string_view word) {
    bytes += word.size();
    count += !word.empty();
  });
  words.bytes.reserve(bytes);
  words.starts.reserve(count + 1);
  words_.forEachWord([&words](std::string_view word) {
    if (!word.empty()) words.add(word);
  });
  for (std::size_t i = 0; i < addedStore_.size(); ++i) words.add(addedStore_.at(i));
  sortOnce(words);
  return words;
}

WordStore Suggester::addedWords() const {
  WordStore words = addedStore_;
  sortOnce(words);
  return words;
}

void Suggester::build() {
  try {
    cost_ = std::make_unique<SpellingCost>(weights_);
    WordStore words = allWords();
    baseWords_ = words.size();
    base_ = Index::of(std::move(words));
    built_ = true;
  } catch (...) {
    clear();
    throw;
  }
}

void Suggester::add(std::string_view word) {
  if (!built_ || word.empty() || base_.near.contains(word) || added_.near.contains(word)) return;
  for (std::size_t i = indexed_; i < addedStore_.size(); ++i) {
    if (addedStore_.at(i) == word) return;
  }
  recent_.clear();  // The word may be a better answer than some of them.
  addedStore_.add(word);
  try {
    const std::size_t added = addedStore_.size();
    if (added - indexed_ >= MaxAddedWords) {
      if (added * 4 > baseWords_) {
        WordStore words = allWords();
        const std::size_t wordCount = words.size();
        Index base = Index::of(std::move(words));
        base_ = std::move(base);
        baseWords_ = wordCount;
        added_ = Index();
        addedStore_ = WordStore();
        indexed_ = 0;
      } else {
        added_ = Index::of(addedWords());
        indexed_ = added;
      }
    }
  } catch (...) {
    addedStore_.starts.pop_back();
    addedStore_.bytes.resize(addedStore_.starts.back());
    throw;
  }
}

std::size_t Suggester::memoryBytes() const {
  if (!built_) return 0;
  return base_.memoryBytes() + added_.memoryBytes() + addedStore_.bytes.capacity() +
         addedStore_.starts.capacity() * sizeof(std::uint32_t);
}

std::vector<std::string> Suggester::suggest(std::string_view word, std::size_t limit) {
  if (word.empty() || word.size() > MaxTypedLength || limit == 0) return {};
  if (!built_) build();
  const std::string typed(word);
  const auto known = recent_.find(typed);
  if (known != recent_.end() && known->second.first == limit) return known->second.second;
  std::vector<std::string> out = rank(word, limit);
  try {
    if (recent_.size() >= MaxRecent) recent_.clear();
    recent_[typed] = {limit, out};
  } catch (const std::bad_alloc&) {
    recent_.clear();  // Only a shortcut: the answer stands.
  }
  return out;
}

std::vector<std::string> Suggester::rank(std::string_view word, std::size_t limit) const {
  const Capitals capitals = capitalsOf(word);
  // The list holds words with their first byte lowered; an all-capitals word is looked
  // for in small letters (the trie's walk ignores case anyway, the ranking does not).
  std::string form(word);
  if (capitals == Capitals::All) {
    for (char& c : form) c = toLower(c);
  } else {
    form[0] = toLower(form[0]);
  }
  const std::string formKey = phoneticKey(form);
  const bool typedSmall = isLower(static_cast<unsigned char>(word[0]));
  const int otherSound = weights_.otherSound;
  const auto lengthNear = [&form](std::size_t m) {
    const std::size_t n = form.size();
    return (n > m ? n - m : m - n) <= SoundAlikeLength;
  };

  // A candidate as it would be offered: in capitals when the word was typed so; with a
  // capital first when it was and the list word has none; else as the list writes it
  // (`Paris`, `NASA`, `iPod`), which are the forms the list word accepts.
  const auto withTypedCapitals = [capitals](std::string_view candidate) {
    if (capitals == Capitals::All) return unicode::toUpperSimpleUtf8(candidate);
    if (capitals == Capitals::First && wordCaseOf(candidate) == WordCase::Lower) {
      return unicode::toTitleUtf8(candidate);
    }
    return std::string(candidate);
  };
  // The candidate as it is ranked: with its first byte lowered, as the typed word's form
  // is, so that a Capitalised list word (`Paris`) costs what its small form would.
  std::string ranked;
  const auto rankedForm = [&ranked](std::string_view candidate) {
    if (candidate.empty() || !isUpper(static_cast<unsigned char>(candidate[0]))) return candidate;
    ranked.assign(candidate);
    ranked[0] = toLower(ranked[0]);
    return std::string_view(ranked);
  };

  std::string scratch;  // The candidates' bytes.
  std::vector<Candidate> candidates;
  // The best `limit` scores so far, of distinct suggestions, least first: a candidate that
  // costs more than the last of them once there are `limit` cannot be offered, and its
  // cost is not worked out to the end.
  std::vector<std::pair<int, std::string>> best;
  // `keyEdits`: how far its phonetic key is from the typed word's, up to 2; -1 when not
  // yet known.
  const auto consider = [&](std::string_view candidate, int edits, int keyEdits) {
    if (keyEdits < 0) keyEdits = editsWithin(formKey, phoneticKey(candidate), 1);
    const int sound = otherSound * keyEdits +
                      (typedSmall && !candidate.empty() &&
                               isUpper(static_cast<unsigned char>(candidate[0]))
                           ? weights_.capitalised
                           : 0);
    const int bound =
        best.size() == limit ? best.back().first - sound : std::numeric_limits<int>::max();
    const int cost = cost_->between(form, rankedForm(candidate), bound);
    if (cost > bound) return;
    const int score = cost + sound;
    candidates.push_back({score, edits, static_cast<std::uint32_t>(scratch.size()),
                          static_cast<std::uint32_t>(candidate.size())});
    scratch.append(candidate);
    std::string offered = withTypedCapitals(candidate);
    const auto same = std::find_if(best.begin(), best.end(), [&offered](const auto& entry) {
      return entry.second == offered;
    });
    if (same != best.end()) {
      if (same->first <= score) return;
      best.erase(same);
    }
    best.insert(std::upper_bound(best.begin(), best.end(), score,
                                 [](int value, const auto& entry) { return value < entry.first; }),
                {score, std::move(offered)});
    if (best.size() > limit) best.pop_back();
  };
  const Index* const indexes[] = {&base_, &added_};
  for (const Index* index : indexes) {
    index->near.forEachWithin(form, [&](std::string_view candidate, int edits) {
      if (!candidate.empty()) consider(candidate, edits, -1);
    });
  }

  // The words that sound alike, the same key first (of the base, then of the added words);
  // a repeat of a word within the edits goes below.
  struct Key {
    int edits;
    int index;  // In `indexes`.
    std::string text;
    std::uint32_t node;  // In the index's keyTrie.
    bool operator<(const Key& other) const {
      if (edits != other.edits) return edits < other.edits;
      return index != other.index ? index < other.index : text < other.text;
    }
  };
  std::vector<Key> keys;
  for (int i = 0; i < 2; ++i) {
    const PrefixTrie& keyTrie = indexes[i]->keyTrie;
    keyTrie.forEachWithin(formKey, 1, [&](std::string_view key, int keyEdits) {
      keys.push_back({keyEdits, i, std::string(key), keyTrie.find(key)});
    });
  }
  std::sort(keys.begin(), keys.end());
  std::size_t soundAlikes = 0;
  std::string spelled;
  for (const Key& key : keys) {
    const Index& index = *indexes[key.index];
    const PrefixTrie& words = index.near.forward();
    for (std::uint32_t at = index.keyWords[key.node];
         at < index.keyWords[key.node + 1] && soundAlikes < MaxSoundAlikes; ++at) {
      const std::uint32_t node = index.soundWords[at];
      if (!lengthNear(words.lengthAt(node))) continue;
      words.spell(node, spelled);
      consider(spelled, PrefixTrie::MaxEdits + 1, key.edits);
      ++soundAlikes;
    }
  }
  // The words added since the index was made, which it lacks.
  for (std::size_t i = indexed_; i < addedStore_.size(); ++i) {
    const std::string_view added = addedStore_.at(i);
    const int edits = editsWithin(form, added, PrefixTrie::MaxEdits);
    if (edits <= PrefixTrie::MaxEdits) {
      consider(added, edits, -1);
    } else if (soundAlikes < MaxSoundAlikes && lengthNear(added.size()) &&
               editsWithin(formKey, phoneticKey(added), 1) <= 1) {
      consider(added, edits, -1);
      ++soundAlikes;
    }
  }

  const auto text = [&scratch](const Candidate& c) {
    return std::string_view(scratch.data() + c.at, c.length);
  };
  // Equal costs go to the fewer edits, then to byte order with the first byte lowered, and
  // between two list words that differ only in that byte (`Earnest`, `earnest`) to the one
  // whose first letter is written as the typed word's.
  const bool typedCapital = isUpper(static_cast<unsigned char>(word[0]));
  const auto firstFolded = [](std::string_view w) {
    return std::make_pair(w.empty() ? '\0' : toLower(w[0]), w.empty() ? w : w.substr(1));
  };
  std::sort(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
    if (a.score != b.score) return a.score < b.score;
    if (a.edits != b.edits) return a.edits < b.edits;
    const std::string_view ta = text(a), tb = text(b);
    const auto fa = firstFolded(ta), fb = firstFolded(tb);
    if (fa != fb) return fa < fb;
    const bool aMatches = isUpper(static_cast<unsigned char>(ta[0])) == typedCapital;
    const bool bMatches = isUpper(static_cast<unsigned char>(tb[0])) == typedCapital;
    if (aMatches != bMatches) return aMatches;
    return ta < tb;
  });

  std::vector<std::string> out;
  std::vector<std::pair<char, std::string>> offered;  // firstFolded() of each in `out`
  for (const Candidate& candidate : candidates) {
    if (out.size() == limit) break;
    std::string suggestion = withTypedCapitals(text(candidate));
    // A letter whose capital does not lead back to it (ı, ſ) makes a form the list word
    // does not accept: such a word is offered as the list writes it.
    if (suggestion != text(candidate) && !isKnownWord(words_, suggestion)) {
      suggestion = std::string(text(candidate));
    }
    // Two list words that differ only in the capitals now given to them, or only in their
    // first letter's, are offered once.
    const auto folded = firstFolded(suggestion);
    std::pair<char, std::string> key(folded.first, std::string(folded.second));
    if (std::find(offered.begin(), offered.end(), key) == offered.end()) {
      offered.push_back(std::move(key));
      out.push_back(std::move(suggestion));
    }
  }
  return out;
}

}  // namespace spellcheck
