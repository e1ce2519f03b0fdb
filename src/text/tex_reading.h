// Reads LaTeX documents: the body's text and the arguments of prose commands (\section, \emph,
// \caption, \footnote, ...), with accent commands, ~, dashes and TeX quotes read as the
// characters they make. Skipped: the preamble (from a leading \documentclass to
// \begin{document}), what follows \end{document}, comments, math ($..$, $$..$$, \(..\), \[..\]
// and the math environments), verbatim-like environments, \verb, and the arguments of commands
// that name things (\label, \ref, \cite, \usepackage, \includegraphics, \url, \href's first, ...).
// The text of a definition (\newcommand's last argument, \def's group) is prose, in the
// preamble too: it is printed where the command is used.
// Unknown commands: the name is skipped (a gap), the arguments are read as prose.
//
// Streaming: a byte-at-a-time machine; state is counters and short held names. Command names
// longer than 32 bytes and environment names longer than 24 bytes are read as unknown ones.
// Inline math ($..$, \(..\)) also ends at a blank line, so a stray $ cannot swallow the file.
// Cost: one pass; comments, math and verbatim are scanned with byte tables.
#ifndef SPELLCHECK_TEXT_TEX_READING_H_
#define SPELLCHECK_TEXT_TEX_READING_H_

#include <cstdint>
#include <string_view>

#include "reading.h"
#include "reading_support.h"

namespace spellcheck {

class TexReading : public Reading {
 public:
  TexReading() = default;
  TexReading(const TexReading&) = delete;
  TexReading& operator=(const TexReading&) = delete;

  void read(std::string_view bytes, std::uint64_t at, ProseSink& prose) override;
  void finish(ProseSink& prose) override;

 private:
  enum State : std::uint8_t {
    kText,
    kAfterWord,     // Spaces after a control word are not prose.
    kAfterComment,  // Nor the leading blanks of the line after a comment.
    kComment,
    kControl,      // After '\': the command name.
    kAccent,       // An accent command's argument, held in accent_.
    kDash,         // dashes_ '-' held.
    kQuote,        // One ` or ' held in quote_.
    kDollar,       // One $ held: $$ or $.
    kInlineMath,   // $..$ and \(..\) (closer_ says which).
    kDisplayMath,  // $$..$$.
    kEndMatch,     // \[..\], math and verbatim environments: up to end_.
    kSkipArgs,     // Between the skipped arguments of a command.
    kSkipGroup,    // Inside a skipped {..}.
    kSkipOpt,      // Inside a skipped [..].
    kSkipToken,    // A skipped argument given as one token (\foo or a byte).
    kEnvName,      // \begin{..} or \end{..}.
    kVerbDelim,    // \verb: the delimiter.
    kVerb,
    kAfterDocument,
  };
  enum Part : std::uint8_t { kStart, kPreamble, kBody };

  bool proseOn() const { return part_ == kBody || bodyDepth_ > 0; }
  void control(std::string_view name, std::uint64_t at, std::uint64_t length, ChunkOut& out);
  void controlSymbol(char c, std::uint64_t at, ChunkOut& out);
  void skipArgs(int mandatory, bool trailingOpt, bool toGroup, bool rawGroup);
  void environment(ChunkOut& out);
  void startEndMatch(std::string_view name, bool math);
  // Hands over the accent command and `length` bytes of its argument as the accented letter
  // (nothing when `taken` is not positive) and goes back to text.
  void endAccent(int taken, char base, std::size_t length, ChunkOut& out);
  void flushHeld(ChunkOut& out);
  void toText() { state_ = kText; }

  // Invariants:
  // - part_ moves kStart -> (kPreamble ->) kBody; nothing is prose outside kBody.
  // - cmd_ holds the command name in kControl (cmdLong_ once it overflowed), cmdAt_ its '\'.
  // - accent_ holds the bytes after an accent command in kAccent; accentCmd_ names the accent,
  //   accentAt_/accentLen_ the command's bytes.
  // - end_ is the "\end{name}" (or "\]") that ends kEndMatch; matched_ counts its bytes seen.
  // - argsLeft_/trailingOpt_/toGroup_/rawGroup_ describe the rest of kSkipArgs; depth_ counts
  //   open braces (brackets in kSkipOpt) of the skipped argument.
  // - commentReturn_ is the state a comment goes back to; escape_ says a '\' was just seen
  //   inside math or a skipped argument.
  Part part_ = kStart;
  State state_ = kText;
  State commentReturn_ = kText;
  Held<32> cmd_;
  bool cmdLong_ = false;
  bool closedGroup_ = false;  // In kText, the last byte read was a closing brace.
  std::uint64_t cmdAt_ = 0;
  Held<16> accent_;
  char accentCmd_ = 0;
  std::uint64_t accentAt_ = 0;
  std::uint64_t accentLen_ = 0;
  int dashes_ = 0;
  std::uint64_t heldAt_ = 0;
  char quote_ = 0;
  char closer_ = 0;
  bool escape_ = false;
  bool lineBlank_ = false;
  Held<40> end_;
  std::size_t matched_ = 0;
  int argsLeft_ = 0;
  bool trailingOpt_ = false;
  bool toGroup_ = false;
  bool rawGroup_ = false;
  bool starAllowed_ = false;
  std::uint64_t depth_ = 0;
  Held<24> env_;
  bool envLong_ = false;
  bool envBegin_ = false;
  bool envOpen_ = false;
  char verbDelim_ = 0;
  bool wordToken_ = false;  // kSkipToken skips a word, not a \name.
  // Set while the arguments skipped are a definition's: its last {..} is prose.
  bool proseBody_ = false;
  // The braces open in the text of definitions (\newcommand's last argument, \def's
  // {..}), the first included: while there are any, the text is prose even in the
  // preamble.
  std::uint64_t bodyDepth_ = 0;
  bool parameterNext_ = false;  // A '#' in a definition's text was the last byte read.
  bool spaceParts_ = false;     // In kAfterWord after a logo: a space is a gap.
};

}  // namespace spellcheck

#endif  // SPELLCHECK_TEXT_TEX_READING_H_
