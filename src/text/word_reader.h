// The words of a document, one at a time with where each starts: the interface every
// reading of a document gives the run, whatever the kind of file.
#ifndef SPELLCHECK_TEXT_WORD_READER_H_
#define SPELLCHECK_TEXT_WORD_READER_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace spellcheck {

// A word of the document and where it starts: the line from 1 (a line feed ends a line,
// so CR LF and LF documents count the same), and the column from 1, in bytes from the
// start of the line (a tab is one byte; a byte-order mark at the start is not counted).
// A reading that does not count lines gives 0 for both.
struct DocumentWord {
  std::string_view word;  // As it stands in the document's text: reported so.
  std::size_t line;
  std::size_t column;
  std::string_view lookup;  // The form looked up; `word` itself unless a reading says so.
  // Where its bytes lie in the file, [at, end), as far as the reading knows them.
  std::uint64_t at = 0;
  std::uint64_t end = 0;
};

class WordReader {
 public:
  virtual ~WordReader() = default;

  // Puts the next word in `word` and returns true, or returns false at the end of the
  // input or at a read error. The word's bytes stay valid until the next call. A word
  // cut by a read error is not given.
  virtual bool next(DocumentWord& word) = 0;

  // Hands each word to `visit` in turn, as next() would give them, until the input ends
  // or `visit` returns false. A reading may override it to skip a copy of each word.
  template <typename Visit>
  void forEachWord(Visit&& visit);

  // True once a read error has ended the input: what follows it was never read.
  virtual bool readFailed() const = 0;
  // Why, in the system's words ("Input/output error"); empty while nothing failed.
  virtual const std::string& failure() const = 0;

 protected:
  // Where forEachWord() hands words when a reading hands them over itself.
  class Visitor {
   public:
    virtual ~Visitor() = default;
    virtual bool visit(const DocumentWord& word) = 0;  // False: no more words.
  };
  // Hands every word to `visitor`; the default goes through next().
  virtual void visitWords(Visitor& visitor) {
    DocumentWord word;
    while (next(word) && visitor.visit(word)) {
    }
  }
};

template <typename Visit>
void WordReader::forEachWord(Visit&& visit) {
  struct Adapter : Visitor {
    explicit Adapter(Visit& f) : f_(f) {}
    bool visit(const DocumentWord& word) override { return f_(word); }
    Visit& f_;
  } adapter(visit);
  visitWords(adapter);
}

}  // namespace spellcheck

#endif  // SPELLCHECK_TEXT_WORD_READER_H_
