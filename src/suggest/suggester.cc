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

// Sorts `texts` in byte order.
void sortInByteOrder(std::vector<std::string_view>& texts) {
  if (std::is_sorted(texts.begin(), texts.end())) return;
  sortByLeadingBytes(texts, leadingBytes, std::less<std::string_view>());
}

}  // namespace

Suggester::Suggester(const WordTree& words, const SpellingWeights& weights)
    : words_(words), weights_(weights) {}

std::string_view Suggester::wordAt(std::uint32_t index) const {
  const std::size_t start = starts_[index];
  const std::size_t end = index + 1 < starts_.size() ? starts_[index + 1] : bytes_.size();
  return std::string_view(bytes_.data() + start, end - start);
}

std::string_view Suggester::Index::keyAt(std::uint32_t key) const {
  return std::string_view(keyBytes.data() + keyStarts[key], keyStarts[key + 1] - keyStarts[key]);
}

std::optional<std::uint32_t> Suggester::Index::findKey(std::string_view key) const {
  // The keys with the same first eight bytes, in order: almost always one at most.
  const std::uint64_t leading = leadingBytes(key);
  auto at = std::lower_bound(keyLeading.begin(), keyLeading.end(), leading);
  for (; at != keyLeading.end() && *at == leading; ++at) {
    const auto number = static_cast<std::uint32_t>(at - keyLeading.begin());
    if (keyAt(number) == key) return number;
  }
  return std::nullopt;
}

std::size_t Suggester::Index::memoryBytes() const {
  return near.memoryBytes() + keyTrie.memoryBytes() + keyBytes.capacity() +
         keyLeading.capacity() * sizeof(std::uint64_t) +
         (keyStarts.capacity() + keyWords.capacity() + soundWords.capacity()) *
             sizeof(std::uint32_t);
}

void Suggester::clear() {
  built_ = false;
  recent_.clear();
  cost_.reset();
  bytes_ = std::vector<char>();
  starts_ = std::vector<std::uint32_t>();
  base_ = Index();
  baseEnd_ = 0;
  added_ = Index();
  indexed_ = 0;
}

Suggester::Index Suggester::indexOf(std::uint32_t first, std::uint32_t end) const {
  std::vector<std::string_view> words;
  words.reserve(end - first);
  for (std::uint32_t i = first; i < end; ++i) words.push_back(wordAt(i));
  return Index::of(words, first);
}

Suggester::Index Suggester::Index::of(const std::vector<std::string_view>& words,
                                      std::uint32_t first) {
  Index index;
  {
    std::vector<std::string_view> sorted = words;
    sortInByteOrder(sorted);
    index.near = NearWords(sorted);
  }

  // Each word's phonetic key, then the words sorted by key and, for one key, by index.
  std::string allKeys;
  struct Sound {
    std::uint64_t leading;  // The key's first bytes, for a quick comparison.
    std::uint32_t at;       // The key is allKeys[at, at + length).
    std::uint32_t length;
    std::uint32_t word;
  };
  std::vector<Sound> sounds;
  sounds.reserve(words.size());
  for (std::uint32_t i = 0; i < words.size(); ++i) {
    const std::string key = phoneticKey(words[i]);
    sounds.push_back({leadingBytes(key), static_cast<std::uint32_t>(allKeys.size()),
                      static_cast<std::uint32_t>(key.size()), first + i});
    allKeys += key;
  }
  const auto keyOf = [&allKeys](const Sound& sound) {
    return std::string_view(allKeys.data() + sound.at, sound.length);
  };
  sortByLeadingBytes(
      sounds, [](const Sound& sound) { return sound.leading; },
      [&keyOf](const Sound& a, const Sound& b) {
        const int order = keyOf(a).compare(keyOf(b));
        return order != 0 ? order < 0 : a.word < b.word;
      });

  std::vector<char> keyBytes;
  std::vector<std::uint32_t> keyStarts, keyWords, soundWords;
  soundWords.reserve(sounds.size());
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    const std::string_view key = keyOf(sounds[i]);
    if (i == 0 || key != keyOf(sounds[i - 1])) {
      keyStarts.push_back(static_cast<std::uint32_t>(keyBytes.size()));
      keyWords.push_back(static_cast<std::uint32_t>(soundWords.size()));
      keyBytes.insert(keyBytes.end(), key.begin(), key.end());
    }
    soundWords.push_back(sounds[i].word);
  }
  keyStarts.push_back(static_cast<std::uint32_t>(keyBytes.size()));
  keyWords.push_back(static_cast<std::uint32_t>(soundWords.size()));
  keyBytes.shrink_to_fit();  // They grew without knowing how many keys there are.
  keyStarts.shrink_to_fit();
  keyWords.shrink_to_fit();
  std::vector<std::string_view> keys;
  keys.reserve(keyStarts.size());
  for (std::size_t k = 0; k + 1 < keyStarts.size(); ++k) {
    keys.emplace_back(keyBytes.data() + keyStarts[k], keyStarts[k + 1] - keyStarts[k]);
  }
  index.keyTrie = PrefixTrie(keys);
  index.keyLeading.reserve(keys.size());
  for (const std::string_view key : keys) index.keyLeading.push_back(leadingBytes(key));
  index.keyBytes = std::move(keyBytes);
  index.keyStarts = std::move(keyStarts);
  index.keyWords = std::move(keyWords);
  index.soundWords = std::move(soundWords);
  return index;
}

void Suggester::build() {
  try {
    cost_ = std::make_unique<SpellingCost>(weights_);
    std::vector<std::string_view> words;
    std::size_t bytes = 0;
    words_.forEachWord([&](std::string_view word) {
      if (word.empty()) return;
      words.push_back(word);
      bytes += word.size();
    });
    sortInByteOrder(words);
    words.erase(std::unique(words.begin(), words.end()), words.end());
    bytes_.reserve(bytes);
    starts_.reserve(words.size());
    for (const std::string_view word : words) {
      starts_.push_back(static_cast<std::uint32_t>(bytes_.size()));
      bytes_.insert(bytes_.end(), word.begin(), word.end());
    }
    base_ = indexOf(0, static_cast<std::uint32_t>(starts_.size()));
    baseEnd_ = indexed_ = starts_.size();
    built_ = true;
  } catch (...) {
    clear();
    throw;
  }
}

void Suggester::add(std::string_view word) {
  if (!built_ || word.empty() || base_.near.contains(word) || added_.near.contains(word)) return;
  for (std::uint32_t i = static_cast<std::uint32_t>(indexed_); i < starts_.size(); ++i) {
    if (wordAt(i) == word) return;
  }
  recent_.clear();  // The word may be a better answer than some of them.
  const std::size_t bytes = bytes_.size(), count = starts_.size();
  try {
    starts_.push_back(static_cast<std::uint32_t>(bytes));
    bytes_.insert(bytes_.end(), word.begin(), word.end());
    if (starts_.size() - indexed_ >= MaxAddedWords) {
      const auto end = static_cast<std::uint32_t>(starts_.size());
      if ((end - baseEnd_) * 4 > baseEnd_) {
        Index base = indexOf(0, end);
        base_ = std::move(base);
        added_ = Index();
        baseEnd_ = end;
      } else {
        added_ = indexOf(static_cast<std::uint32_t>(baseEnd_), end);
      }
      indexed_ = end;
    }
  } catch (...) {
    starts_.resize(count);
    bytes_.resize(bytes);
    throw;
  }
}

std::size_t Suggester::memoryBytes() const {
  return base_.memoryBytes() + added_.memoryBytes() + bytes_.capacity() +
         starts_.capacity() * sizeof(std::uint32_t);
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
  const auto lengthNear = [&form](std::string_view candidate) {
    const std::size_t n = form.size(), m = candidate.size();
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
    std::uint32_t key;
    bool operator<(const Key& other) const {
      if (edits != other.edits) return edits < other.edits;
      return index != other.index ? index < other.index : key < other.key;
    }
  };
  std::vector<Key> keys;
  for (int i = 0; i < 2; ++i) {
    indexes[i]->keyTrie.forEachWithin(formKey, 1, [&](std::string_view key, int keyEdits) {
      if (const std::optional<std::uint32_t> found = indexes[i]->findKey(key)) {
        keys.push_back({keyEdits, i, *found});
      }
    });
  }
  std::sort(keys.begin(), keys.end());
  std::size_t soundAlikes = 0;
  for (const Key& key : keys) {
    const Index& index = *indexes[key.index];
    for (std::uint32_t at = index.keyWords[key.key];
         at < index.keyWords[key.key + 1] && soundAlikes < MaxSoundAlikes; ++at) {
      const std::string_view candidate = wordAt(index.soundWords[at]);
      if (!lengthNear(candidate)) continue;
      consider(candidate, PrefixTrie::MaxEdits + 1, key.edits);
      ++soundAlikes;
    }
  }
  // The words added since the index was made, which it lacks.
  for (auto i = static_cast<std::uint32_t>(indexed_); i < starts_.size(); ++i) {
    const std::string_view added = wordAt(i);
    const int edits = editsWithin(form, added, PrefixTrie::MaxEdits);
    if (edits <= PrefixTrie::MaxEdits) {
      consider(added, edits, -1);
    } else if (soundAlikes < MaxSoundAlikes && lengthNear(added) &&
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
