// Reads a document of any kind word by word: its bytes go through the reading of its
// kind (plain text, Markdown, HTML, TeX, ...), the prose that reading finds is split into
// words, and each word comes with its line and column in the file as it is.
#ifndef SPELLCHECK_TEXT_PROSE_DOCUMENT_H_
#define SPELLCHECK_TEXT_PROSE_DOCUMENT_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "byte_source.h"
#include "prose.h"
#include "prose_words.h"
#include "word_reader.h"

namespace spellcheck {

class ProseDocument : public WordReader, private WordSink {
 public:
  static constexpr std::size_t DefaultFetchSize = ByteSource::DefaultFetchSize;

  // Whether words come with their line and column, or with 0 for both: a run that never
  // shows them saves the counting of lines.
  enum class Positions { Counted, NotCounted };

  // Reads from `handle`, an open input that the caller keeps and closes, through
  // `reading`. A UTF-8 byte-order mark at its very start is not read, and not counted
  // in columns; offsets are those of the file as it is. Words are split with `signs`, the
  // dictionaries' (see ProseWords), which must outlive this object when not null.
  ProseDocument(int handle, std::unique_ptr<Reading> reading,
                Positions positions = Positions::Counted, std::size_t fetchSize = DefaultFetchSize,
                const WordSigns* signs = nullptr);
  ProseDocument(const ProseDocument&) = delete;
  ProseDocument& operator=(const ProseDocument&) = delete;

  // The next word, or nothing at the end of the input or at a read error. Its views stay
  // valid until the next call. Words found before a read error are given; the one it
  // cut is not.
  bool next(DocumentWord& word) override;

  bool readFailed() const override { return source_.failed(); }
  const std::string& failure() const override { return source_.failure(); }

 private:
  // A word found and not yet given: its text lies in words_ from `start`.
  struct Found {
    std::size_t start;
    std::size_t wordLength;
    std::size_t lookupLength;
    bool sameLookup;  // The lookup form is the word itself, and is not kept twice.
    std::size_t line;
    std::size_t column;
    std::uint64_t at;
    std::uint64_t end;
  };

  void word(const ProseWord& word) override;
  // Keeps a word for next(), at `line` and `column`.
  void keep(const ProseWord& word, std::size_t line, std::size_t column);
  // Hands each word to `visitor` as the reading finds it, with no copy.
  void visitWords(Visitor& visitor) override;
  // Fetches the next bytes and hands them to the reading; false once the input has ended.
  bool readMore();
  // Notes the line ends of the bytes just fetched, forgetting those far enough behind.
  void noteLineEnds();
  static constexpr std::uint64_t LineEndWindow = 64 * 1024;

  ByteSource source_;
  std::unique_ptr<Reading> reading_;
  const bool countLines_;
  ProseWords splitter_;
  std::vector<char> buffer_;  // The bytes last fetched, at document offset bufferAt_.
  std::size_t fetched_ = 0;
  std::uint64_t bufferAt_ = 0;
  bool started_ = false;
  bool finished_ = false;
  // Invariants: lineEnds_ holds the offsets of the line feeds of the last bytes fetched
  // (at least two fetches and LineEndWindow bytes), in order; linesBefore_ line feeds come
  // before the first of them, and the line after the last of those starts at startBefore_.
  std::vector<std::uint64_t> lineEnds_;
  std::size_t lineCursor_ = 0;  // How many of lineEnds_ come before the last word found.
  std::size_t linesBefore_ = 0;
  std::uint64_t startBefore_ = 0;
  // Words found in the last fetch, in order, from found_[given_] on not yet given; their
  // bytes, word then lookup form, are in words_.
  std::vector<Found> found_;
  std::size_t given_ = 0;
  // While visitWords() runs: where the words go, and whether it wants more.
  Visitor* visitor_ = nullptr;
  bool visiting_ = false;
  std::string words_;
};

}  // namespace spellcheck

#endif  // SPELLCHECK_TEXT_PROSE_DOCUMENT_H_
