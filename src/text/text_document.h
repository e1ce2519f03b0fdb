// Reads a document of ordinary text word by word (see text_words.h), with the line and
// column where each word starts, in memory bounded whatever the input: a token longer
// than the reader holds is shrunk as it streams past to the few bytes its word can
// depend on, so a gigabyte with no whitespace costs no more than a short line.
#ifndef SPELLCHECK_TEXT_TEXT_DOCUMENT_H_
#define SPELLCHECK_TEXT_TEXT_DOCUMENT_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "byte_source.h"
#include "word_reader.h"

namespace spellcheck {

class TextDocument : public WordReader {
 public:
  static constexpr std::size_t DefaultFetchSize = ByteSource::DefaultFetchSize;
  // The longest token held whole; a longer one is shrunk. Tests make it small.
  static constexpr std::size_t DefaultTokenCapacity = 1024;
  // The smallest token capacity that lets a boiled-down token grow again.
  static constexpr std::size_t MinTokenCapacity = 96;

  // Reads from `handle`, an open input that the caller keeps and closes. A UTF-8
  // byte-order mark at its very start is dropped.
  explicit TextDocument(int handle, std::size_t fetchSize = DefaultFetchSize,
                        std::size_t tokenCapacity = DefaultTokenCapacity);
  TextDocument(const TextDocument&) = delete;
  TextDocument& operator=(const TextDocument&) = delete;

  // The next word, or nothing at the end of the input or at a read error. The word's
  // bytes stay valid until the next call. A token cut by a read error gives no word.
  bool next(DocumentWord& word) override;

  // True once a read error has ended the input: what follows it was never read.
  bool readFailed() const override { return source_.failed(); }
  // Why, in the system's words ("Input/output error"); empty while nothing failed.
  const std::string& failure() const override { return source_.failure(); }

 private:
  // Fetches more bytes after end_, first moving what is held from next_ on to the front.
  // Returns false at the end of the input or on a read error.
  bool fetch();
  // Shrinks the token held at [next_, end_) down to the bytes its word can depend on,
  // or sets tooLong_ when it can have no word.
  void shrinkLongToken();

  ByteSource source_;
  std::size_t tokenCapacity_;
  // Bytes fetched and not yet read are [next_, end_); offset_ is the document offset of
  // buffer_[0], the byte-order mark not counted.
  std::vector<char> buffer_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  std::size_t offset_ = 0;
  std::size_t line_ = 1;       // The line of the byte at next_.
  std::size_t lineStart_ = 0;  // The document offset where that line starts.
  // The token being read: where it starts in the document, the bytes shrinking took
  // off its front, whether its word has started within what is held, and whether it
  // has been found to have no word.
  std::size_t tokenOffset_ = 0;
  std::size_t droppedFront_ = 0;
  bool wordStarted_ = false;
  bool tooLong_ = false;
};

}  // namespace spellcheck

#endif  // SPELLCHECK_TEXT_TEXT_DOCUMENT_H_
