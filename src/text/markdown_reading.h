// Reads Markdown documents (CommonMark with GitHub tables, strikethrough and autolinks): the text
// of paragraphs, headings, lists, quotes, tables, link texts and image descriptions is prose.
// Skipped: fenced and indented code, code spans, link destinations and titles, autolinks and
// bare URLs, reference definitions, raw HTML tags and comments (the text between tags is read),
// a YAML front-matter block at the very start, $..$ / $$..$$ math, and the contents of the HTML
// elements pre, code, script, style, kbd, samp, var and tt. Emphasis markers * and ~
// are dropped without a gap (un*believ*able reads as one word), and so is _ unless it stands
// inside a word (snake_case); table pipes are gaps, backslash escapes read as the escaped
// character, entities as their character.
//
// Streaming: a byte-at-a-time machine. A code span, inline math and a reference definition's
// label are only known once they close, so their bytes are held (at most kMaxHeld); when one
// does not close before a blank line, the end or that limit, its bytes are read again as
// ordinary text (without starting another held construct). Everything else is skipped as it
// comes, with counters, so memory stays bounded whatever the input.
// Cost: one pass; held bytes are read at most twice.
#ifndef SPELLCHECK_TEXT_MARKDOWN_READING_H_
#define SPELLCHECK_TEXT_MARKDOWN_READING_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "reading.h"
#include "reading_support.h"

namespace spellcheck {

class MarkdownReading : public Reading {
 public:
  // The most bytes a code span, inline math or a reference label may hold before it is read
  // as text.
  static constexpr std::size_t kMaxHeld = 4096;

  MarkdownReading() { held_.reserve(kMaxHeld); }
  MarkdownReading(const MarkdownReading&) = delete;
  MarkdownReading& operator=(const MarkdownReading&) = delete;

  void read(std::string_view bytes, std::uint64_t at, ProseSink& prose) override;
  void finish(ProseSink& prose) override;

 private:
  enum State : std::uint8_t {
    kDocStart,      // Offset 0: "---" may open front matter.
    kFrontOpen,     // Counting the opening dashes.
    kFrontOpenEnd,  // After "---": blanks, then the line end.
    kFrontMatter,   // Inside: at a line start count_ counts '-' or '.'.
    kFrontSkip,     // Inside: the rest of a line.
    kLineStart,
    kMarker,   // A '-', '+' or '*' at a line start: a list item when a blank follows.
    kOrdered,  // Digits at a line start: "1." or "1)" and a blank make a list item.
    kFenceOpen,
    kFenceInfo,
    kFenceLineStart,
    kFenceClose,    // A run of the fence's byte at a line start inside the fence.
    kFenceRest,     // The rest of a fenced line.
    kIndentedCode,  // The rest of an indented code line.
    kInline,
    kBackslash,
    kUnderscores,     // A run of '_': text inside a word, emphasis elsewhere.
    kBackticks,       // Counting an opening backtick run.
    kCodeSpan,        // Held: looking for a closing run of run_ backticks.
    kCodeSpanCommit,  // As kCodeSpan, not held ("```a``` b" at a line start).
    kDollar,
    kMath,  // Held inline math.
    kDisplayMath,
    kCloseBracket,  // After ']': "(" opens a destination, "[" a reference.
    kDestination,
    kRefSkip,     // [text][ref]: the ref.
    kRefLabel,    // Held: "[label" at a line start.
    kRefColon,    // Held "[label]": a ':' makes it a definition.
    kRefDefRest,  // The rest of a definition line.
    kLt,
    kTag,
    kComment,
    kHtmlCode,  // Inside <pre>, <code>, <script>, <style>, ...: up to its end tag.
    kEntity,
    kUrlPrefix,  // Held: "http://", "https://" or "www." may follow.
    kUrl,
  };

  // Reads bytes [0, n) at document offset `at`; may hand held bytes back through itself.
  void run(std::string_view bytes, std::uint64_t at, ProseSink& sink);
  // The held construct did not close: its bytes are to be read again as text.
  void failHeld(std::size_t keep);
  void lineEnd(bool content);
  bool mayHold(std::uint64_t at) const { return at >= noHoldUntil_; }
  void startInline() { state_ = kInline; }
  // Notes `c` in lineBlank_; returns true when it is the line end of a blank line, which
  // ends whatever construct or skip is open.
  bool endsBlankLine(char c) {
    if (c == '\n') {
      if (lineBlank_) return true;
      lineBlank_ = true;
    } else if (!isBlank(static_cast<unsigned char>(c))) {
      lineBlank_ = false;
    }
    return false;
  }

  // Invariants:
  // - held_ holds the document bytes from heldAt_ of the held construct (kCodeSpan, kMath,
  //   kRefLabel, kRefColon); replay_ is empty between calls of run().
  // - noHoldUntil_: bytes before this offset are being read again and start no held construct.
  // - col_ is the indentation of the line so far in kLineStart; listCol_ the content column of
  //   the last list item (0 outside lists); paragraph_ says the last line was paragraph text.
  // - fenceChar_/fenceLen_ describe the open fence while inside one (kFence*).
  // - small_ holds a short lookahead (an entity, a URL prefix, a marker) from smallAt_.
  State state_ = kDocStart;
  std::string held_;
  std::uint64_t heldAt_ = 0;
  std::string replay_;
  std::uint64_t replayAt_ = 0;
  std::uint64_t noHoldUntil_ = 0;
  Held<16> small_;
  std::uint64_t smallAt_ = 0;
  std::uint64_t count_ = 0;
  std::uint64_t run_ = 0;
  std::uint64_t closeRun_ = 0;
  std::uint64_t depth_ = 0;
  unsigned col_ = 0;
  unsigned listCol_ = 0;
  bool paragraph_ = false;
  bool prevBlank_ = true;
  bool lineBlank_ = true;  // Inside a held construct or skip: the line so far is blank.
  bool escape_ = false;
  bool prevAlnum_ = false;  // The inline byte before was a letter or digit.
  bool prevSpace_ = true;   // Held math: the byte before was blank.
  char fenceChar_ = 0;
  std::uint64_t fenceLen_ = 0;
  char quote_ = 0;
  // The tag being skipped in kTag: its lowercased name (tagNameDone_ once it ended), whether it
  // is an end tag or ends in "/>"; rawName_ the element kHtmlCode skips to the end of.
  Held<8> tagName_;
  bool tagNameDone_ = false;
  bool tagEnd_ = false;
  bool tagSelfClosing_ = false;
  std::string_view rawName_;
};

}  // namespace spellcheck

#endif  // SPELLCHECK_TEXT_MARKDOWN_READING_H_
