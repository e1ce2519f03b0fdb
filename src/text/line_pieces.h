// Reads an input line by line, for a program that answers each line before the next one
// is sent (an editor driving pipe mode): a line of any length is handed over in pieces of
// bounded size, cut only after whitespace, so every word of a line stays in one piece.
#ifndef SPELLCHECK_TEXT_LINE_PIECES_H_
#define SPELLCHECK_TEXT_LINE_PIECES_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "byte_source.h"

namespace spellcheck {

// Part of one input line.
struct LinePiece {
  // The bytes, without the line feed that ends the line, and without a carriage return
  // just before it. Cut after an ASCII whitespace byte or before a carriage return, so
  // that no token is split, unless `tokenCut`.
  std::string_view text;
  // Bytes of the line before `text`, as they were read: a skipped part counted.
  std::size_t offset = 0;
  bool first = false;  // The piece starts the line.
  bool last = false;   // The piece ends the line.
  // The piece ends inside a token longer than the piece capacity: the rest of that token
  // is skipped, and the next piece starts after it.
  bool tokenCut = false;
};

enum class PieceResult {
  Piece,  // `piece` holds the next piece.
  End,    // The input has ended; the bytes after the last line feed were the last line.
  Error,  // Reading failed; the part of the line read before it is dropped.
};

class LinePieceReader {
 public:
  static constexpr std::size_t DefaultCapacity = 64 * 1024;

  // Reads from the input handle `handle`, which the caller keeps open, holding at most
  // `capacity` bytes (at least 2) of a line at a time.
  explicit LinePieceReader(int handle, std::size_t capacity = DefaultCapacity,
                           Platform& system = systemPlatform());

  // The next piece. Waits for input only when no whole line or full piece is held, so a
  // line is handed over as soon as its line feed arrives. `piece.text` stays valid until
  // the next call.
  PieceResult next(LinePiece& piece);

  // After Error: why reading failed, in the system's words ("Input/output error").
  const std::string& failure() const { return source_.failure(); }

 private:
  // Reads more bytes after the ones held, moving those to the front first. Returns the
  // count read, 0 at the end of the input, -1 on a read error.
  long fill();
  // Hands over [begin_, end) as the next piece of the current line.
  void handOver(LinePiece& piece, std::size_t end, bool last, bool tokenCut);

  ByteSource source_;
  // Bytes read and not yet handed over are [begin_, end_); buffer_.size() is the capacity.
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t lineOffset_ = 0;  // Bytes of the current line already handed over or skipped.
  bool lineStarted_ = false;    // A piece of the current line has been handed over.
  bool skipping_ = false;       // The rest of a cut token is being skipped.
  bool ended_ = false;          // The input has ended or failed.
  bool failed_ = false;         // It failed.
};

}  // namespace spellcheck

#endif  // SPELLCHECK_TEXT_LINE_PIECES_H_
