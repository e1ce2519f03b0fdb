// Helpers shared by the readings: the run of prose bytes of one chunk, UTF-8 encoding, the named
// character entities and byte classes. Internal to the readings folder.
#ifndef SPELLCHECK_TEXT_READING_SUPPORT_H_
#define SPELLCHECK_TEXT_READING_SUPPORT_H_

#include <cstdint>
#include <cstring>
#include <string_view>

#include "reading.h"

namespace spellcheck {

// Collects the prose bytes of one chunk into runs as long as possible and hands each run to the
// sink once it ends (at a gap, a stand-in, a skipped byte or the end of the chunk), so that the
// sink sees document order. The destructor hands over the open run.
class ChunkOut {
 public:
  ChunkOut(std::string_view bytes, std::uint64_t at, ProseSink& sink)
      : bytes_(bytes), at_(at), sink_(sink) {}
  ~ChunkOut() { flush(); }
  ChunkOut(const ChunkOut&) = delete;
  ChunkOut& operator=(const ChunkOut&) = delete;

  // Bytes [b, e) of the chunk are prose.
  void prose(std::size_t b, std::size_t e) {
    if (b == e) return;
    if (end_ != b) {
      flush();
      begin_ = b;
    }
    end_ = e;
  }
  void prose(std::size_t i) { prose(i, i + 1); }
  // Hands over the open run.
  void flush() {
    if (end_ > begin_) sink_.text(bytes_.substr(begin_, end_ - begin_), at_ + begin_);
    begin_ = end_ = kNone;
  }
  void gap() {
    flush();
    sink_.gap();
  }
  void standIn(std::string_view text, std::uint64_t at, std::uint64_t length) {
    flush();
    sink_.standIn(text, at, length);
  }
  // Prose that was held from earlier bytes (a copy), at document offset `at`.
  void heldText(std::string_view text, std::uint64_t at) {
    flush();
    if (!text.empty()) sink_.text(text, at);
  }
  ProseSink& sink() { return sink_; }

 private:
  static constexpr std::size_t kNone = ~std::size_t{0};
  std::string_view bytes_;
  std::uint64_t at_;
  ProseSink& sink_;
  // The open run is bytes_[begin_, end_); both kNone when none is open.
  std::size_t begin_ = kNone;
  std::size_t end_ = kNone;
};

// A short byte string held across chunks (a name, an entity, a lookahead), never longer than N.
template <std::size_t N>
class Held {
 public:
  bool full() const { return size_ == N; }
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  void clear() { size_ = 0; }
  // Appends c; returns false (and keeps the bytes) when full.
  bool push(char c) {
    if (size_ == N) return false;
    bytes_[size_++] = c;
    return true;
  }
  char operator[](std::size_t i) const { return bytes_[i]; }
  char back() const { return bytes_[size_ - 1]; }
  std::string_view view() const { return std::string_view(bytes_, size_); }

 private:
  char bytes_[N];
  std::size_t size_ = 0;
};

// Writes the UTF-8 form of `cp` (U+FFFD for a surrogate or a value past U+10FFFF) to out[0..4)
// and returns its length.
std::size_t encodeUtf8(std::uint32_t cp, char* out);

// Returns the code point of the named character entity `name` (without & and ;), or 0 when the
// name is not known. Knows the Latin-1 names, the XML ones and the common typographic ones.
std::uint32_t namedEntity(std::string_view name);

// Decodes the entity body `name` (what stands between & and ;): a name, #DIGITS or #xHEX.
// Writes its UTF-8 to out (at least 8 bytes) and returns the length, or 0 when it is no entity.
std::size_t decodeEntity(std::string_view name, char* out);

inline bool isAsciiLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
inline bool isAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool isAsciiAlnum(unsigned char c) { return isAsciiLetter(c) || isAsciiDigit(c); }
inline bool isHexDigit(unsigned char c) {
  return isAsciiDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}
inline bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r'; }
inline char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c | 0x20) : c; }

// Index of the first byte of bytes[from..) equal to c, or bytes.size().
inline std::size_t findByte(std::string_view bytes, std::size_t from, char c) {
  if (from >= bytes.size()) return bytes.size();
  const void* p = std::memchr(bytes.data() + from, c, bytes.size() - from);
  return p ? static_cast<std::size_t>(static_cast<const char*>(p) - bytes.data()) : bytes.size();
}

// A table of 256 flags: which bytes end a scan.
struct ByteSet {
  bool in[256] = {};
  constexpr ByteSet() = default;
  explicit ByteSet(const char* bytes, bool withControl = false) {
    for (const char* p = bytes; *p; ++p) in[static_cast<unsigned char>(*p)] = true;
    if (withControl)
      for (int c = 0; c < 32; ++c) in[c] = true;
  }
  bool has(char c) const { return in[static_cast<unsigned char>(c)]; }
  // Index of the first byte of bytes[from..) in the set, or bytes.size().
  std::size_t scan(std::string_view bytes, std::size_t from) const {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    // Four bytes a turn: one test of the end for four lookups.
    for (; from + 4 <= n; from += 4) {
      if (in[p[from]]) return from;
      if (in[p[from + 1]]) return from + 1;
      if (in[p[from + 2]]) return from + 2;
      if (in[p[from + 3]]) return from + 3;
    }
    while (from < n && !in[p[from]]) ++from;
    return from;
  }
};

}  // namespace spellcheck

#endif  // SPELLCHECK_TEXT_READING_SUPPORT_H_
