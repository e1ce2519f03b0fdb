#include "text_document.h"

#include <algorithm>
#include <cstring>

#include "text_words.h"

namespace spellcheck {

namespace {

unsigned char byteAt(const char* bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]);
}

}  // namespace

TextDocument::TextDocument(int handle, std::size_t fetchSize, std::size_t tokenCapacity)
    : source_(handle, fetchSize, ByteOrderMark::Skip),
      tokenCapacity_(std::max(tokenCapacity, MinTokenCapacity)),
      // Room for the token held, a fetch, the first bytes of a mark, and the space after.
      buffer_(tokenCapacity_ + source_.fetchSize() + 3 + 1) {
  buffer_[end_] = ' ';
}

bool TextDocument::fetch() {
  if (next_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + next_, end_ - next_);
    offset_ += next_;
    end_ -= next_;
    next_ = 0;
  }
  // Room for a fetch: what is held is a token of at most tokenCapacity_ bytes (longer
  // ones are shrunk first), or the first bytes of the input.
  const std::size_t got = source_.fetch(buffer_.data() + end_, buffer_.size() - 1 - end_);
  end_ += got;
  buffer_[end_] = ' ';
  return got > 0;
}

void TextDocument::shrinkLongToken() {
  char* token = buffer_.data() + next_;
  const std::size_t size = end_ - next_;
  // The first bytes of a mark at the very end are left for the bytes that follow.
  std::size_t tail = 0;
  if (byteAt(token, size - 1) == 0xE2) {
    tail = 1;
  } else if (byteAt(token, size - 2) == 0xE2 && byteAt(token, size - 1) == 0x80) {
    tail = 2;
  }
  const std::string_view head(token, size - tail);
  std::size_t wordFrom = 0;
  if (!wordStarted_) {
    while (const std::size_t mark = markAtStart(head.substr(wordFrom))) wordFrom += mark;
    wordStarted_ = wordFrom < head.size();
  }
  const std::string_view word = head.substr(wordFrom);
  std::size_t keep = 0;
  if (!word.empty()) {
    std::size_t wordEnd = word.size();
    while (const std::size_t mark = markAtEnd(word.substr(0, wordEnd))) wordEnd -= mark;
    if (wordEnd > MaxWordLength) {
      tooLong_ = true;
      next_ = end_;
      return;
    }
    // The marks after the word so far join it if anything but a mark follows them. Once
    // they reach past the longest word, whatever follows makes the word too long, so a
    // longer run of them need not be held.
    keep = wordEnd;
    while (keep <= MaxWordLength && keep < word.size()) {
      const std::size_t mark = markAtStart(word.substr(keep));
      if (mark == 0) {  // Cannot happen: only marks follow the word's end.
        keep = word.size();
        break;
      }
      keep += mark;
    }
  }
  std::memmove(token, word.data(), keep);
  std::memmove(token + keep, token + size - tail, tail);
  droppedFront_ += wordFrom;
  // The bytes fetched from now on lie that much further into the document.
  offset_ += size - keep - tail;
  end_ = next_ + keep + tail;
  buffer_[end_] = ' ';
}

bool TextDocument::next(DocumentWord& found) {
  for (;;) {
    // Past the whitespace, counting lines.
    std::size_t at = next_;
    for (;;) {
      const char* bytes = buffer_.data();
      const std::size_t end = end_;
      for (; at < end; ++at) {
        const char byte = bytes[at];
        if (!isTextSpace(byte)) break;
        if (byte == '\n') {
          ++line_;
          lineStart_ = offset_ + at + 1;
        }
      }
      if (at < end) break;
      next_ = at;
      if (!fetch()) return false;
      at = next_;
    }
    next_ = at;
    tokenOffset_ = offset_ + at;
    droppedFront_ = 0;
    wordStarted_ = false;
    tooLong_ = false;
    // To the token's end; every byte before `scanned` is none of whitespace.
    std::size_t scanned = at;
    std::size_t tokenEnd;
    for (;;) {
      const char* bytes = buffer_.data();
      std::size_t stop = scanned;
      while (!isTextSpace(bytes[stop])) ++stop;  // buffer_[end_] is a space.
      if (stop < end_) {
        tokenEnd = stop;
        break;
      }
      if (tooLong_) {
        next_ = end_;
      } else if (end_ - next_ > tokenCapacity_) {
        shrinkLongToken();
      }
      const std::size_t held = end_ - next_;
      if (!fetch()) {
        if (source_.failed()) return false;  // The token it cut is dropped.
        tokenEnd = end_;
        break;
      }
      scanned = next_ + held;
    }
    const std::size_t start = next_;
    next_ = tokenEnd;
    if (tooLong_) continue;
    const std::string_view token(buffer_.data() + start, tokenEnd - start);
    const std::optional<WordSpan> span = wordIn(token);
    if (!span) continue;
    const std::string_view word = token.substr(span->start, span->length);
    const std::size_t wordAt = tokenOffset_ + droppedFront_ + span->start;
    found.word = found.lookup = word;
    found.line = line_;
    found.column = wordAt - lineStart_ + 1;
    return true;
  }
}

}  // namespace spellcheck
