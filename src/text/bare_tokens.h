// The bare run's reading of its document: tokens split at spaces only, each read
// through the run's line buffer and normalised before it is looked up.
#ifndef SPELLCHECK_TEXT_BARE_TOKENS_H_
#define SPELLCHECK_TEXT_BARE_TOKENS_H_

#include <optional>
#include <string>
#include <string_view>

#include "bounded_reader.h"
#include "word_reader.h"

namespace spellcheck {

// Normalises the zero-terminated token in `token`, in place: lowers its first byte, then
// drops one trailing '.', ',', '?' or '!', or else a trailing "'s". Returns the result,
// which lives in `token`'s bytes.
std::string_view normalizeToken(char* token);
// The same, for a token whose length, up to its first zero byte, is known.
std::string_view normalizeToken(char* token, std::size_t length);

class BareTokens : public WordReader {
 public:
  // Reads `document` through `lineBuffer`; both are the caller's and outlive the reader.
  BareTokens(BoundedReader& document, LineBuffer& lineBuffer)
      : document_(document), lineBuffer_(lineBuffer) {}

  // The next normalised token, in document order, with line and column 0, or nothing
  // once the document has ended. The space is the only separator, so a line end stays
  // inside the token it joins, and a document that ends in a space, or is empty, ends
  // with one empty token. Of a token longer than 79 bytes, the first 79 are given and
  // the rest is skipped. The token lives in `lineBuffer` until the next call.
  bool next(DocumentWord& word) override;

  // True when a read error ended the document early: the tokens read whole before it
  // were given, and the one it cut was dropped.
  bool readFailed() const override { return document_.readFailed(); }
  const std::string& failure() const override { return document_.failure(); }

 private:
  BoundedReader& document_;
  LineBuffer& lineBuffer_;
  bool skipPending_ = false;  // The last token overflowed: the rest of it is still to skip.
};

}  // namespace spellcheck

#endif  // SPELLCHECK_TEXT_BARE_TOKENS_H_
