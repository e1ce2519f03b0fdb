// The meeting point of the document readings and the word splitter: a reading finds the
// prose of one kind of document (plain text, Markdown, HTML, TeX, ...) and hands it, in
// document order, to a ProseSink, which turns it into words.
#ifndef SPELLCHECK_TEXT_PROSE_H_
#define SPELLCHECK_TEXT_PROSE_H_

#include <cstdint>
#include <string_view>

namespace spellcheck {

// Where a reading hands the prose of a document, in document order.
class ProseSink {
 public:
  virtual ~ProseSink() = default;
  // `bytes` are prose as they stand in the document, at document offset `at`.
  virtual void text(std::string_view bytes, std::uint64_t at) = 0;
  // `text` is what the document's `length` bytes at offset `at` read as (an entity, an
  // escape, an accent command); may be empty.
  virtual void standIn(std::string_view text, std::uint64_t at, std::uint64_t length) = 0;
  // Markup that is not prose: no word runs across it.
  virtual void gap() = 0;
};

// Reads one kind of document: hands its prose to a sink as its bytes come.
class Reading {
 public:
  virtual ~Reading() = default;
  // The next bytes of the document; `at` is the document offset of bytes[0] (the end of
  // the bytes before).
  virtual void read(std::string_view bytes, std::uint64_t at, ProseSink& prose) = 0;
  // The document has ended: whatever is held is handed over.
  virtual void finish(ProseSink& prose) = 0;
};

}  // namespace spellcheck

#endif  // SPELLCHECK_TEXT_PROSE_H_
