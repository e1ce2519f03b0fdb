// The URL-skipping wrapper of a reading.
#include "url_skipping.h"

namespace spellcheck {

namespace {

const std::string_view kUrlStarts[] = {"https://", "http://", "ftp://", "www."};

// Bytes that end a URL.
const ByteSet kUrlEnds(" \t\r\n\f\"'<>()[]{}`|", true);

bool isWordByte(unsigned char c) { return isAsciiAlnum(c) || c == '_' || c >= 0x80; }

// Bytes that may start a URL.
const ByteSet kUrlFirsts("hHfFwW");

// 2 when `s` begins with a whole URL start (its length in *length), 1 when `s` is a proper
// beginning of one, 0 otherwise.
int matchUrlStart(std::string_view s, std::size_t* length) {
  int result = 0;
  for (std::string_view u : kUrlStarts) {
    std::size_t k = 0;
    while (k < s.size() && k < u.size() && asciiLower(s[k]) == u[k]) ++k;
    if (k == u.size()) {
      *length = u.size();
      return 2;
    }
    if (k == s.size()) result = 1;
  }
  return result;
}

// Whether the URL start that `s[0]` may begin is still possible at the second byte: most
// words that begin with one of kUrlFirsts ("have", "for", "with") part from every URL
// start there, before the full match is tried. A lone byte may still begin one.
bool secondByteFits(std::string_view s) {
  if (s.size() < 2) return true;
  const char second = asciiLower(s[1]);
  return asciiLower(s[0]) == 'w' ? second == 'w' : second == 't';
}

}  // namespace

void UrlSkippingReading::read(std::string_view bytes, std::uint64_t at, ProseSink& prose) {
  out_ = &prose;
  inner_->read(bytes, at, *this);
  out_ = nullptr;
}

void UrlSkippingReading::finish(ProseSink& prose) {
  out_ = &prose;
  inner_->finish(*this);
  flushHeld();
  skipping_ = false;
  wordBefore_ = false;
  out_ = nullptr;
}

void UrlSkippingReading::flushHeld() {
  if (held_.empty()) return;
  out_->text(held_.view(), heldAt_);
  wordBefore_ = isWordByte(held_.back());
  held_.clear();
}

void UrlSkippingReading::text(std::string_view bytes, std::uint64_t at) {
  std::size_t i = 0;
  if (!held_.empty()) {
    if (at != heldAt_ + held_.size()) {
      flushHeld();
    } else {
      // Decide the held beginning with the bytes that continue it.
      char joined[24];
      std::size_t n = held_.size();
      std::memcpy(joined, held_.view().data(), n);
      std::size_t more = std::min<std::size_t>(bytes.size(), sizeof(joined) - n);
      std::memcpy(joined + n, bytes.data(), more);
      std::size_t length = 0;
      int match = matchUrlStart(std::string_view(joined, n + more), &length);
      if (match == 1) {
        for (char c : bytes) held_.push(c);  // Fits: the whole is a proper beginning.
        return;
      }
      if (match == 2) {
        held_.clear();
        out_->gap();
        skipping_ = true;
        i = length - n;
      } else {
        flushHeld();
      }
    }
  }
  std::size_t begin = i;  // The first byte not yet handed over.
  while (i < bytes.size()) {
    if (skipping_) {
      std::size_t j = kUrlEnds.scan(bytes, i);
      i = begin = j;
      if (j == bytes.size()) return;
      skipping_ = false;
      wordBefore_ = false;
      continue;
    }
    // The next byte that may start a URL, and whether a word runs into it.
    std::size_t k = kUrlFirsts.scan(bytes, i);
    if (k == bytes.size()) {
      wordBefore_ = isWordByte(bytes.back());
      i = k;
      break;
    }
    const bool inWord = k == i ? wordBefore_ : isWordByte(bytes[k - 1]);
    i = k;
    if (!inWord && secondByteFits(bytes.substr(i))) {
      std::size_t length = 0;
      int match = matchUrlStart(bytes.substr(i), &length);
      if (match == 2) {
        if (i > begin) out_->text(bytes.substr(begin, i - begin), at + begin);
        out_->gap();
        skipping_ = true;
        i += length;
        begin = i;
        continue;
      }
      if (match == 1) {
        if (i > begin) out_->text(bytes.substr(begin, i - begin), at + begin);
        for (char h : bytes.substr(i)) held_.push(h);
        heldAt_ = at + i;
        return;
      }
    }
    wordBefore_ = true;
    ++i;
  }
  if (i > begin) out_->text(bytes.substr(begin, i - begin), at + begin);
}

void UrlSkippingReading::standIn(std::string_view text, std::uint64_t at, std::uint64_t length) {
  flushHeld();
  if (skipping_) {
    bool blank =
        text.empty() || kUrlEnds.has(text[0]) || static_cast<unsigned char>(text[0]) >= 0x80;
    if (!blank) return;  // An escaped or encoded byte of the URL ("&amp;").
    skipping_ = false;
  }
  out_->standIn(text, at, length);
  if (!text.empty()) wordBefore_ = isWordByte(text.back());
}

void UrlSkippingReading::gap() {
  flushHeld();
  skipping_ = false;
  wordBefore_ = false;
  out_->gap();
}

}  // namespace spellcheck
