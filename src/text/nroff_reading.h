// Reads manual pages in nroff/troff with the man macros: text lines and the arguments of the
// text macros are prose. Prose arguments: .SH .SS .B .I .SM .SB (spaces kept) and .BR .BI .IB
// .IR .RB .RI (arguments joined, as man prints them). Every other request or macro line is
// skipped (.TH, .TP's indent, .IP with its tag, .UR's URL, ...; the line after .TP is text),
// and so are .de/.am/.ig definitions up to ".." and .EX/.EE examples (.nf/.fi blocks are text:
// they hold tables as often as code).
// Escapes: font and size changes, \& \% \| \^ \c read as nothing; \- \e \(em \(en \[em]
// \(aq \(cq \(oq \(dq \(lq \(rq, accented glyphs and \[uXXXX] as the characters they print;
// \" and \# comments are skipped; strings, registers, motions and other escapes are gaps.
//
// Streaming: a byte-at-a-time machine; state is a few flags and a held name of at most 24
// bytes (a longer glyph or string name is skipped as a gap). Cost: one pass over the bytes.
#ifndef SPELLCHECK_TEXT_NROFF_READING_H_
#define SPELLCHECK_TEXT_NROFF_READING_H_

#include <cstdint>
#include <string_view>

#include "reading.h"
#include "reading_support.h"

namespace spellcheck {

class NroffReading : public Reading {
 public:
  NroffReading() = default;
  NroffReading(const NroffReading&) = delete;
  NroffReading& operator=(const NroffReading&) = delete;

  void read(std::string_view bytes, std::uint64_t at, ProseSink& prose) override;
  void finish(ProseSink& prose) override;

 private:
  enum State : std::uint8_t {
    kLineStart,
    kName,  // A request or macro name after '.' or '\''.
    kArgs,  // Prose arguments of a text macro.
    kSkipLine,
    kText,
    kEscape,      // After '\'.
    kEscName,     // The name of an escape: one or two bytes, or up to ']'.
    kEscDelim,    // A delimited escape argument (\h'..', \w'..').
    kComment,     // \" or \# to the line end.
    kBlockStart,  // Inside a skipped block, at a line start.
    kBlockName,
    kBlockRest,
  };
  void dispatch(ChunkOut& out);
  // Acts on the escape that ends before document offset `end`.
  void escapeName(ChunkOut& out, std::uint64_t end);
  void toLineEnd(ChunkOut& out);

  // Invariants:
  // - back_ is the prose state (kText or kArgs) an escape or comment returns to.
  // - name_ holds a request name in kName and kBlockName (nameLong_ once it overflowed);
  //   esc_ an escape's name in kEscName, escKind_ the escape letter and escForm_ how its name
  //   ends (1 or 2 bytes, or ']'); escAt_ the offset of the '\'.
  // - blockEnd_ names the request that ends the skipped block.
  State state_ = kLineStart;
  State back_ = kText;
  Held<8> name_;
  bool nameLong_ = false;
  Held<24> esc_;
  bool escLong_ = false;
  char escKind_ = 0;
  char escForm_ = 0;
  char delim_ = 0;
  std::uint64_t escAt_ = 0;
  std::uint64_t endAt_ = 0;  // The end of the bytes read so far.
  bool alternating_ = false;
  bool quoted_ = false;
  bool joinNext_ = false;
  bool skipEscape_ = false;
  bool eatNewline_ = false;
  std::string_view blockEnd_;
};

}  // namespace spellcheck

#endif  // SPELLCHECK_TEXT_NROFF_READING_H_
