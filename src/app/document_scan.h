// Checks a document against the word list: splits it into tokens at spaces, normalises
// each token, and finds those the word list lacks.
#ifndef SPELLCHECK_DOCUMENT_SCAN_H_
#define SPELLCHECK_DOCUMENT_SCAN_H_

#include <optional>
#include <string_view>

#include "bounded_reader.h"
#include "word_tree.h"

namespace spellcheck {

// Normalises the zero-terminated token in `token`, in place: lowers its first byte, then
// drops one trailing '.', ',', '?' or '!', or else a trailing "'s". Returns the result,
// which lives in `token`'s bytes.
std::string_view normalizeToken(char* token);
// The same, for a token whose length, up to its first zero byte, is known.
std::string_view normalizeToken(char* token, std::size_t length);

// Reads a document token by token and finds the tokens the word list lacks; the driver
// reports them.
class DocumentScan {
 public:
  // Scans `document` through `lineBuffer` against `dictionary`; all three are the caller's
  // and outlive the scan.
  DocumentScan(BoundedReader& document, const WordTree& dictionary, LineBuffer& lineBuffer)
      : document_(document), dictionary_(dictionary), lineBuffer_(lineBuffer) {}

  // The next normalised token that `dictionary` lacks, in document order, or nothing once
  // the document has ended. The token lives in `lineBuffer` until the next call. Of a
  // token longer than 79 bytes, the first 79 are checked and the rest is skipped.
  std::optional<std::string_view> nextUnknown();

  // True when a read error ended the document early: the tokens read whole before it
  // were checked, and the one it cut was dropped.
  bool readFailed() const { return document_.readFailed(); }

 private:
  BoundedReader& document_;
  const WordTree& dictionary_;
  LineBuffer& lineBuffer_;
  bool skipPending_ = false;  // The last token overflowed: the rest of it is still to skip.
};

}  // namespace spellcheck

#endif  // SPELLCHECK_DOCUMENT_SCAN_H_
