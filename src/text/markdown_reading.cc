// The Markdown reading: line starts decide the blocks, a byte machine reads the inline text.
#include "markdown_reading.h"

namespace spellcheck {

namespace {

// Each byte here needs its case in the switch of kInline: a stop without one would be stepped over
// there and lost from the prose.
const ByteSet kInlineStops("\n\\`*~_[]<&$|hwHW");
// Written in lower case, since startsLower() lowers only the held side.
const std::string_view kUrlPrefixes[] = {"http://", "https://", "www.", "ftp://", "mailto:"};

// The four ranges are the printable ASCII bytes other than the space, letters and digits: the ones
// a backslash can escape.
bool isAsciiPunct(unsigned char c) {
  return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') ||
         (c >= '{' && c <= '~');
}

// Bytes from 0x80 up are parts of UTF-8 characters and count as word bytes, so an underscore
// between accented letters stays text.
bool isWordByte(unsigned char c) { return isAsciiAlnum(c) || c >= 0x80; }

// The name of an HTML element whose contents are code, as a static view; empty for others.
std::string_view codeElement(std::string_view name) {
  // The result views these literals and not the argument, so rawName_ stays good after tagName_ is
  // cleared.
  static const std::string_view kNames[] = {"pre", "code", "script", "style",
                                            "kbd", "samp", "var",    "tt"};
  for (std::string_view k : kNames)
    if (k == name) return k;
  return std::string_view();
}

// Whether `held`, lowercased, is a prefix of `lower`.
bool startsLower(std::string_view lower, std::string_view held) {
  if (held.size() > lower.size()) return false;
  for (std::size_t k = 0; k < held.size(); ++k)
    if (asciiLower(held[k]) != lower[k]) return false;
  return true;
}

}  // namespace

// The work is in run(), since it calls itself on replayed bytes with their own offset.
void MarkdownReading::read(std::string_view bytes, std::uint64_t at, ProseSink& sink) {
  run(bytes, at, sink);
}

// Gives up a construct that did not close: its held bytes move to replay_, and run() reads them as
// inline text before it goes on. With heldAt_ 10 and 5 bytes held, noHoldUntil_ becomes 15, the
// offset just past them. Callers leave the current byte unread, so it follows the replay in order.
void MarkdownReading::failHeld(std::size_t) {
  replay_.swap(held_);
  held_.clear();
  replayAt_ = heldAt_;
  noHoldUntil_ = heldAt_ + replay_.size();
  state_ = kInline;
  prevAlnum_ = false;
}

// `content` says whether the line was paragraph text. If so, an indented line after it goes on
// with the paragraph; after code or a definition it can be indented code.
void MarkdownReading::lineEnd(bool content) {
  paragraph_ = content;
  prevBlank_ = false;
  col_ = 0;
  state_ = kLineStart;
}

void MarkdownReading::run(std::string_view b, std::uint64_t at, ProseSink& sink) {
  ChunkOut out(b, at, sink);
  const std::size_t n = b.size();
  std::size_t i = 0;
  while (i < n) {
    if (!replay_.empty()) {
      // Held bytes that did not make their construct are read again before b[i].
      out.flush();
      // The bytes move to a local string first: the nested run() tests replay_ itself, and may
      // fill it anew. The flush before hands over the earlier prose ahead of the nested run's.
      std::string again;
      again.swap(replay_);
      run(again, replayAt_, sink);
      continue;
    }
    const char c = b[i];
    const std::uint64_t cAt = at + i;
    switch (state_) {
      case kDocStart:
        if (c == '-') {
          count_ = 0;
          state_ = kFrontOpen;
        } else {
          state_ = kLineStart;
        }
        break;
      case kFrontOpen:
        if (c == '-' && count_ < 3) {
          ++count_;
          ++i;
        } else if (count_ == 3 && (isBlank(c) || c == '\n')) {
          state_ = kFrontOpenEnd;
        } else if (count_ == 1 && (c == ' ' || c == '\t')) {
          // A single dash and a blank open a list, not front matter. The dash is held as
          // kLineStart would hold it, and kMarker reads the blank.
          small_.clear();
          small_.push('-');
          smallAt_ = 0;
          state_ = kMarker;
        } else {
          startInline();  // The dashes are no prose.
        }
        break;
      case kFrontOpenEnd:
        if (c == '\n') {
          count_ = 0;
          state_ = kFrontMatter;
        } else if (!isBlank(c)) {
          startInline();
          break;
        }
        ++i;
        break;
      case kFrontMatter:
        // quote_ remembers which byte began the closing run, so "---" and "..." both close but
        // "--." does not. A fourth dash finds count_ at 3 and sends the line to kFrontSkip.
        if ((c == '-' || c == '.') && (count_ == 0 || c == quote_) && count_ < 3) {
          quote_ = c;
          ++count_;
          ++i;
        } else if (count_ == 3 && c == '\n') {
          ++i;
          out.gap();
          prevBlank_ = true;
          paragraph_ = false;
          col_ = 0;
          state_ = kLineStart;
        } else if (count_ == 3 && isBlank(c)) {
          ++i;
        } else {
          state_ = kFrontSkip;
        }
        break;
      case kFrontSkip:
        i = findByte(b, i, '\n');
        if (i < n) {
          ++i;
          count_ = 0;
          state_ = kFrontMatter;
        }
        break;
      case kLineStart: {
        if (c == ' ') {
          ++col_;
          ++i;
          break;
        }
        if (c == '\t') {
          // A tab goes to the next multiple of 4: from column 1 to 4, from column 4 to 8.
          col_ += 4 - col_ % 4;
          ++i;
          break;
        }
        if (c == '\r') {
          ++i;
          break;
        }
        if (c == '\n') {
          paragraph_ = false;
          prevBlank_ = true;
          col_ = 0;
          out.gap();
          ++i;
          break;
        }
        // After a blank line, text to the left of the list's content column ends the list.
        if (prevBlank_ && col_ < listCol_) listCol_ = 0;
        // Indentation counts from the list's content column. With listCol_ 2, text at column 4 has
        // rel 2 and is plain, while text at column 6 has rel 4 and may be code.
        const unsigned rel = col_ >= listCol_ ? col_ - listCol_ : col_;
        if (rel >= 4 && !paragraph_) {
          out.gap();
          state_ = kIndentedCode;
          break;
        }
        if (c == '>') {
          // What follows a quote mark is read as a line start of its own, so lists, fences and
          // further '>' marks inside a quote are seen.
          col_ = 0;
          ++i;
          break;
        }
        smallAt_ = cAt;
        if (rel < 4 && (c == '`' || c == '~')) {
          fenceChar_ = c;
          count_ = 0;
          state_ = kFenceOpen;
        } else if (rel < 4 && (c == '-' || c == '+' || c == '*')) {
          small_.clear();
          small_.push(c);
          state_ = kMarker;
          ++i;
        } else if (rel < 4 && isAsciiDigit(c)) {
          small_.clear();
          state_ = kOrdered;
        } else if (c == '#') {
          startInline();
          ++i;  // Heading marks are no prose; the rest of the line is.
        } else if (rel < 4 && c == '[' && mayHold(cAt)) {
          // This may be a definition like "[label]: target", which is no prose, or a link or plain
          // text, which is. The bytes are held until the one after ']' decides.
          held_.assign(1, '[');
          heldAt_ = cAt;
          escape_ = false;
          state_ = kRefLabel;
          ++i;
        } else {
          prevAlnum_ = false;
          startInline();
        }
        break;
      }
      case kMarker:
        if (c == ' ' || c == '\t') {
          // The blank is left for kLineStart to count. For "- x", col_ becomes 1 and listCol_ 2,
          // and the blank then brings col_ to 2, where the content starts. Going back to
          // kLineStart also lets a fence or another list open right after the marker.
          col_ += 1;
          listCol_ = col_ + 1;
          paragraph_ = false;
          state_ = kLineStart;
        } else {
          // A '*' here is emphasis and is dropped, as in kInline; '-' and '+' are text, as in
          // "-5".
          if (small_[0] != '*') out.heldText(small_.view(), smallAt_);
          prevAlnum_ = false;
          startInline();
        }
        break;
      case kOrdered:
        // small_ takes at most 9 digits and then one '.' or ')'. A tenth digit makes the number
        // plain text.
        if (isAsciiDigit(c) && !small_.empty() && small_.back() != '.' && small_.back() != ')' &&
            small_.size() < 9) {
          small_.push(c);
          ++i;
        } else if (isAsciiDigit(c) && small_.empty()) {
          small_.push(c);
          ++i;
        } else if ((c == '.' || c == ')') && !small_.empty() && isAsciiDigit(small_.back())) {
          small_.push(c);
          ++i;
        } else if ((c == ' ' || c == '\t') && (small_.back() == '.' || small_.back() == ')')) {
          // For "1. x", col_ becomes 2 and listCol_ 3; the blank, read again in kLineStart, brings
          // col_ to 3.
          col_ += unsigned(small_.size());
          listCol_ = col_ + 1;
          paragraph_ = false;
          state_ = kLineStart;
        } else {
          out.heldText(small_.view(), smallAt_);
          // Tells the inline text that a digit came just before, so that the '_' in "10_000"
          // counts as inside a word.
          prevAlnum_ = isAsciiDigit(small_.back());
          startInline();
        }
        break;
      case kFenceOpen:
        if (c == fenceChar_) {
          ++count_;
          ++i;
        } else if (count_ >= 3) {
          fenceLen_ = count_;
          out.gap();
          state_ = kFenceInfo;
        } else if (fenceChar_ == '`' && mayHold(smallAt_)) {
          // Fewer than three backticks at a line start open a code span. They are already counted,
          // so the span is set up here as kBackticks would do it. One or two '~' are strikethrough
          // marks and are dropped.
          run_ = count_;
          held_.assign(count_, '`');
          heldAt_ = smallAt_;
          closeRun_ = 0;
          lineBlank_ = false;
          state_ = kCodeSpan;
        } else {
          prevAlnum_ = false;
          startInline();
        }
        break;
      case kFenceInfo: {
        std::size_t j = i;
        while (j < n && b[j] != '\n' && !(fenceChar_ == '`' && b[j] == '`')) ++j;
        i = j;
        if (i == n) break;
        if (b[i] == '`') {
          // "```a``` b": a code span, not a fence.
          run_ = fenceLen_;
          // The bytes after the opening run were skipped and not held, so they cannot be replayed:
          // kCodeSpanCommit reads on to the closing run without holding.
          closeRun_ = 0;
          lineBlank_ = false;
          state_ = kCodeSpanCommit;
          break;
        }
        ++i;
        state_ = kFenceLineStart;
        break;
      }
      case kFenceLineStart:
        if (c == fenceChar_) {
          count_ = 0;
          closeRun_ = 0;
          state_ = kFenceClose;
        } else if (c == ' ' || c == '\t' || c == '>' || c == '\n' || c == '\r') {
          // Blanks and '>' before the run are passed over, so a fence inside a list or a quote can
          // close.
          ++i;
        } else {
          state_ = kFenceRest;
        }
        break;
      case kFenceClose:
        if (c == fenceChar_ && closeRun_ == 0) {
          ++count_;
          ++i;
        } else if (isBlank(c)) {
          // closeRun_ serves as a flag here: a blank has followed the run. Another fence byte
          // after it makes the line content, so "``` `" does not close.
          closeRun_ = 1;
          ++i;
        } else if (c == '\n') {
          ++i;
          // The closing run must be at least as long as the opening one: "```" is content within a
          // block opened by "````".
          if (count_ >= fenceLen_) {
            out.gap();
            lineEnd(false);
          } else {
            state_ = kFenceLineStart;
          }
        } else {
          state_ = kFenceRest;
        }
        break;
      case kFenceRest:
        i = findByte(b, i, '\n');
        if (i < n) {
          ++i;
          state_ = kFenceLineStart;
        }
        break;
      case kIndentedCode:
        i = findByte(b, i, '\n');
        if (i < n) {
          ++i;
          lineEnd(false);
        }
        break;
      case kInline: {
        std::size_t j = kInlineStops.scan(b, i);
        if (j > i) {
          out.prose(i, j);
          prevAlnum_ = isWordByte(b[j - 1]);
        }
        i = j;
        if (i == n) break;
        const char s = b[i];
        const std::uint64_t sAt = at + i;
        smallAt_ = sAt;
        switch (s) {
          case 'h':
          case 'w':
          case 'H':
          case 'W':
            // A URL starts only at a word's start: the 'h' of "show" follows an 's' and is plain
            // text.
            if (prevAlnum_ || !mayHold(sAt)) {
              out.prose(i);
              prevAlnum_ = true;
            } else {
              small_.clear();
              small_.push(s);
              state_ = kUrlPrefix;
            }
            break;
          case '\n':
            out.prose(i);
            lineEnd(true);
            break;
          case '\\':
            state_ = kBackslash;
            break;
          case '`':
            run_ = 0;
            // The mark is not taken, so that kBackticks counts the whole run itself; kUnderscores
            // works the same way.
            state_ = kBackticks;
            continue;
          case '*':
          case '~':
            break;  // Emphasis and strikethrough: not prose, no gap.
          case '_':
            run_ = 0;
            state_ = kUnderscores;
            continue;
          case '[':
            out.prose(i);
            prevAlnum_ = false;
            break;
          case ']':
            out.prose(i);
            prevAlnum_ = false;
            state_ = kCloseBracket;
            break;
          case '<':
            state_ = kLt;
            count_ = 0;
            break;
          case '&':
            small_.clear();
            small_.push('&');
            state_ = kEntity;
            break;
          case '$':
            state_ = kDollar;
            break;
          case '|':
            // A '|' parts table cells, so the words on its two sides must not join.
            out.gap();
            prevAlnum_ = false;
            break;
        }
        ++i;
        break;
      }
      case kUrlPrefix: {
        bool prefix = false;
        bool whole = false;
        // small_ takes c before the test, so on failure its last byte is c itself. For "hello",
        // "he" begins no prefix: "h" goes out as text and 'e' is read again.
        if (small_.push(c)) {
          for (std::string_view p : kUrlPrefixes) {
            if (!startsLower(p, small_.view())) continue;
            prefix = true;
            if (p.size() == small_.size()) whole = true;
          }
        }
        if (whole) {
          // The prefix bytes are not handed over; this gap stands in their place.
          out.gap();
          state_ = kUrl;
          ++i;
        } else if (prefix) {
          ++i;
        } else {
          // Not a URL: the held letters are prose and c is read again.
          std::string_view before = small_.view().substr(0, small_.size() - 1);
          out.heldText(before, smallAt_);
          prevAlnum_ = !before.empty() && isWordByte(before.back());
          startInline();
        }
        break;
      }
      case kUrl: {
        std::size_t j = i;
        while (j < n && !isBlank(b[j]) && b[j] != '\n' && b[j] != '<') ++j;
        i = j;
        // The byte that ends the URL is read again in kInline, where a line feed must end the line
        // and a '<' may open a tag.
        if (i < n) {
          out.gap();
          prevAlnum_ = false;
          startInline();
        }
        break;
      }
      case kBackslash:
        if (c == '\n') {
          startInline();  // A hard line break.
          break;
        }
        if (isAsciiPunct(c)) {
          // For "\*" the '*' is handed over alone but stands for both source bytes.
          out.standIn(b.substr(i, 1), smallAt_, 2);
          ++i;
        } else {
          // The backslash in "C:\dir" is text, and c is left to be read again.
          out.heldText("\\", smallAt_);
        }
        prevAlnum_ = false;
        startInline();
        break;
      case kUnderscores:
        // A run of '_' inside a word is text (snake_case); elsewhere it is emphasis.
        if (c == '_') {
          if (run_ == 0) smallAt_ = cAt;
          ++run_;
          ++i;
          break;
        }
        if (prevAlnum_ && isWordByte(c)) {
          // The underscores may lie in an earlier chunk, so they are handed over from a literal,
          // 16 at a time: a run of 20 goes out as 16 and then 4 at smallAt_ + 16.
          for (std::uint64_t k = 0; k < run_; k += 16) {
            const std::size_t len = std::size_t(std::min<std::uint64_t>(16, run_ - k));
            out.heldText(std::string_view("________________", len), smallAt_ + k);
          }
        }
        startInline();
        break;
      case kBackticks:
        if (c == '`') {
          if (run_ == 0) smallAt_ = cAt;
          ++run_;
          ++i;
        } else if (run_ <= 64 && mayHold(smallAt_)) {
          held_.assign(run_, '`');
          heldAt_ = smallAt_;
          closeRun_ = 0;
          lineBlank_ = false;
          state_ = kCodeSpan;
        } else {
          startInline();  // Backticks that open nothing are no prose.
        }
        break;
      case kCodeSpan:
      case kCodeSpanCommit: {
        const bool holding = state_ == kCodeSpan;
        if (holding && held_.size() >= kMaxHeld) {
          failHeld(0);
          break;
        }
        if (c == '`') {
          ++closeRun_;
        } else {
          // Only the first byte after a run of backticks shows its length. In "``a`b``" the single
          // '`' gives closeRun_ 1 against run_ 2, so 'b' sets it back to 0; the last two match
          // when the next byte comes. That byte is left for kInline.
          if (closeRun_ == run_) {
            held_.clear();
            out.gap();
            prevAlnum_ = false;
            startInline();
            break;
          }
          closeRun_ = 0;
          if (endsBlankLine(c)) {
            if (holding) {
              failHeld(0);
            } else {
              startInline();
            }
            break;
          }
        }
        if (holding) held_.push_back(c);
        ++i;
        break;
      }
      case kDollar:
        if (c == '$') {
          out.gap();
          count_ = 0;
          escape_ = false;
          lineBlank_ = false;
          state_ = kDisplayMath;
          ++i;
        } else if (isBlank(c) || c == '\n' || !mayHold(smallAt_)) {
          // A '$' before a blank or a line end opens no formula and is text, as it is where
          // holding is not allowed.
          out.heldText("$", smallAt_);
          prevAlnum_ = false;
          startInline();
        } else {
          held_.assign(1, '$');
          heldAt_ = smallAt_;
          closeRun_ = 0;
          escape_ = false;
          prevSpace_ = false;
          lineBlank_ = false;
          state_ = kMath;
        }
        break;
      case kMath:
        if (closeRun_) {
          // A '$' after a non-blank: it closes unless a digit follows ("$5 and $10").
          closeRun_ = 0;
          // In "$5/$10" the second '$' sets closeRun_, but the '1' after it shows a price, so the
          // formula goes on. In "$x$ is" the blank confirms the end and is read again in kInline.
          if (!isAsciiDigit(c)) {
            held_.clear();
            out.gap();
            prevAlnum_ = false;
            startInline();
            break;
          }
        }
        // Tested before the push, so held_ does not grow past kMaxHeld; a longer formula is
        // replayed as text.
        if (held_.size() >= kMaxHeld) {
          failHeld(0);
          break;
        }
        if (escape_) {
          escape_ = false;
        } else if (c == '\\') {
          escape_ = true;
        } else if (c == '$' && !prevSpace_) {
          closeRun_ = 1;
        } else if (endsBlankLine(c)) {
          failHeld(0);
          break;
        }
        prevSpace_ = isBlank(c) || c == '\n';
        held_.push_back(c);
        ++i;
        break;
      case kDisplayMath:
        if (escape_) {
          escape_ = false;
        } else if (c == '\\') {
          escape_ = true;
        } else if (c == '$') {
          // The two '$' must be adjacent: in "$$a$b$$" the single '$' brings count_ to 1, and the
          // 'b' sets it back to 0.
          if (++count_ == 2) {
            out.gap();
            prevAlnum_ = false;
            startInline();
            ++i;
            break;
          }
        } else if (endsBlankLine(c)) {
          startInline();  // A blank line ends unclosed math.
          break;
        }
        if (c != '$') count_ = 0;
        ++i;
        break;
      case kCloseBracket:
        if (c == '(') {
          out.gap();
          depth_ = 0;
          quote_ = 0;
          escape_ = false;
          lineBlank_ = false;
          state_ = kDestination;
          ++i;
        } else if (c == '[') {
          out.gap();
          state_ = kRefSkip;
          ++i;
        } else {
          // A bracket with no target after it, as in "[x] done": c is ordinary text.
          startInline();
        }
        break;
      case kDestination:
        if (escape_) {
          escape_ = false;
        } else if (c == '\\') {
          escape_ = true;
        } else if (quote_) {
          // A ')' inside a quoted title does not end the destination.
          if (c == quote_) quote_ = 0;
        } else if (c == '"' || c == '\'') {
          quote_ = c;
        } else if (c == '(') {
          ++depth_;
        } else if (c == ')') {
          // Inner parentheses must balance: in "(a(b)c)" the first ')' lowers depth_ from 1 to 0,
          // and only the second ends the destination.
          if (depth_ == 0) {
            out.gap();
            prevAlnum_ = false;
            startInline();
            ++i;
            break;
          }
          --depth_;
        }
        if (endsBlankLine(c)) {
          startInline();
          break;
        }
        ++i;
        break;
      case kRefSkip:
        if (c == '\n') {
          startInline();
          break;
        }
        if (c == ']') {
          out.gap();
          prevAlnum_ = false;
          startInline();
        }
        ++i;
        break;
      case kRefLabel:
        // An unescaped '[' or a line end cannot stand in a label, so the bytes are replayed as
        // inline text.
        if (held_.size() >= kMaxHeld || (!escape_ && (c == '[' || c == '\n'))) {
          failHeld(0);
          break;
        }
        if (escape_) {
          escape_ = false;
        } else if (c == '\\') {
          escape_ = true;
        } else if (c == ']') {
          state_ = kRefColon;
        }
        held_.push_back(c);
        ++i;
        break;
      case kRefColon:
        // "[text](url)" at a line start ends up here. The replay leaves state_ at kCloseBracket
        // after the ']', so the '(' read next still opens the destination.
        if (c != ':') {
          failHeld(0);
          break;
        }
        ++i;
        out.gap();
        // held_ starts with "[", so a '^' at index 1 marks a footnote. It must be read before
        // held_ is cleared.
        if (held_.size() > 1 && held_[1] == '^') {
          prevAlnum_ = false;
          startInline();  // A footnote's text is prose.
        } else {
          state_ = kRefDefRest;
        }
        held_.clear();
        break;
      case kRefDefRest:
        i = findByte(b, i, '\n');
        if (i < n) {
          ++i;
          lineEnd(false);
        }
        break;
      case kLt:
        if (isAsciiLetter(c) || c == '/' || c == '?' || c == '!') {
          out.gap();
          quote_ = 0;
          escape_ = false;
          lineBlank_ = false;
          // A start of 1 for "<!" lets two dashes bring count_ to 3, where kTag sees a comment.
          count_ = c == '!' ? 1 : 0;
          tagName_.clear();
          tagNameDone_ = c == '!' || c == '?';
          tagEnd_ = c == '/';
          tagSelfClosing_ = false;
          if (isAsciiLetter(c)) tagName_.push(asciiLower(c));
          state_ = kTag;
          ++i;
        } else {
          out.heldText("<", smallAt_);
          prevAlnum_ = false;
          startInline();
        }
        break;
      case kTag:
        if (count_ >= 1 && count_ <= 2) {
          // "<!" and "<!-": two dashes make a comment.
          if (c == '-') {
            if (++count_ == 3) {
              closeRun_ = 0;
              state_ = kComment;
            }
            ++i;
            break;
          }
          count_ = 0;
        }
        if (!tagNameDone_) {
          if (isAsciiAlnum(c) && tagName_.push(asciiLower(c))) {
            ++i;
            break;
          }
          tagNameDone_ = true;
        }
        // A '>' inside a quoted attribute value does not end the tag.
        if (quote_) {
          if (c == quote_) quote_ = 0;
        } else if (c == '>') {
          out.gap();
          prevAlnum_ = false;
          startInline();
          ++i;
          std::string_view raw = codeElement(tagName_.view());
          // An end tag or a self-closed one has no contents to skip. The state is set after
          // startInline(), since it must replace kInline.
          if (!tagEnd_ && !tagSelfClosing_ && !raw.empty()) {
            rawName_ = raw;
            count_ = 0;
            state_ = kHtmlCode;
          }
          break;
        } else if ((c == '"' || c == '\'') && escape_) {
          quote_ = c;
        }
        // Within a tag, escape_ means that the byte before was '='.
        escape_ = c == '=';  // Quotes open only after '='.
        tagSelfClosing_ = c == '/';
        // A '<' that was no tag is given up at a blank line, so it cannot swallow the paragraphs
        // after it.
        if (endsBlankLine(c)) {
          quote_ = 0;
          startInline();
          break;
        }
        ++i;
        break;
      case kHtmlCode: {
        // The contents of <pre>, <code>, <script>, ... up to "</name"; count_ bytes matched.
        if (count_ == 0) {
          i = findByte(b, i, '<');
          if (i == n) break;
          count_ = 1;
          ++i;
          break;
        }
        const std::size_t want = rawName_.size() + 2;
        if (count_ == want) {
          // Cleared on both paths: kTag takes a count_ of 1 or 2 as the inside of "<!--", and a
          // false end must search for '<' anew.
          count_ = 0;
          if (isAsciiAlnum(c)) break;  // "</codex": not the end.
          tagName_.clear();
          tagNameDone_ = true;
          // Marks this as an end tag, so its '>' does not enter kHtmlCode again.
          tagEnd_ = true;
          quote_ = 0;
          escape_ = false;
          lineBlank_ = false;
          state_ = kTag;
          break;
        }
        const char expect = count_ == 1 ? '/' : rawName_[count_ - 2];
        if (asciiLower(c) == expect) {
          ++count_;
          ++i;
        } else {
          // c stays unread, since it may itself be the '<' of the real end tag.
          count_ = 0;
        }
        break;
      }
      case kComment:
        if (c == '-') {
          ++closeRun_;
        } else if (c == '>' && closeRun_ >= 2) {
          out.gap();
          prevAlnum_ = false;
          startInline();
        } else {
          closeRun_ = 0;
          std::size_t j = findByte(b, i, '-');
          // Jumps only when there is more to pass than c itself; otherwise the step below takes c.
          if (j > i + 1) {
            i = j;
            break;
          }
        }
        ++i;
        break;
      case kEntity:
        if (c == ';') {
          char utf8[8];
          std::size_t len = decodeEntity(small_.view().substr(1), utf8);
          if (len) {
            out.standIn(std::string_view(utf8, len), smallAt_, small_.size() + 1);
          } else {
            // An unknown name is text as written, with the ';' coming from the current chunk.
            out.heldText(small_.view(), smallAt_);
            out.prose(i);
          }
          prevAlnum_ = false;
          startInline();
          ++i;
        } else if ((isAsciiAlnum(c) || (c == '#' && small_.size() == 1)) && !small_.full()) {
          small_.push(c);
          ++i;
        } else {
          out.heldText(small_.view(), smallAt_);
          // In "AT&T" the held "&T" ends in a letter, so what follows is still inside a word;
          // after a bare '&' it is not.
          prevAlnum_ = small_.size() > 1 && isWordByte(small_.back());
          startInline();
        }
        break;
    }
  }
}

void MarkdownReading::finish(ProseSink& sink) {
  switch (state_) {
    case kCodeSpan:
      // A closing run is confirmed only by the byte after it. At the end of the input there is
      // none, so a run of the right length closes the span here; otherwise the held bytes are
      // replayed.
      if (closeRun_ != run_) failHeld(0);
      break;
    case kMath:
      // A '$' as the last byte closes the formula in the same way.
      if (!closeRun_) failHeld(0);
      break;
    case kRefLabel:
    case kRefColon:
      failHeld(0);
      break;
    default:
      break;
  }
  if (!replay_.empty()) {
    std::string again;
    again.swap(replay_);
    run(again, replayAt_, sink);
  }
  ChunkOut out(std::string_view(), 0, sink);
  // state_ is looked at a second time because the replay can itself end in a held state: an
  // unclosed "`a &b" ends in kEntity with "&b" in small_.
  switch (state_) {
    case kEntity:
    case kOrdered:
      out.heldText(small_.view(), smallAt_);
      break;
    case kUrlPrefix:
      out.heldText(small_.view(), smallAt_);
      break;
    case kMarker:
      if (small_[0] != '*') out.heldText(small_.view(), smallAt_);
      break;
    case kLt:
      out.heldText("<", smallAt_);
      break;
    case kBackslash:
      out.heldText("\\", smallAt_);
      break;
    case kDollar:
      out.heldText("$", smallAt_);
      break;
    default:
      break;
  }
  // Back to the starting state for another document. noHoldUntil_ must go back to 0 with it, since
  // it is an offset in the document just ended.
  state_ = kDocStart;
  held_.clear();
  noHoldUntil_ = 0;
  listCol_ = 0;
  col_ = 0;
  paragraph_ = false;
  prevBlank_ = true;
}

}  // namespace spellcheck
