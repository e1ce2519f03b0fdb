/*
 * Prices the change from a typed word to a list word with a table of least costs over the letters
 * of both. The constructor turns the weights and the fixed lists of sounds, spellings and keys
 * into lookup tables. between() splits both texts into letters, marks where known spellings end,
 * then fills the cost table row by row from those lookups, stopping early once the bound is out of
 * reach. What it works out for the typed word stays in mutable scratch, so a run of candidates for
 * one typed word prepares it once. The otherSound and capitalised weights are not read here;
 * Suggester::rank() adds them.
 */
#include "spelling_cost.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace spellcheck {

namespace {

// Changes only A to Z, whatever the locale; bytes of UTF-8 sequences pass through as they are.
unsigned char fold(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

bool isVowel(unsigned char c) {
  return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y';
}

// Groups of letters that often spell one sound, or one another's sound.
constexpr const char* SoundGroups[] = {"cks", "ckq", "sz", "gj", "fv", "mn", "dt",
                                       "bp",  "iy",  "xz", "xs", "wv", "lr"};

// One common spelling of a sound for another, typed for what the word has; each also
// counts the other way round.
constexpr const char* Spellings[][2] = {
    {"f", "ph"},  {"f", "gh"},  {"k", "ck"},  {"k", "ch"},      {"k", "cc"},      {"s", "sc"},
    {"j", "dg"},  {"sh", "ti"}, {"sh", "ci"}, {"sh", "ch"},     {"x", "ks"},      {"x", "cks"},
    {"x", "cs"},  {"kw", "qu"}, {"cw", "qu"}, {"shun", "tion"}, {"shun", "sion"}, {"ee", "ea"},
    {"oo", "u"},  {"u", "ou"},  {"o", "ou"},  {"i", "ie"},      {"y", "ie"},      {"i", "igh"},
    {"ay", "ei"}, {"er", "or"}, {"er", "ur"}, {"s", "ce"},      {"ns", "nce"},    {"ea", "e"},
    {"au", "o"},  {"aw", "au"},
};

// The QWERTY rows, each shifted right by a part of a key as on a keyboard.
constexpr const char* KeyRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr double RowShift[] = {0.0, 0.25, 0.75};

bool neighbourKeys(unsigned char a, unsigned char b) {
  double ax = 0, ay = 0, bx = 0, by = 0;
  bool foundA = false, foundB = false;
  for (int row = 0; row < 3; ++row) {
    const std::string_view keys = KeyRows[row];
    const std::size_t atA = keys.find(static_cast<char>(a));
    const std::size_t atB = keys.find(static_cast<char>(b));
    if (atA != std::string_view::npos) {
      ax = static_cast<double>(atA) + RowShift[row];
      ay = row;
      foundA = true;
    }
    if (atB != std::string_view::npos) {
      bx = static_cast<double>(atB) + RowShift[row];
      by = row;
      foundB = true;
    }
  }
  // The limit takes in the next key in a row (1.0) and the touching keys of the row below: q to a
  // is hypot(0.25, 1), about 1.03, and w to a about 1.25, while e to a is about 2.02. A byte on
  // none of the rows has no neighbours.
  return foundA && foundB && std::hypot(ax - bx, ay - by) < 1.3;
}

}  // namespace

SpellingCost::SpellingCost(const SpellingWeights& weights) : weights_(weights) {
  const auto clamp = [](int cost) {
    // The upper limit keeps a cost within the 16 bits of a table entry.
    return static_cast<std::uint16_t>(std::clamp(cost, 0, 60000));
  };
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) replace_[a][b] = clamp(a == b ? 0 : weights.replace);
  }
  // Letters are compared folded, so only small letters need their own costs.
  for (unsigned char a = 'a'; a <= 'z'; ++a) {
    for (unsigned char b = 'a'; b <= 'z'; ++b) {
      if (a == b) continue;
      int cost = weights.replace;
      if (isVowel(a) && isVowel(b)) cost = std::min(cost, weights.vowelForVowel);
      // The least price that applies wins, so the order of the tests does not matter. With the
      // default weights, c for k costs 90 by sound, and u for i costs 85 because the keys touch,
      // although both are vowels.
      for (const std::string_view group : SoundGroups) {
        if (group.find(static_cast<char>(a)) != std::string_view::npos &&
            group.find(static_cast<char>(b)) != std::string_view::npos) {
          cost = std::min(cost, weights.soundAlike);
        }
      }
      if (neighbourKeys(a, b)) cost = std::min(cost, weights.neighbourKey);
      replace_[a][b] = clamp(cost);
    }
  }
  for (const auto& pair : Spellings) {
    spellings_.push_back({pair[0], pair[1]});
    spellings_.push_back({pair[1], pair[0]});
  }
  // endings() gives each spelling one bit of a 64-bit mask. The 32 pairs, taken both ways, use all
  // 64, so a pair added to the list would be cut off here.
  spellings_.resize(std::min<std::size_t>(spellings_.size(), 64));
  for (const Spelling& spelling : spellings_) {
    longestTyped_ = std::max(longestTyped_, spelling.typed.size());
  }
  // Filing each spelling under its last byte lets endings() try just the few that can end at a
  // given letter.
  for (std::size_t r = 0; r < spellings_.size(); ++r) {
    endingInTyped_[static_cast<unsigned char>(spellings_[r].typed.back())].push_back(
        static_cast<std::uint8_t>(r));
    endingInWord_[static_cast<unsigned char>(spellings_[r].word.back())].push_back(
        static_cast<std::uint8_t>(r));
  }
}

namespace {

// The small letter that a Latin-1 letter (U+00C0 to U+00FF, the bytes C3 80 to C3 BF in
// UTF-8) is written with, without its accent; 0 for the signs among them.
constexpr char Unaccented[] =
    "aaaaaaaceeeeiiiidnooooo\0ouuuuyts"
    "aaaaaaaceeeeiiiidnooooo\0ouuuuyty";

}  // namespace

void SpellingCost::lettersOf(std::string_view text, std::vector<Letter>& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const auto second = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    // A sign among these characters has no plain letter, so its two bytes go in separately below,
    // as does a lone C3 at the end of the text.
    if (byte == 0xC3 && second >= 0x80 && second <= 0xBF && Unaccented[second - 0x80] != 0) {
      // The 0x100 keeps an accented letter's exact form apart from every single byte: é becomes
      // base e with exact 0x1A9, so against a plain e it costs caseOrAccent, not nothing.
      out.push_back({static_cast<unsigned char>(Unaccented[second - 0x80]),
                     static_cast<std::uint16_t>(0x100 | second)});
      ++i;
    } else {
      out.push_back({fold(byte), byte});
    }
  }
}

int SpellingCost::replaceCost(const Letter& typed, const Letter& word) const {
  if (typed.base == word.base) return typed.exact == word.exact ? 0 : weights_.caseOrAccent;
  return replace_[typed.base][word.base];
}

int SpellingCost::addedCost(const std::vector<Letter>& letters, std::size_t at, int plain,
                            int vowel) const {
  const unsigned char c = letters[at].base;
  const unsigned char before = at > 0 ? letters[at - 1].base : 0;
  // Only the letter's own word is looked at. For `leter` typed for `letter`, the second t of the
  // list word is the one priced as doubled, and the table finds that cheaper than leaving out the
  // first.
  if (c == before) return weights_.doubled;
  if (c == '\'') return weights_.apostrophe;
  if (c == 'h' && before != 0 &&
      std::string_view("cgpstwr").find(static_cast<char>(before)) != std::string_view::npos) {
    return weights_.silentLetter;
  }
  return isVowel(c) ? vowel : plain;
}

void SpellingCost::endings(const std::vector<Letter>& letters, bool typedSide,
                           std::vector<std::uint64_t>& out) const {
  out.assign(letters.size() + 1, 0);
  const auto& candidates = typedSide ? endingInTyped_ : endingInWord_;
  for (std::size_t end = 1; end <= letters.size(); ++end) {
    for (const std::uint8_t r : candidates[letters[end - 1].base]) {
      const std::string_view side = typedSide ? spellings_[r].typed : spellings_[r].word;
      // This also guarantees that between() never steps back past the start of a word when it
      // subtracts a side's length.
      if (side.size() > end) continue;
      std::size_t k = 0;
      while (k < side.size() &&
             letters[end - side.size() + k].base == static_cast<unsigned char>(side[k])) {
        ++k;
      }
      if (k == side.size()) out[end] |= std::uint64_t{1} << r;
    }
  }
}

int SpellingCost::between(std::string_view typedText, std::string_view wordText, int bound) const {
  // The second test covers a first call with an empty typed word, which equals the initial
  // lastTyped_; once endings() has run, its result has at least one element.
  if (typedText != lastTyped_ || typedEnds_.empty()) {
    lettersOf(typedText, typed_);
    endings(typed_, true, typedEnds_);
    lastTyped_.assign(typedText.data(), typedText.size());
  }
  lettersOf(wordText, word_);
  endings(word_, false, wordEnds_);
  const std::vector<Letter>& typed = typed_;
  const std::vector<Letter>& word = word_;
  const std::size_t n = typed.size(), m = word.size();
  const std::size_t width = m + 1;
  table_.assign((n + 1) * width, 0);
  // cell(i, j) is the least cost of making the first j letters of the word from the first i typed
  // ones; cell(0, 0) keeps the 0 it was assigned.
  const auto cell = [&](std::size_t i, std::size_t j) -> int& { return table_[i * width + j]; };
  missing_.resize(m);
  for (std::size_t j = 0; j < m; ++j) {
    missing_[j] = addedCost(word, j, weights_.missing, weights_.missingVowel);
  }
  extra_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    extra_[i] = addedCost(typed, i, weights_.extra, weights_.extraVowel);
  }
  const auto missing = [this](std::size_t j) { return missing_[j]; };
  const auto extra = [this](std::size_t i) { return extra_[i]; };

  const int first = n > 0 && m > 0 && typed[0].base != word[0].base ? weights_.firstLetter : 0;
  // Every way through the table passes through one of any `reach` rows in a row: no edit
  // spans more typed letters than that. The least cell of those rows, plus `first`, is
  // therefore a floor under the cost.
  const std::size_t reach = std::max<std::size_t>(2, longestTyped_);
  std::size_t sinceLow = 0;  // Rows in a row whose every cell is above the bound.
  for (std::size_t j = 1; j <= m; ++j) cell(0, j) = cell(0, j - 1) + missing(j - 1);
  for (std::size_t i = 1; i <= n; ++i) {
    cell(i, 0) = cell(i - 1, 0) + extra(i - 1);
    int least = cell(i, 0);
    const Letter& t = typed[i - 1];
    for (std::size_t j = 1; j <= m; ++j) {
      const Letter& w = word[j - 1];
      int best = cell(i - 1, j - 1) + replaceCost(t, w);
      best = std::min(best, cell(i - 1, j) + extra(i - 1));
      best = std::min(best, cell(i, j - 1) + missing(j - 1));
      // `teh` for `the` reaches cell(3, 3) from cell(1, 1) for one swap, 30 by default. Equal
      // letters are left out, since swapping them changes nothing.
      if (i >= 2 && j >= 2 && t.base == word[j - 2].base && typed[i - 2].base == w.base &&
          t.base != w.base) {
        best = std::min(best, cell(i - 2, j - 2) + weights_.swap);
      }
      // Each common bit is a spelling whose typed side ends at i and whose word side ends at j;
      // `both &= both - 1` drops the lowest one. For `fone` and `phone`, f for ph sets cell(1, 2)
      // to 80, the rest matches, and firstLetter brings the total to 100.
      for (std::uint64_t both = typedEnds_[i] & wordEnds_[j]; both != 0; both &= both - 1) {
        int r = 0;
        while (((both >> r) & 1) == 0) ++r;
        best = std::min(best, cell(i - spellings_[r].typed.size(), j - spellings_[r].word.size()) +
                                  weights_.spelling);
      }
      cell(i, j) = best;
      least = std::min(least, best);
    }
    // One row within the bound restarts the count. Fewer high rows prove nothing, because a
    // four-letter spelling such as `tion` steps over three rows at once.
    sinceLow = least + first > bound ? sinceLow + 1 : 0;
    // The addition cannot overflow: no sum exceeds the default bound, the largest int, so this is
    // reached only with a smaller one.
    if (sinceLow >= reach) return bound + 1;
  }
  const int cost = cell(n, m) + first;
  // Lengths here count letters, so an accented letter of two bytes counts once.
  const std::size_t lengthChange = n > m ? n - m : m - n;
  return cost + weights_.perLengthChange * static_cast<int>(lengthChange);
}

}  // namespace spellcheck
