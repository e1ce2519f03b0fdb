/*
 * Steps through the unknown words of one document, recording a decision for each one asked, and
 * builds the corrected text from those decisions while the original stays as it was. A decision
 * method stores what undoing it needs, then advanceFrom looks for the next place whose text, as
 * textAt works it out, needs asking. A choice made for a whole word changes both what later places
 * read and how many are left to ask. back unwinds the latest decision, so undoTexts_ and madeHere_
 * must grow and shrink in step with decisions_.
 */
#include "correction_session.h"

#include <utility>

namespace spellcheck {

CorrectionSession::CorrectionSession(std::string_view text, std::vector<WordPlace> places,
                                     KnownWord known, RunChoices choices)
    : text_(text), known_(std::move(known)), choices_(std::move(choices)) {
  append(places);
}

// Places must come in document order, after those already held. remaining_[n] counts the places of
// word n after current_, and left_ sums these counts over the unsettled words: for teh, foo, teh
// with current_ at 0, each word has 1 remaining and left_ is 2.
void CorrectionSession::append(const std::vector<WordPlace>& more) {
  const bool wasDone = done();
  const std::size_t first = places_.size();
  places_.reserve(places_.size() + more.size());
  wordOf_.reserve(places_.size() + more.size());
  for (const WordPlace& place : more) {
    const std::string_view word = text_.substr(place.offset, place.length);
    // A repeated word keeps its first number; a new one takes the next free index of remaining_
    // and settled_.
    const auto found = numbers_.emplace(word, static_cast<std::uint32_t>(remaining_.size()));
    if (found.second) {
      const std::string key(word);
      remaining_.push_back(0);
      settled_.push_back(choices_.accepted.count(key) != 0 ||
                         choices_.replaceEvery.count(key) != 0);
    }
    const std::uint32_t number = found.first->second;
    wordOf_.push_back(number);
    places_.push_back(place);
    if (places_.size() - 1 > current_) {
      ++remaining_[number];
      if (!settled_[number]) ++left_;
    }
  }
  // The session had run out of words: it goes on with the first of these that needs asking.
  if (wasDone && first < places_.size()) advanceFrom(first);
}

// Indexes places_ directly, as textAt does, so there must be a word being asked.
std::string_view CorrectionSession::originalWord() const {
  return text_.substr(places_[current_].offset, places_[current_].length);
}

std::string_view CorrectionSession::word() const { return textAt(current_); }

// A replacement made at this very place wins and is not followed further. The view returned may
// point into replaced_ or choices_, so copy it before changing either.
std::string_view CorrectionSession::textAt(std::size_t at) const {
  const auto own = replaced_.find(at);
  if (own != replaced_.end()) return own->second;
  std::string_view text = text_.substr(places_[at].offset, places_[at].length);
  // A chain of replacements (a word replaced everywhere by one replaced everywhere in
  // turn) is followed at most once per choice, so a cycle ends.
  for (std::size_t step = 0; step < choices_.replaceEvery.size(); ++step) {
    const auto every = choices_.replaceEvery.find(std::string(text));
    if (every == choices_.replaceEvery.end()) break;
    // A choice made here holds only after the place where it was made: one made at place 2 changes
    // place 5 but not place 1 or 2. A choice with no entry in madeAt_ holds for the whole
    // document.
    const auto made = madeAt_.find(every->first);
    if (made != madeAt_.end() && made->second >= at) break;
    text = every->second;
  }
  return text;
}

bool CorrectionSession::needsAsking(std::string_view text) const {
  return choices_.accepted.count(std::string(text)) == 0 && !(known_ && known_(text));
}

// Keeps remaining_ and left_ true to current_: going from 1 to 3 uncounts places 2 and 3, and
// going back counts them again. Setting current_ directly would break the counts.
void CorrectionSession::moveTo(std::size_t to) {
  // Places in (min, max] change sides: after the one asked, or not.
  while (current_ < to && current_ < places_.size()) {
    ++current_;
    if (current_ < places_.size()) {
      const std::uint32_t number = wordOf_[current_];
      --remaining_[number];
      if (!settled_[number]) --left_;
    }
  }
  while (current_ > to) {
    if (current_ < places_.size()) {
      const std::uint32_t number = wordOf_[current_];
      ++remaining_[number];
      if (!settled_[number]) ++left_;
    }
    --current_;
  }
}

// Stops at places_.size() when nothing more needs asking.
void CorrectionSession::advanceFrom(std::size_t from) {
  std::size_t at = from;
  while (at < places_.size() && !needsAsking(textAt(at))) ++at;
  moveTo(at);
}

void CorrectionSession::settle(std::string_view word, bool settled) {
  const auto found = numbers_.find(word);
  if (found == numbers_.end()) return;
  const std::uint32_t number = found->second;
  // Without this check, settling a word twice would take its remaining places off left_ twice.
  if (settled_[number] == settled) return;
  settled_[number] = settled;
  if (settled) {
    left_ -= remaining_[number];
  } else {
    left_ += remaining_[number];
  }
}

void CorrectionSession::makeChoice(std::string word, std::string replacement, bool every) {
  settle(word, true);
  if (every) {
    madeAt_[word] = current_;
    choices_.replaceEvery[word] = std::move(replacement);
  } else {
    choices_.accepted.insert(word);
  }
  madeHere_.emplace_back(std::move(word), every);
}

void CorrectionSession::undoChoice() {
  // These names refer into madeHere_.back(), so the pop has to come last.
  const auto& [word, every] = madeHere_.back();
  if (every) {
    choices_.replaceEvery.erase(word);
    madeAt_.erase(word);
  } else {
    choices_.accepted.erase(word);
  }
  // Settled still when a choice of the other kind, or from an earlier document, holds it.
  settle(word, choices_.accepted.count(word) != 0 || choices_.replaceEvery.count(word) != 0);
  madeHere_.pop_back();
}

void CorrectionSession::replace(std::string text) {
  const auto own = replaced_.find(current_);
  if (own == replaced_.end()) {
    // The flag tells whether the place already had its own replacement. Typing thee and then the
    // at one place stores (false, empty) and then (true, thee), so going back twice restores the
    // original.
    undoTexts_.emplace_back(false, std::string());
    replaced_.emplace(current_, std::move(text));
  } else {
    undoTexts_.emplace_back(true, std::move(own->second));
    own->second = std::move(text);
  }
  decisions_.push_back({current_, Kind::Replace});
  ++replacements_;
  advanceFrom(current_);  // Asked again when the replacement is unknown too.
}

void CorrectionSession::replaceEvery(std::string text) {
  std::string word(this->word());
  // Later places are matched by the word they hold, so a replacement of a replacement
  // follows the chain.
  makeChoice(word, text, true);
  const auto own = replaced_.find(current_);
  if (own == replaced_.end()) {
    undoTexts_.emplace_back(false, std::string());
    // The choice does not reach the place where it was made, so that place gets its own entry.
    replaced_.emplace(current_, std::move(text));
  } else {
    undoTexts_.emplace_back(true, std::move(own->second));
    own->second = std::move(text);
  }
  decisions_.push_back({current_, Kind::ReplaceEvery});
  ++replacements_;
  advanceFrom(current_);
}

// Makes no choice for the word, so its later places are still asked.
void CorrectionSession::skip() {
  decisions_.push_back({current_, Kind::Skip});
  advanceFrom(current_ + 1);
}

void CorrectionSession::accept() {
  makeChoice(std::string(word()), std::string(), false);
  decisions_.push_back({current_, Kind::Accept});
  advanceFrom(current_ + 1);
}

bool CorrectionSession::back() {
  if (decisions_.empty()) return false;
  const Decision last = decisions_.back();
  decisions_.pop_back();
  if (last.kind == Kind::Replace || last.kind == Kind::ReplaceEvery) {
    std::pair<bool, std::string>& before = undoTexts_.back();
    if (before.first) {
      replaced_[last.at] = std::move(before.second);
    } else {
      replaced_.erase(last.at);
    }
    undoTexts_.pop_back();
    --replacements_;
  }
  if (last.kind == Kind::Accept || last.kind == Kind::ReplaceEvery) undoChoice();
  // Goes straight to the place of that decision, passing over places that were never asked.
  moveTo(last.at);
  return true;
}

// Builds the text of [from, to) and sets *at to where the word being asked starts in it. *at is
// left untouched when that word is not wholly inside the range, so the caller needs a value there
// beforehand.
std::string CorrectionSession::correctedAround(std::size_t from, std::size_t to,
                                               std::size_t* at) const {
  std::string out;
  // The first place that ends after `from`; places are in document order.
  std::size_t first = 0, last = places_.size();
  while (first < last) {
    const std::size_t middle = first + (last - first) / 2;
    if (places_[middle].offset + places_[middle].length <= from) {
      first = middle + 1;
    } else {
      last = middle;
    }
  }
  std::size_t copied = from;
  for (std::size_t p = first; p < places_.size() && places_[p].offset < to; ++p) {
    const WordPlace& place = places_[p];
    // A place cut by either edge keeps its original bytes.
    if (place.offset < from || place.offset + place.length > to) continue;
    // Places after the one asked hold what they hold until they are asked.
    const std::string_view text =
        p <= current_ ? textAt(p) : text_.substr(place.offset, place.length);
    // Earlier replacements shift the position: in "teh cat foo" with teh made then, out holds 4
    // bytes and copied is 3, so foo moves from 8 to 4 + (8 - 3) = 9.
    if (p == current_) *at = out.size() + (place.offset - copied);
    if (text == text_.substr(place.offset, place.length)) continue;
    out.append(text_.substr(copied, place.offset - copied));
    out.append(text);
    copied = place.offset + place.length;
  }
  out.append(text_.substr(copied, to - copied));
  return out;
}

// Unlike correctedAround, applies replace-every choices to places after the one being asked too.
// Unchanged places leave copied where it is, and their bytes go out with the next stretch copied.
std::string CorrectionSession::correctedText() const {
  std::string out;
  out.reserve(text_.size());
  std::size_t copied = 0;
  for (std::size_t at = 0; at < places_.size(); ++at) {
    const WordPlace& place = places_[at];
    const std::string_view text = textAt(at);
    if (text == text_.substr(place.offset, place.length)) continue;
    out.append(text_.substr(copied, place.offset - copied));
    out.append(text);
    copied = place.offset + place.length;
  }
  out.append(text_.substr(copied));
  return out;
}

}  // namespace spellcheck
