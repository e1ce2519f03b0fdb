// The reading of plain text: every byte of the document is prose.
// A UTF-8 byte-order mark at offset 0 is not prose: it is handed over as a gap.
#ifndef SPELLCHECK_TEXT_TEXT_READING_H_
#define SPELLCHECK_TEXT_TEXT_READING_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "prose.h"

namespace spellcheck {

// Hands the bytes of a plain-text document to prose.text() as they come. Holds at most
// the first two bytes of the document, until it knows whether they start a byte-order
// mark. Cost: O(1) per call beyond handing the bytes on.
class TextReading : public Reading {
 public:
  TextReading() = default;
  TextReading(const TextReading&) = delete;
  TextReading& operator=(const TextReading&) = delete;

  void read(std::string_view bytes, std::uint64_t at, ProseSink& prose) override;
  void finish(ProseSink& prose) override;

 private:
  // Invariants: while started_ is false, held_ is the document's first heldCount_ bytes
  // (fewer than 3), all of them the start of a byte-order mark. Once started_, nothing is held.
  bool started_ = false;
  char held_[2] = {};
  std::size_t heldCount_ = 0;
};

}  // namespace spellcheck

#endif  // SPELLCHECK_TEXT_TEXT_READING_H_
