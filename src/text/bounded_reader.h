// Reads a file or the keyboard one line or one token at a time into the run's 80-byte
// line buffer, dropping every carriage return, so CR LF and LF files read the same.
#ifndef SPELLCHECK_BOUNDED_READER_H_
#define SPELLCHECK_BOUNDED_READER_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace spellcheck {

// Bytes in the line buffer: at most 79 read bytes and the terminating zero.
constexpr std::size_t LineCapacity = 80;
constexpr std::size_t MaxReadLength = LineCapacity - 1;
using LineBuffer = std::array<char, LineCapacity>;

// The length of the zero-terminated text at `line`, at most 79 bytes: a plain loop is
// quicker than a library call over so few.
inline std::size_t lineLength(const char* line) {
  std::size_t length = 0;
  while (line[length] != '\0') ++length;
  return length;
}

// `byte` in lower case: what std::tolower does in the "C" locale, the one the program
// runs in (it never sets another), without a library call for each word.
inline char lowerCase(char byte) { return byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte; }

enum class ReadResult {
  Read,      // Up to 79 bytes stored, ended by the delimiter (consumed) or the end of input.
  Nothing,   // Nothing stored: the input had ended, or an earlier read failed.
  Overflow,  // 79 bytes stored and the next byte is not the delimiter; the rest is unread.
  Error,     // The input failed before the delimiter; the bytes read before it are stored.
};

// Whether a UTF-8 byte-order mark (EF BB BF) at the very start of the input is dropped.
enum class ByteOrderMark { Keep, Skip };

class BoundedReader {
 public:
  // Bytes asked of the input at a time.
  static constexpr std::size_t DefaultFetchSize = 64 * 1024;

  // Reads from `handle`, an open input that the caller keeps and closes, asking it for
  // `fetchSize` bytes at a time, at least one (tests make it small, to cross many fetch
  // boundaries).
  explicit BoundedReader(int handle, std::size_t fetchSize = DefaultFetchSize,
                         ByteOrderMark mark = ByteOrderMark::Keep);
  // Opens a file for reading, or nothing when it is missing, unreadable or a directory.
  // A byte-order mark at its start is dropped. The file is closed when the reader is
  // destroyed.
  static std::optional<BoundedReader> open(const std::string& path);

  BoundedReader(BoundedReader&& other) noexcept;
  BoundedReader& operator=(BoundedReader&&) = delete;
  BoundedReader(const BoundedReader&) = delete;
  BoundedReader& operator=(const BoundedReader&) = delete;
  ~BoundedReader();

  // Reads the bytes up to `delimiter` into `line` (at most 79, then a zero byte); the
  // delimiter is consumed, never stored. After Nothing, Overflow or Error every later
  // read gives Nothing with an empty line, until skipPast() resumes after an overflow.
  ReadResult read(LineBuffer& line, char delimiter);

  // After an overflow: discards the rest of the over-long line or token, up to and
  // including the next `delimiter`, and lets reading go on after it.
  void skipPast(char delimiter);

  // The length of the text the last read stored in `line`, up to its first zero byte:
  // what lineLength(line.data()) gives, mostly without looking at the bytes again. (The
  // big document's run of bench/run.sh takes 1.10 times as long when every token is
  // measured again: medians of 21 and 41 paired runs, 1.095 and 1.114.)
  // REQUIRES: `line` is the buffer of the last read, unchanged since.
  std::size_t textLength(const LineBuffer& line) const {
    return sawZero_ ? lineLength(line.data()) : stored_;
  }

  // The size of the input when it is a regular file, 0 when not known: a hint.
  std::size_t sizeHint() const;

  // True once a read has met the end of the input or a read error.
  bool atEnd() const { return atEnd_; }
  // True once a read error has ended the input: what follows it was never read.
  bool readFailed() const { return readFailed_; }

 private:
  BoundedReader(int handle, bool owned, std::size_t fetchSize, ByteOrderMark mark);
  // Fetches more bytes, carriage returns dropped. Returns false at the end of the input
  // or on a read error.
  bool refill();
  // Fetches the first bytes of the input into the buffer, as many as it takes to tell
  // whether they start with a byte-order mark, and drops the mark. Returns the count
  // left, or -1 on a read error.
  long fetchPastMark();

  int handle_;
  bool owned_;                // Whether the destructor closes `handle_`.
  std::size_t fetchSize_;     // Bytes asked of the input at a time.
  std::vector<char> buffer_;  // Bytes fetched and not yet read are [next_, end_).
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  bool markPending_;  // A byte-order mark is still to be looked for at the start.
  bool atEnd_ = false;
  bool readFailed_ = false;
  bool failed_ = false;     // Set by Nothing, Overflow and Error; reads then store nothing.
  std::size_t stored_ = 0;  // Bytes the last read stored.
  bool sawZero_ = false;    // The last read may have stored a zero byte.
};

}  // namespace spellcheck

#endif  // SPELLCHECK_BOUNDED_READER_H_
