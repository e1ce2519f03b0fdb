// The words of prose: splits what the readings hand over into the words to look up.
//
// How prose reads as words:
//  1. Characters. Prose is read as UTF-8, a stand-in as the characters of its text. A byte
//     that is not part of valid UTF-8 (overlong, surrogate, past U+10FFFF, cut short) is a
//     character of its own that belongs to no word, like a symbol; so is NUL. A text()
//     call may end inside a character: the next text() completes it, while a stand-in, a
//     gap or the end of the document leaves it cut short.
//  2. Tokens. A token is a run of characters between whitespace (unicode::isWhitespace:
//     ASCII tab, line feed, vertical tab, form feed, carriage return and space, U+0085,
//     U+00A0, U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000). A gap()
//     and the end of the document end a token as whitespace does; a stand-in does not
//     (`caf&eacute;s` is one token, and a stand-in that reads as nothing joins its sides).
//  3. Tokens that give no word at all. The token is first trimmed: opening marks
//     ( [ { < " ' ` ‘ “ „ « ‹ ¡ ¿ come off its start, closing marks
//     ) ] } > " ' ` ’ ” » › . , ; : ! ? … off its end. The trimmed token gives no word when
//     - it holds "://" anywhere, or starts with "www." (any case): a URL;
//     - it holds an '@' with something before it and, after it, a '.' followed by
//       something: an e-mail address (`a@b.c`, `mailto:a@b.c`);
//     - it starts with "/", "./", "../", "~/", ".\", "..\", "\\", or a letter A-Z or a-z
//       then ":\" or ":/", or it holds two or more '/': a path (`/usr/lib`, `~/a`,
//       `a/b/c`, `C:\x`; `and/or`, with one '/', is not a path).
//     A token longer than TokenLimit bytes (as it reads, stand-ins applied), or made of
//     more than SegmentLimit parts (each stand-in is a part, and so is each stretch of
//     text between stand-ins or whose offsets do not follow on from the bytes before),
//     gives no word at all: such a run without whitespace is data, not prose. This is
//     the one place where what is held, not the whole token, decides.
//  4. Pieces. Word characters are letters (L*), combining marks (M*), digits (Nd) and '_';
//     joiners are the apostrophes ' (U+0027), ’ (U+2019), ʼ (U+02BC) and the hyphens
//     - (U+002D), ‐ (U+2010), ‑ (U+2011). A piece is a run of word characters in which a
//     single joiner may stand between two word characters. Every other character (all
//     punctuation but the joiners, symbols, numbers other than Nd, controls, format
//     characters, invalid bytes) ends a piece, and so do two joiners in a row; a joiner
//     at a piece's start or end is not part of it (`'twas'` reads as `twas`).
//     `and/or`, `time=WORD`, `LS(1` and `foo--bar` are two pieces each.
//  5. Words. A piece that holds both a letter and a digit (`mp3`, `x86`, `0x12d0`,
//     `UTF-8`, `COVID-19`), or a '_' (`snake_case`), gives no word, nor does one with
//     fewer than two letters (`a`, `e.g.`, `i.e.`, `42`; marks are not letters). Every
//     other piece is a word. Its lookup form has ’ and ʼ as ' and ‐ and ‑ as -; a word
//     whose lookup form is longer than MaxLookupBytes bytes is not handed over, as no
//     word list line could hold it.
//  6. A dictionary's signs (WordSigns: what a hunspell dictionary's WORDCHARS and rules
//     make part of its words), when the reading is given some. A sign that is a symbol or
//     punctuation, or the ASCII hyphen, joins the word characters on its sides, any number
//     in a row (`OpenOffice.org`, `z.B`, `foo--bar`), and is part of the piece at its
//     start and end (`-foo`, `Arbeits-`, `Preis%`), except for dots: those before a piece
//     are not part of it (`...und`), and those at its very end are in the lookup form and
//     not in the word (`Haus.` reads as `Haus`, looked up as `Haus.`). A sign after a
//     joiner ends the piece. When the signs hold digits, a piece with letters and digits is
//     a word (`1st`, `mp3`), and when they hold '_', a piece with a '_'. The apostrophes
//     stay joiners.
//  7. Offsets. A word reports the document offset of its first byte and one past its last.
//     A character read from a stand-in covers the stand-in's whole [at, at + length).
//
// Memory is bounded whatever the input: at most TokenLimit bytes of the current token and
// SegmentLimit parts are held, all reserved at construction. How text() calls cut the prose
// never changes the words. Cost: O(1) per byte, with a table-driven path for ASCII.
#ifndef SPELLCHECK_TEXT_PROSE_WORDS_H_
#define SPELLCHECK_TEXT_PROSE_WORDS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "prose.h"
#include "word_signs.h"

namespace spellcheck {

// One word of prose. The views are valid only during the WordSink::word() call.
struct ProseWord {
  // As it reads (stand-ins applied), reported as is.
  std::string_view word;
  // The form to look up: ’ (U+2019) and U+02BC as ', U+2010 and U+2011 as -, then the
  // trailing dots of a dictionary's signs (rule 6).
  std::string_view lookup;
  // The document offset of the word's first byte.
  std::uint64_t at;
  // The document offset one past its last byte (for replacing it in the file).
  std::uint64_t end;
};

// Where ProseWords hands the words, in document order.
class WordSink {
 public:
  virtual ~WordSink() = default;
  virtual void word(const ProseWord& word) = 0;
};

// Splits prose into words by the rules above and hands each to a WordSink. A token's
// words are handed over when the token ends (whitespace, gap() or finish()).
class ProseWords : public ProseSink {
 public:
  // The longest lookup form handed over: a word list line holds at most this many bytes.
  static constexpr std::size_t MaxLookupBytes = 79;
  // The longest token held, in bytes as it reads; a longer one gives no word.
  static constexpr std::size_t TokenLimit = 4096;
  // The most parts (stand-ins and stretches of text) a token may have; one with more
  // gives no word.
  static constexpr std::size_t SegmentLimit = 128;

  // `words`, and `signs` when not null, must outlive this object. Without signs (or with
  // none held) the words are split by rules 1-5 alone.
  explicit ProseWords(WordSink& words, const WordSigns* signs = nullptr);
  ProseWords(const ProseWords&) = delete;
  ProseWords& operator=(const ProseWords&) = delete;

  void text(std::string_view bytes, std::uint64_t at) override;
  void standIn(std::string_view text, std::uint64_t at, std::uint64_t length) override;
  void gap() override;
  // Ends the last word and hands it over. The object is then ready for a new document.
  void finish();

 private:
  // Where the bytes of the token from `pos` on stand in the document.
  struct Segment {
    std::uint32_t pos;     // the first byte of held_ it covers
    bool standIn;          // true: every byte covers [at, at + length)
    std::uint64_t at;      // text: the document offset of held_[pos]
    std::uint64_t length;  // text: how many bytes follow on from `at`; stand-in: its length
  };

  // A run of word characters being read in splitToken().
  struct Piece {
    bool open = false;
    std::size_t start = 0;    // its first byte in held_
    std::size_t end = 0;      // one past its last word character
    std::size_t trail = 0;    // one past the signs that follow it; `end` when none
    std::size_t letters = 0;  // how many letters (L*) it holds
    bool digit = false;       // it holds a digit
    bool underscore = false;  // it holds a '_'
    bool wideJoiner = false;  // a joiner inside it is not ASCII: its lookup form differs
  };

  void takeText(const unsigned char* bytes, std::size_t count, std::uint64_t at);
  std::size_t completePending(const unsigned char* bytes, std::size_t count, std::uint64_t at);
  void flushPending();
  void takeCharacter(const unsigned char* bytes, std::size_t length, char32_t code, bool valid,
                     const std::uint64_t* at);
  void appendStandIn(const unsigned char* bytes, std::size_t count, unsigned char cls);
  bool makeRoom(std::size_t count);
  bool addTextSegment(std::uint64_t at, std::size_t count);
  void dropToken();
  void endToken();
  // Hands over the words of a token: the held one, or one that came whole in one call.
  struct HeldToken;
  template <typename Token>
  void splitToken(const Token& token);
  template <typename Token>
  void handPiece(const Token& token, const Piece& piece);

  WordSink& words_;
  const WordSigns* signs_;  // null when there are none
  // The class of each byte as it comes, signs included.
  const std::array<unsigned char, 256> byteClasses_;
  const bool digitWords_;       // a piece with letters and digits is a word
  const bool underscoreWords_;  // so is one with a '_'

  // Invariants:
  // - held_ holds the current token's bytes as they read; classes_[i] is the class of the
  //   character starting at held_[i] (Continuation for its later bytes); both have the same
  //   size, at most TokenLimit, and never reallocate after construction.
  // - segments_ covers held_ in order (segments_[0].pos == 0 when held_ is not empty), at
  //   most SegmentLimit entries.
  // - overflow_: the current token outgrew the limits; held_ and segments_ are empty and
  //   stay so until the token ends, which then gives no word.
  // - pending_ holds the first 1-3 bytes of a character cut off at the end of a text()
  //   call, pendingAt_ their document offsets; they are a prefix some valid UTF-8
  //   character starts with.
  // - openStandIn_: the last segment belongs to the stand-in being taken.
  // - heldWide_: held_ holds a byte from 0x80 up (a character of more than one byte or an
  //   invalid byte), so its bytes are not one character each.
  std::string held_;
  std::string classes_;
  std::vector<Segment> segments_;
  bool overflow_ = false;
  bool openStandIn_ = false;
  bool heldWide_ = false;
  unsigned char pending_[3] = {};
  std::uint64_t pendingAt_[3] = {};
  std::size_t pendingCount_ = 0;
  std::uint64_t standInAt_ = 0;
  std::uint64_t standInLength_ = 0;
  std::string lookup_;  // the lookup form, when it differs from the word; reserved, never grows
};

}  // namespace spellcheck

#endif  // SPELLCHECK_TEXT_PROSE_WORDS_H_
