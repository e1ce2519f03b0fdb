/*
 * Cuts an input into pieces of lines over one buffer. next() loops: it first finishes skipping a
 * cut token, then looks for a line feed among the held bytes, then handles the end of the input or
 * a full buffer, and calls fill() only when none of these gives a piece. handOver() fills in the
 * piece and moves begin_ past it; the text is a view into buffer_, whose bytes a later fill() may
 * move.
 */
#include "line_pieces.h"

#include <cstring>

#include "text_words.h"

namespace spellcheck {

// With a capacity of 1, a lone held '\r' would be handed over as an empty piece again and again.
LinePieceReader::LinePieceReader(int handle, std::size_t capacity, Platform& system)
    : source_(handle, capacity < 2 ? 2 : capacity, ByteOrderMark::Keep, CarriageReturns::Keep,
              system),
      buffer_(source_.fetchSize()) {}

PieceResult LinePieceReader::next(LinePiece& piece) {
  for (;;) {
    if (skipping_) {
      std::size_t at = begin_;
      while (at < end_ && !isTextSpace(buffer_[at])) ++at;
      lineOffset_ += at - begin_;
      begin_ = at;
      // At the input's end the skip stops too; lineStarted_ is still set, so an empty last piece
      // closes the line.
      if (at < end_ || ended_) {
        skipping_ = false;
      } else {
        const long got = fill();
        if (got <= 0) ended_ = true;
        if (got < 0) failed_ = true;
        continue;
      }
    }
    const void* feed = std::memchr(buffer_.data() + begin_, '\n', end_ - begin_);
    if (feed != nullptr) {
      const std::size_t at = static_cast<const char*>(feed) - buffer_.data();
      const std::size_t stop = at > begin_ && buffer_[at - 1] == '\r' ? at - 1 : at;
      handOver(piece, stop, true, false);
      // Overrides the begin_ set by handOver(), which stopped before the '\r' or '\n'.
      begin_ = at + 1;
      return PieceResult::Piece;
    }
    if (ended_) {
      if (failed_) return PieceResult::Error;
      // Input ending in a line feed gives no extra empty line.
      if (begin_ == end_ && !lineStarted_) return PieceResult::End;
      handOver(piece, end_, true, false);
      return PieceResult::Piece;
    }
    if (end_ - begin_ == buffer_.size()) {
      // A full piece and no line end: cut it after its last whitespace, or, when it is one
      // token, hand it over and skip the rest of the token. A carriage return at its end
      // stays for the next piece, since a line feed may follow it.
      if (buffer_[end_ - 1] == '\r') {
        handOver(piece, end_ - 1, false, false);
        return PieceResult::Piece;
      }
      std::size_t cut = end_;
      while (cut > begin_ && !isTextSpace(buffer_[cut - 1])) --cut;
      if (cut > begin_) {
        handOver(piece, cut, false, false);
      } else {
        handOver(piece, end_, false, true);
        skipping_ = true;
      }
      return PieceResult::Piece;
    }
    const long got = fill();
    if (got <= 0) ended_ = true;
    if (got < 0) failed_ = true;
  }
}

long LinePieceReader::fill() {
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  const std::size_t got = source_.fetch(buffer_.data() + end_, buffer_.size() - end_);
  end_ += got;
  return got > 0 ? 1 : source_.failed() ? -1 : 0;
}

void LinePieceReader::handOver(LinePiece& piece, std::size_t end, bool last, bool tokenCut) {
  piece.text = std::string_view(buffer_.data() + begin_, end - begin_);
  piece.offset = lineOffset_;
  piece.first = !lineStarted_;
  piece.last = last;
  piece.tokenCut = tokenCut;
  if (last) {
    lineOffset_ = 0;
    lineStarted_ = false;
  } else {
    lineOffset_ += end - begin_;
    lineStarted_ = true;
  }
  begin_ = end;
}

}  // namespace spellcheck
