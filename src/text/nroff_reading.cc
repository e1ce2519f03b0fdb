// The nroff reading: requests decided at line starts, escapes read wherever prose is.
#include "nroff_reading.h"

namespace spellcheck {

namespace {

// Runs between these bytes are handed over whole as prose. In running text just a backslash or a
// line feed can change the state; arguments also stop at quotes and blanks, whose meaning depends
// on quoted_ and alternating_.
const ByteSet kTextStops("\\\n");
const ByteSet kArgStops("\\\n\" \t");

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (n == name) return true;
  return false;
}

struct Glyph {
  std::string_view name;
  std::string_view text;
};

// The search is linear and the first match wins, so order matters only between equal names. Keep
// every text non-empty, because findGlyph() reports an unknown name as an empty view.
const Glyph kGlyphs[] = {
    {"em", "\u2014"}, {"en", "\u2013"}, {"hy", "-"},           {"aq", "'"},      {"cq", "\u2019"},
    {"oq", "\u2018"}, {"dq", "\""},     {"lq", "\u201C"},      {"rq", "\u201D"}, {"Fo", "\u00AB"},
    {"Fc", "\u00BB"}, {"fo", "\u2039"}, {"fc", "\u203A"},      {"co", "\u00A9"}, {"rg", "\u00AE"},
    {"tm", "\u2122"}, {"de", "\u00B0"}, {"dg", "\u2020"},      {"mi", "-"},      {"ti", "~"},
    {"rs", "\\"},     {"sl", "/"},      {"ha", "^"},           {"ss", "\u00DF"}, {"ae", "\u00E6"},
    {"AE", "\u00C6"}, {"oe", "\u0153"}, {"OE", "\u0152"},      {"o/", "\u00F8"}, {"O/", "\u00D8"},
    {":a", "\u00E4"}, {":o", "\u00F6"}, {":u", "\u00FC"},      {":A", "\u00C4"}, {":O", "\u00D6"},
    {":U", "\u00DC"}, {":e", "\u00EB"}, {":i", "\u00EF"},      {"'a", "\u00E1"}, {"'e", "\u00E9"},
    {"'i", "\u00ED"}, {"'o", "\u00F3"}, {"'u", "\u00FA"},      {"'E", "\u00C9"}, {"`a", "\u00E0"},
    {"`e", "\u00E8"}, {"`u", "\u00F9"}, {"^a", "\u00E2"},      {"^e", "\u00EA"}, {"^o", "\u00F4"},
    {"^i", "\u00EE"}, {"~n", "\u00F1"}, {"~a", "\u00E3"},      {"~o", "\u00F5"}, {",c", "\u00E7"},
    {",C", "\u00C7"}, {"oA", "\u00C5"}, {"oa", "\u00E5"},      {"ff", "ff"},     {"fi", "fi"},
    {"fl", "fl"},     {"Fi", "ffi"},    {"Fl", "ffl"},         {"lA", "\u21D0"}, {"rA", "\u21D2"},
    {"ga", "`"},      {"aa", "\u00B4"}, {"at", "@"},           {"sh", "#"},      {"Do", "$"},
    {"pc", "\u00B7"}, {"bu", "\u2022"}, {"en-dash", "\u2013"},
};

std::string_view findGlyph(std::string_view name) {
  for (const Glyph& g : kGlyphs)
    if (g.name == name) return g.text;
  return std::string_view();
}

}  // namespace

// The gap stops a word from running on into the next line. Callers must have consumed the line
// feed already, or it would be read again as an empty text line.
void NroffReading::toLineEnd(ChunkOut& out) {
  out.gap();
  state_ = kLineStart;
}

// Runs with the byte that ended the name still unread. For `.B` with no arguments that byte is the
// line feed, and the state chosen here must see it, or the next line would be taken as part of
// this one.
void NroffReading::dispatch(ChunkOut& out) {
  // An overflowed name is compared as empty: it matches no macro, so its line is skipped instead
  // of being mistaken for a macro sharing its first 8 bytes.
  std::string_view name = nameLong_ ? std::string_view() : name_.view();
  out.gap();
  if (isOneOf(name, {"SH", "SS", "B", "I", "SM", "SB"})) {
    alternating_ = false;
    quoted_ = false;
    state_ = kArgs;
  } else if (isOneOf(name, {"BR", "BI", "IB", "IR", "RB", "RI"})) {
    alternating_ = true;
    quoted_ = false;
    state_ = kArgs;
  } else if (isOneOf(name, {"de", "de1", "am", "am1", "ig", "EX"})) {
    // The leading dot is consumed before the name is collected, so the closing line `..` arrives
    // as the name ".". The view points at a string literal and therefore outlives the block.
    blockEnd_ = name == "EX" ? "EE" : ".";
    skipEscape_ = false;
    state_ = kSkipLine;
    eatNewline_ = true;  // kSkipLine goes on to kBlockStart.
  } else {
    skipEscape_ = false;
    eatNewline_ = false;
    state_ = kSkipLine;
  }
}

// Restores the prose state first, so every return below resumes the text or arguments around the
// escape. Font, size and colour changes hand over nothing, not even a gap, which lets `foo\fBbar`
// stay one word.
void NroffReading::escapeName(ChunkOut& out, std::uint64_t end) {
  const std::uint64_t length = end - escAt_;
  std::string_view name = escLong_ ? std::string_view() : esc_.view();
  state_ = back_;
  switch (escKind_) {
    case 'f':
    case 's':
    case 'F':
    case 'm':
    case 'M':
      return;  // Font, size and colour changes.
    case '(':
    case '[': {
      std::string_view text = findGlyph(name);
      // Takes `u` with four to six hex digits. For `u00E9` the loop gives 0, 0, 14, then 14 * 16 +
      // 9 = 233. A longer or non-hex name leaves ok false and falls through to the gap below.
      if (text.empty() && name.size() >= 5 && name[0] == 'u') {
        // \[u00E9]: a character by its code point.
        std::uint32_t cp = 0;
        bool ok = name.size() <= 7;
        for (std::size_t k = 1; k < name.size() && ok; ++k) {
          if (!isHexDigit(name[k])) ok = false;
          cp = cp * 16 + (isAsciiDigit(name[k]) ? name[k] - '0' : (name[k] | 0x20) - 'a' + 10);
        }
        if (ok) {
          char utf8[4];
          std::size_t n = encodeUtf8(cp, utf8);
          out.standIn(std::string_view(utf8, n), escAt_, length);
          return;
        }
      }
      // A bullet is in the table but separates words like an unknown glyph, so it is not handed
      // over as a character.
      if (text.empty() || text == "\u2022") {
        out.gap();
      } else {
        out.standIn(text, escAt_, length);
      }
      return;
    }
    default:
      out.gap();
      return;
  }
}

// Everything needed to resume lives in members, so a chunk may end at any byte, even inside an
// escape. Some branches change state without advancing i, so that the new state reads the same
// byte; such a branch must change state, or the loop would not end.
void NroffReading::read(std::string_view b, std::uint64_t at, ProseSink& sink) {
  ChunkOut out(b, at, sink);
  // finish() gets no offset, so the end is kept for an escape still open there.
  endAt_ = at + b.size();
  const std::size_t n = b.size();
  std::size_t i = 0;
  while (i < n) {
    const char c = b[i];
    switch (state_) {
      case kLineStart:
        if (c == '.' || c == '\'') {
          name_.clear();
          nameLong_ = false;
          state_ = kName;
          ++i;
        } else {
          state_ = kText;
        }
        break;
      case kName:
        // Blanks between the dot and the name are passed over: `.  SH` names SH.
        if (name_.empty() && !nameLong_ && (c == ' ' || c == '\t')) {
          ++i;
        } else if (c == ' ' || c == '\t' || c == '\n') {
          dispatch(out);
        } else if (name_.empty() && c == '\\') {
          skipEscape_ = false;
          eatNewline_ = false;
          state_ = kSkipLine;  // .\" comment lines.
        } else {
          if (!name_.push(c)) nameLong_ = true;
          ++i;
        }
        break;
      case kSkipLine: {
        // The byte after a backslash is dropped unseen, even a line feed, so an escaped line end
        // carries the skipping on to the next line. The flag is a member because the chunk may end
        // between the two bytes.
        if (skipEscape_) {
          skipEscape_ = false;
          ++i;
          break;
        }
        std::size_t j = i;
        while (j < n && b[j] != '\n' && b[j] != '\\') ++j;
        i = j;
        if (i == n) break;
        ++i;
        if (b[j] == '\\') {
          skipEscape_ = true;
        } else if (eatNewline_) {
          eatNewline_ = false;
          state_ = kBlockStart;
        } else {
          toLineEnd(out);
        }
        break;
      }
      case kBlockStart:
        if (c == '.' || c == '\'') {
          name_.clear();
          nameLong_ = false;
          state_ = kBlockName;
          ++i;
        } else {
          state_ = kBlockRest;
        }
        break;
      case kBlockName:
        if (name_.empty() && !nameLong_ && (c == ' ' || c == '\t')) {
          ++i;
        } else if (c == ' ' || c == '\t' || c == '\n') {
          // Inside a block just this name matters; other requests are discarded with their lines.
          // What follows the closing name is skipped too, and eatNewline_ must be false or the
          // block would start again.
          if (!nameLong_ && name_.view() == blockEnd_) {
            skipEscape_ = false;
            eatNewline_ = false;
            state_ = kSkipLine;
          } else {
            state_ = kBlockRest;
          }
        } else {
          if (!name_.push(c)) nameLong_ = true;
          ++i;
        }
        break;
      case kBlockRest:
        i = findByte(b, i, '\n');
        if (i < n) {
          ++i;
          state_ = kBlockStart;
        }
        break;
      case kText: {
        std::size_t j = kTextStops.scan(b, i);
        out.prose(i, j);
        i = j;
        if (i == n) break;
        if (b[i] == '\\') {
          escAt_ = at + i;
          back_ = kText;
          state_ = kEscape;
        } else {
          // The line feed goes out as prose so that it separates words as a blank does. After `\c`
          // it is withheld: `foo\c` followed by a line `bar` reads as `foobar`.
          if (!joinNext_) out.prose(i);
          joinNext_ = false;
          state_ = kLineStart;
        }
        ++i;
        break;
      }
      case kArgs: {
        std::size_t j = kArgStops.scan(b, i);
        out.prose(i, j);
        i = j;
        if (i == n) break;
        const char s = b[i];
        if (s == '\\') {
          escAt_ = at + i;
          back_ = kArgs;
          state_ = kEscape;
        } else if (s == '\n') {
          joinNext_ = false;
          toLineEnd(out);
        } else if (s == '"') {
          quoted_ = !quoted_;
        } else if (quoted_ || !alternating_) {
          out.prose(i);  // A blank inside an argument, or between those of .B and .SH.
        }
        ++i;
        break;
      }
      case kEscape: {
        ++i;
        // Counted from the backslash, which may have come in an earlier chunk. With the backslash
        // at offset 10, `\-` ends at 12 and the length is 2.
        const std::uint64_t len = at + i - escAt_;
        escKind_ = c;
        esc_.clear();
        escLong_ = false;
        // The default for escapes complete after one letter; the cases that need more bytes
        // overwrite it.
        state_ = back_;
        switch (c) {
          case '-':
            out.standIn("-", escAt_, len);
            break;
          case 'e':
          case '\\':
            out.standIn("\\", escAt_, len);
            break;
          case '.':
            out.standIn(".", escAt_, len);
            break;
          case '&':
          case '%':
          case '|':
          case '^':
          case ':':
          case ')':
          case ',':
          case '/':
          case 'a':
            out.standIn("", escAt_, len);
            break;
          case 'c':
            out.standIn("", escAt_, len);
            joinNext_ = true;
            break;
          case ' ':
          case '0':
          case '~':
          case 't':
            out.standIn(" ", escAt_, len);
            break;
          case '\'':
            out.standIn("\u00B4", escAt_, len);
            break;
          case '`':
            out.standIn("`", escAt_, len);
            break;
          // Neither a blank nor a gap is handed over. In running text the state stays kText, not
          // kLineStart, so a dot that opens the following line is text and not a request.
          case '\n':
            // An escaped line end joins the lines.
            if (back_ == kArgs) state_ = kArgs;
            break;
          case '"':
            // This comment leaves its line feed for the state in back_, which ends the line as
            // usual; the `\#` form consumes it and goes to the line start itself.
            eatNewline_ = false;
            state_ = kComment;
            break;
          case '#':
            eatNewline_ = true;
            state_ = kComment;
            break;
          case '(':
            // escForm_ holds either a small count (0 undecided, 1 a possible second digit, 2 two
            // bytes) or the closing character itself.
            escForm_ = 2;
            state_ = kEscName;
            break;
          case '[':
            escForm_ = ']';
            state_ = kEscName;
            break;
          case 'f':
          case 's':
          case 'F':
          case 'm':
          case 'M':
          case '*':
          case 'n':
          case 'g':
          case 'k':
          case 'V':
          case 'Y':
          case 'z':
          case '$':
            escForm_ = 0;  // Decided by the next byte.
            state_ = kEscName;
            break;
          case 'h':
          case 'v':
          case 'w':
          case 'l':
          case 'L':
          case 'D':
          case 'o':
          case 'b':
          case 'X':
          case 'Z':
          case 'A':
          case 'B':
          case 'C':
          case 'N':
          case 'R':
          case 'x':
          case 'S':
          case 'H':
            delim_ = 0;
            state_ = kEscDelim;
            break;
          default:
            out.gap();
            break;
        }
        break;
      }
      case kEscName:
        // The line feed is not consumed and lies outside the escape's length; the restored prose
        // state reads it next, so a broken escape cannot swallow the following line.
        if (c == '\n') {
          // The line ended inside the escape.
          escapeName(out, at + i);
          break;
        }
        ++i;
        if (escForm_ == 0) {
          if ((escKind_ == 's' || escKind_ == 'n') && (c == '+' || c == '-') && esc_.empty()) {
            break;  // \s+2, \n+x: the sign.
          }
          if (c == '(') {
            escForm_ = 2;
          } else if (c == '[') {
            escForm_ = ']';
          } else if (escKind_ == 's' && c == '\'') {
            escForm_ = '\'';
          } else {
            esc_.push(c);
            // `\s12` takes both digits, while `\s2x` ends after the 2 and `\s9` ends at once.
            if (escKind_ == 's' && c >= '1' && c <= '3') {
              escForm_ = 1;  // \s1 to \s3 may take a second digit.
              break;
            }
            escapeName(out, at + i);
          }
          break;
        }
        if (escForm_ == 1) {
          if (isAsciiDigit(c)) {
            esc_.push(c);
          } else {
            // Hands the byte back, since it belongs to the prose after the escape. It was consumed
            // in this same pass, so i cannot fall below the start of the chunk.
            --i;
          }
          escapeName(out, at + i);
          break;
        }
        if (escForm_ == ']' || escForm_ == '\'') {
          if (c == escForm_) {
            escapeName(out, at + i);
          } else if (!esc_.push(c)) {
            escLong_ = true;
          }
          break;
        }
        esc_.push(c);
        if (esc_.size() == 2) escapeName(out, at + i);
        break;
      case kEscDelim:
        ++i;
        if (delim_ == 0) {
          // The first byte after the letter is the delimiter, whatever it is: in `\h'1i'` the
          // argument runs to the second quote.
          delim_ = c;
          if (c == '\n') toLineEnd(out);
          break;
        }
        if (c == delim_ || c == '\n') {
          out.gap();
          state_ = back_;
          // Gives the line feed back to the prose state, so an unclosed argument ends with its
          // line.
          if (c == '\n') --i;
        }
        break;
      case kComment:
        i = findByte(b, i, '\n');
        if (i == n) break;
        if (eatNewline_) {
          eatNewline_ = false;
          ++i;
          toLineEnd(out);
        } else {
          state_ = back_;
        }
        break;
    }
  }
}

void NroffReading::finish(ProseSink& sink) {
  ChunkOut out(std::string_view(), 0, sink);
  // A name cut off by the end of the document is acted on with what was collected: `\[em` still
  // gives its dash, while an unfinished `\(e` gives a gap.
  if (state_ == kEscName) escapeName(out, endAt_);
  state_ = kLineStart;
  joinNext_ = false;
}

}  // namespace spellcheck
