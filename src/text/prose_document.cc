#include "prose_document.h"

#include <algorithm>
#include <cstring>

namespace spellcheck {

ProseDocument::ProseDocument(int handle, std::unique_ptr<Reading> reading, Positions positions,
                             std::size_t fetchSize, const WordSigns* signs)
    : source_(handle, fetchSize, ByteOrderMark::Skip),
      reading_(std::move(reading)),
      countLines_(positions == Positions::Counted),
      splitter_(*this, signs),
      // Room for the first bytes of a mark, whatever the fetch size.
      buffer_(std::max<std::size_t>(source_.fetchSize(), 3)) {}

void ProseDocument::noteLineEnds() {
  // A reading holds at most a few KiB before it hands words over (a code span, a command
  // name, a token), so the line ends of the last LineEndWindow bytes are enough.
  const std::uint64_t window = std::max<std::uint64_t>(2 * buffer_.size(), LineEndWindow);
  std::size_t older = 0;
  while (older < lineEnds_.size() && lineEnds_[older] + window < bufferAt_) ++older;
  if (older > 0) {
    linesBefore_ += older;
    startBefore_ = lineEnds_[older - 1] + 1;
    lineEnds_.erase(lineEnds_.begin(), lineEnds_.begin() + static_cast<std::ptrdiff_t>(older));
    lineCursor_ = lineCursor_ > older ? lineCursor_ - older : 0;
  }
  const char* from = buffer_.data();
  const char* const to = buffer_.data() + fetched_;
  while (const void* feed = std::memchr(from, '\n', static_cast<std::size_t>(to - from))) {
    lineEnds_.push_back(
        bufferAt_ + static_cast<std::uint64_t>(static_cast<const char*>(feed) - buffer_.data()));
    from = static_cast<const char*>(feed) + 1;
  }
}

void ProseDocument::word(const ProseWord& word) {
  if (!countLines_) {
    if (visitor_ != nullptr) {
      if (visiting_)
        visiting_ = visitor_->visit(DocumentWord{word.word, 0, 0, word.lookup, word.at, word.end});
      return;
    }
    keep(word, 0, 0);
    return;
  }
  // The line ends before the word: those forgotten, and those still noted. Words come in
  // the order of the file, so the count is taken on from the word before.
  if (lineCursor_ > lineEnds_.size() ||
      (lineCursor_ > 0 && lineEnds_[lineCursor_ - 1] >= word.at)) {
    lineCursor_ = static_cast<std::size_t>(
        std::lower_bound(lineEnds_.begin(), lineEnds_.end(), word.at) - lineEnds_.begin());
  }
  while (lineCursor_ < lineEnds_.size() && lineEnds_[lineCursor_] < word.at) ++lineCursor_;
  const std::size_t noted = lineCursor_;
  const std::uint64_t lineStart = noted > 0 ? lineEnds_[noted - 1] + 1 : startBefore_;
  const std::size_t column = word.at >= lineStart ? word.at - lineStart + 1 : 1;
  if (visitor_ != nullptr) {
    if (!visiting_) return;
    const DocumentWord found{word.word, 1 + linesBefore_ + noted, column, word.lookup, word.at,
                             word.end};
    visiting_ = visitor_->visit(found);
    return;
  }
  keep(word, 1 + linesBefore_ + noted, column);
}

void ProseDocument::keep(const ProseWord& word, std::size_t line, std::size_t column) {
  const std::size_t start = words_.size();
  words_.append(word.word);
  // Most words are looked up as they are written: their bytes are kept once.
  const bool sameLookup = word.lookup == word.word;
  if (!sameLookup) words_.append(word.lookup);
  found_.push_back(Found{start, word.word.size(), word.lookup.size(), sameLookup, line, column,
                         word.at, word.end});
}

bool ProseDocument::readMore() {
  if (finished_) return false;
  bufferAt_ += fetched_;
  fetched_ = source_.fetch(buffer_.data(), buffer_.size());
  if (!started_) {
    started_ = true;
    if (source_.markDropped()) bufferAt_ = startBefore_ = 3;
  }
  if (countLines_) noteLineEnds();
  if (fetched_ == 0) {
    finished_ = true;
    if (source_.failed()) return false;  // The word it cut is dropped.
    reading_->finish(splitter_);
    splitter_.finish();
    return true;
  }
  reading_->read(std::string_view(buffer_.data(), fetched_), bufferAt_, splitter_);
  return true;
}

void ProseDocument::visitWords(Visitor& visitor) {
  // Words already found for next() go first.
  DocumentWord word;
  while (given_ < found_.size()) {
    if (!next(word) || !visitor.visit(word)) return;
  }
  visitor_ = &visitor;
  visiting_ = true;
  while (visiting_ && readMore()) {
  }
  visitor_ = nullptr;
}

bool ProseDocument::next(DocumentWord& word) {
  while (given_ == found_.size()) {
    found_.clear();
    words_.clear();
    given_ = 0;
    if (!readMore()) return false;
  }
  const Found& found = found_[given_++];
  word.word = std::string_view(words_.data() + found.start, found.wordLength);
  word.lookup = found.sameLookup ? word.word
                                 : std::string_view(words_.data() + found.start + found.wordLength,
                                                    found.lookupLength);
  word.line = found.line;
  word.column = found.column;
  word.at = found.at;
  word.end = found.end;
  return true;
}

}  // namespace spellcheck
