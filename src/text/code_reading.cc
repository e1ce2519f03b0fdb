// The source-file reading: code is skipped, comments and string literals are prose.
#include "code_reading.h"

#include <string>

namespace spellcheck {

namespace {

// Bytes from 0x80 up count as identifier bytes, so a name with UTF-8 letters is measured as one
// identifier.
bool isIdentByte(unsigned char c) { return isAsciiAlnum(c) || c == '_' || c >= 0x80; }

// Conversion letters that end a printf-like placeholder, and what may stand before them.
const ByteSet kConversions("diouxXeEfFgGaAcspnvqTbw");
// A conversion letter is tested before these, so 'q', which is in both sets, ends the placeholder.
// The space is in neither set: in "50% of" the held '%' goes back to the text.
const ByteSet kModifiers("-+#0123456789.*hlLqjzt");
// No space here, so "{ x" is given back as text, while "{0:>8}" is dropped as a placeholder.
const ByteSet kBraceNameBytes(
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.:!<>^=+-#,[]*");

}  // namespace

// The match is exact and case-sensitive. An unknown name returns false and leaves `*language` as
// it was.
bool codeLanguageByName(std::string_view name, CodeLanguage* language) {
  static const struct {
    std::string_view name;
    CodeLanguage language;
  } kNames[] = {
      {"c", CodeLanguage::kC},           {"cpp", CodeLanguage::kCpp},
      {"java", CodeLanguage::kJava},     {"js", CodeLanguage::kJs},
      {"go", CodeLanguage::kGo},         {"rust", CodeLanguage::kRust},
      {"cs", CodeLanguage::kCs},         {"shell", CodeLanguage::kShell},
      {"python", CodeLanguage::kPython}, {"cmake", CodeLanguage::kCmake},
      {"yaml", CodeLanguage::kYaml},
  };
  for (const auto& n : kNames) {
    if (n.name == name) {
      *language = n.language;
      return true;
    }
  }
  return false;
}

// Collects the bytes at which code reading must halt for this language; noteCode() passes over the
// rest in runs. A case in codeByte() is reached only when its byte is in this set, so new syntax
// needs both a stop here and a case there.
CodeReading::CodeReading(CodeLanguage language) : language_(language) {
  std::string stops;
  switch (language) {
    case CodeLanguage::kPython:
    case CodeLanguage::kYaml:
      stops = "#\"'\n";
      break;
    case CodeLanguage::kShell:
      stops = "#\"'\\\n<";
      break;
    case CodeLanguage::kCmake:
      stops = "#\"[\\\n";
      break;
    default:
      stops = "/\"'\n";
      if (language == CodeLanguage::kJs) stops += "`{}";
      if (language == CodeLanguage::kGo) stops += "`";
      if (language == CodeLanguage::kCpp) stops += "R";
      if (language == CodeLanguage::kC || language == CodeLanguage::kCpp) stops += "#";
      if (language == CodeLanguage::kRust) stops += "r";
      if (language == CodeLanguage::kCs) stops += "@";
      break;
  }
  codeStops_ = ByteSet(stops.c_str());
}

// Decides how codeByte() takes two bytes: '#' may open a directive rather than a comment, and '\''
// opens a character literal, except in JavaScript.
bool CodeReading::cLike() const {
  return language_ != CodeLanguage::kPython && language_ != CodeLanguage::kShell &&
         language_ != CodeLanguage::kCmake && language_ != CodeLanguage::kYaml;
}

// Sets up all that kString needs for one literal, starting from defaults and then adjusting for
// the language. It overwrites every string flag, so a caller that wants other settings must change
// them after the call, as kAt does. `dollar_` is 't' for a template's "${", 'v' for variables and
// 0 where '$' is plain text. The opening quote must be consumed already, or be consumed by the
// caller.
void CodeReading::startString(char quote, bool triple) {
  quote_ = quote;
  triple_ = triple;
  rawEnd_ = false;
  doubled_ = false;
  escapes_ = true;
  multiline_ = triple;
  dollar_ = 0;
  count_ = 0;
  switch (language_) {
    case CodeLanguage::kJs:
      if (quote == '`') {
        multiline_ = true;
        dollar_ = 't';
      }
      break;
    case CodeLanguage::kGo:
      if (quote == '`') {
        multiline_ = true;
        escapes_ = false;
      }
      break;
    case CodeLanguage::kShell:
      multiline_ = true;
      if (quote == '\'')
        escapes_ = false;
      else
        dollar_ = 'v';
      break;
    case CodeLanguage::kCmake:
      multiline_ = true;
      dollar_ = 'v';
      break;
    case CodeLanguage::kYaml:
      multiline_ = true;
      if (quote == '\'') {
        escapes_ = false;
        doubled_ = true;
      }
      break;
    default:
      break;
  }
  // The backslash is a stop even where it escapes nothing; read() then passes it on as prose. '{'
  // is left out for the languages whose strings have no brace placeholders here, so there it stays
  // ordinary text.
  std::string stops = "\\\n%";
  stops += quote;
  if (dollar_) stops += '$';
  if (language_ != CodeLanguage::kJs && language_ != CodeLanguage::kShell &&
      language_ != CodeLanguage::kCmake)
    stops += '{';
  stringStops_ = ByteSet(stops.c_str());
  state_ = kString;
}

// Leaves the closing quote as the previous byte, so what follows is judged as coming after a
// value: a '/' after a JavaScript string is a division, not a regex.
void CodeReading::endString(ChunkOut& out) {
  out.gap();
  state_ = kCode;
  prev_ = quote_;
  prevSignificant_ = quote_;
  identLen_ = 0;
}

// Gives a placeholder that turned out to be none back to the text. The bytes come from `small_`
// and not from the chunk, since they may have begun in an earlier one. The byte that broke the
// placeholder is not consumed, and kString reads it next.
void CodeReading::dropHeld(ChunkOut& out) {
  out.heldText(small_.view(), smallAt_);
  small_.clear();
  state_ = kString;
}

// Records what later decisions need to know about the code just passed: its last byte, its last
// non-blank byte, and the length of the identifier it ends in. A run made only of identifier bytes
// extends the earlier count: after "ab", the run "cd" makes 4, while "x = foo" makes 3. A blank
// run leaves `prevSignificant_` alone.
void CodeReading::noteCode(std::string_view run) {
  if (run.empty()) return;
  std::size_t k = run.size();
  while (k > 0 && isIdentByte(run[k - 1])) --k;
  if (k == 0) {
    identLen_ += int(run.size());
  } else {
    identLen_ = int(run.size() - k);
  }
  prev_ = run.back();
  for (std::size_t m = run.size(); m > 0; --m) {
    if (!isBlank(run[m - 1])) {
      prevSignificant_ = run[m - 1];
      break;
    }
  }
}

// Chooses the state that follows a stop byte in code. `prev_`, `prevSignificant_` and `identLen_`
// must still describe the bytes before `c`, so read() notes `c` only after this call.
bool CodeReading::codeByte(char c, ChunkOut& out) {
  // In shell and YAML a '#' opens a comment only at the start of a word: "a #b" has one, "a#b" has
  // none.
  const bool wordStart = prev_ == '\n' || isBlank(prev_) || prev_ == ';' || prev_ == '&' ||
                         prev_ == '|' || prev_ == '(' || prev_ == ')';
  switch (c) {
    case '\n':
      return true;
    case '/':
      state_ = kSlash;
      return true;
    case '#':
      if (cLike()) {
        // The last non-blank byte is a line end, so this '#' is the first thing on its line,
        // indented or not.
        if (prevSignificant_ == '\n') {
          small_.clear();
          count_ = 0;
          state_ = kDirective;  // #include "file.h": the file name is no prose.
        }
      } else if (language_ == CodeLanguage::kCmake) {
        // The next byte tells a bracket comment, "#[[", from a line comment.
        state_ = kHash;
      } else if ((language_ != CodeLanguage::kShell && language_ != CodeLanguage::kYaml) ||
                 wordStart) {
        state_ = kLineComment;
      }
      return true;
    case '"':
    case '\'':
      if (language_ == CodeLanguage::kYaml &&
          !(prevSignificant_ == '\n' ||
            std::string_view(":-[{,?").find(prevSignificant_) != std::string_view::npos)) {
        return true;  // A quote inside a plain scalar ("don't").
      }
      // Character literals are skipped, not read as prose, but they must be followed to their end:
      // the quote in '"' would otherwise open a string.
      if (c == '\'' && cLike() && language_ != CodeLanguage::kJs) {
        if (language_ == CodeLanguage::kCpp && isAsciiDigit(prev_)) return true;  // 1'000
        skipNext_ = false;
        state_ = language_ == CodeLanguage::kRust ? kRustChar : kChar;
        return true;
      }
      // These languages have triple quotes, so one quote does not yet tell which string it opens;
      // kQuotes counts on, perhaps into the next chunk.
      if (language_ == CodeLanguage::kPython || language_ == CodeLanguage::kJava ||
          language_ == CodeLanguage::kCs) {
        quote_ = c;
        count_ = 1;
        state_ = kQuotes;
        return true;
      }
      out.gap();
      startString(c, false);
      return true;
    case '`':
      out.gap();
      startString('`', false);
      return true;
    case '{':
      // Braces are counted for the innermost open template expression, which starts at 1 for its
      // "${". In `${f({a: 1})}` the count goes 1, 2, 1, 0, and at 0 the template's text resumes.
      if (templates_ > 0) ++braces_[templates_ - 1];
      return true;
    case '}':
      if (templates_ > 0 && --braces_[templates_ - 1] == 0) {
        --templates_;
        // Any strings inside the expression have overwritten the string flags, so they are set up
        // afresh for the outer template.
        startString('`', false);
      }
      return true;
    case '\\':
      // An escaped quote or '#' in code opens nothing; the flag lasts into the next chunk if the
      // backslash ends this one.
      skipNext_ = true;
      return true;
    case '<':
      // Shell: "<<" may open a here-document (not "<<<", a here-string).
      if (language_ == CodeLanguage::kShell) {
        count_ = 0;
        state_ = kHereOpen;
      }
      return true;
    case '[':
      // CMake bracket argument [=*[ ... ]=*]: not prose.
      count_ = 0;
      rawProse_ = false;
      state_ = kBracketOpen;
      return true;
    case 'R':
      // The 'R' must begin the identifier or follow an encoding prefix, as in LR, uR, UR or u8R.
      // With "FOOR" the length is 3, and the 'R' is just a letter.
      if (identLen_ == 0 ||
          (identLen_ <= 2 && (prev_ == 'L' || prev_ == 'u' || prev_ == 'U' || prev_ == '8'))) {
        count_ = 0;
        state_ = kRawPrefix;
      }
      return true;
    case 'r':
      // Accepts r"..." and br"..."; the 'r' inside a longer name such as "for" opens nothing.
      if (identLen_ == 0 || (identLen_ == 1 && prev_ == 'b')) {
        count_ = 0;
        state_ = kRawPrefix;
      }
      return true;
    case '@':
      state_ = kAt;
      return true;
    default:
      return true;
  }
}

// A state machine that takes the input in chunks cut at any byte: whatever a decision needs from
// earlier bytes is kept in members, not locals. `at` is the input offset of the chunk's first
// byte. Each pass either consumes bytes or changes state; a branch that changes state without
// advancing `i` hands the same byte to the new state.
void CodeReading::read(std::string_view b, std::uint64_t at, ProseSink& sink) {
  ChunkOut out(b, at, sink);
  const std::size_t n = b.size();
  std::size_t i = 0;
  while (i < n) {
    const char c = b[i];
    switch (state_) {
      case kCode: {
        if (skipNext_) {
          skipNext_ = false;
          noteCode(b.substr(i, 1));
          ++i;
          break;
        }
        std::size_t j = codeStops_.scan(b, i);
        noteCode(b.substr(i, j - i));
        i = j;
        if (i == n) break;
        const char s = b[i++];
        codeByte(s, out);
        // When the byte opened something else it is not noted. So in kSlash `prevSignificant_` is
        // still the byte before the slash, on which the choice between regex and division rests.
        if (state_ == kCode || state_ == kRawPrefix || state_ == kAt) {
          noteCode(std::string_view(&s, 1));
        }
        break;
      }
      case kSlash:
        if (c == '/') {
          state_ = kLineComment;
          ++i;
        } else if (c == '*') {
          depth_ = 1;
          star_ = false;
          inClass_ = false;
          state_ = kBlockComment;
          ++i;
        } else {
          state_ = kCode;
          // After an operator, an opening bracket or a line start a value is expected, so "x =
          // /'/" holds a regex, whose quote must not open a string. After a name or ')', as in "a
          // / b", the slash divides.
          if (language_ == CodeLanguage::kJs &&
              std::string_view("(,=:[!&|?{};\n").find(prevSignificant_) != std::string_view::npos) {
            inClass_ = false;
            skipNext_ = false;
            state_ = kRegex;
          } else {
            prev_ = prevSignificant_ = '/';
            identLen_ = 0;
          }
        }
        break;
      case kLineComment: {
        std::size_t j = findByte(b, i, '\n');
        out.prose(i, j);
        // The newline is left for kCode, which notes it, so that a '#' on the next line is seen as
        // first on its line.
        i = j;
        if (i < n) {
          out.gap();
          state_ = kCode;
        }
        break;
      }
      case kBlockComment: {
        // star_: the byte before was '*'; inClass_: it was '/' (Rust comments nest).
        if (star_) {
          star_ = false;
          if (c == '/') {
            ++i;
            if (--depth_ == 0) {
              out.gap();
              state_ = kCode;
              prev_ = prevSignificant_ = '/';
              identLen_ = 0;
            }
            break;
          }
        } else if (inClass_) {
          inClass_ = false;
          if (c == '*' && language_ == CodeLanguage::kRust) {
            ++depth_;
            ++i;
            break;
          }
        }
        std::size_t j = i;
        while (j < n && b[j] != '*' && b[j] != '/') ++j;
        out.prose(i, j);
        i = j;
        if (i == n) break;
        star_ = b[i] == '*';
        inClass_ = b[i] == '/';
        out.prose(i);  // A lone '*' or '/' is punctuation of the comment.
        ++i;
        break;
      }
      case kDirective:
        // count_ is 1 once the directive is known to name a file, 2 inside a name that ends
        // with `directiveClose_`, 3 for a name given some other way: the name is skipped,
        // and a comment after it on the line is read.
        if (count_ == 1) {
          if (c == ' ' || c == '\t') {
            ++i;
          } else if (c == '<' || c == '"') {
            directiveClose_ = c == '<' ? '>' : '"';
            count_ = 2;
            ++i;
          } else {
            count_ = 3;
          }
        } else if (count_ == 2) {
          // A newline is not consumed, so a name without its closing mark costs no more than its
          // own line.
          if (c == directiveClose_ || c == '\n') {
            if (c != '\n') ++i;
            count_ = 0;
            state_ = kCode;
          } else {
            ++i;
          }
        } else if (count_ == 3) {
          i = findByte(b, i, '\n');
          if (i < n) {
            count_ = 0;
            state_ = kCode;
          }
        } else if (isAsciiLetter(c) && small_.push(c)) {
          ++i;
        } else if ((c == ' ' || c == '\t') && small_.empty()) {
          ++i;
        } else if (small_.view() == "include" || small_.view() == "import" ||
                   small_.view() == "include_next") {
          count_ = 1;
        } else {
          // Another directive, such as "#define", is read on as code, so strings and comments on
          // its line are still found.
          state_ = kCode;
        }
        break;
      case kHereOpen:
        // count_: '<'s seen after the first; then the delimiter word in end_.
        if (count_ == 0) {
          if (c != '<') {
            state_ = kCode;
            break;
          }
          count_ = 1;
          ++i;
          end_.clear();
          quote_ = 0;
          star_ = false;  // "<<-": the closing line may be indented with tabs.
          break;
        }
        if (end_.empty() && quote_ == 0 && !star_ && c == '-') {
          star_ = true;
          ++i;
        } else if (end_.empty() && quote_ == 0 && (c == ' ' || c == '\t')) {
          ++i;
        } else if (end_.empty() && quote_ == 0 && (c == '\'' || c == '"')) {
          quote_ = c;
          ++i;
        } else if (c == quote_ && quote_ != 0) {
          // For <<-'EOF' the steps are: second '<' sets `count_` to 1, '-' sets `star_`, the quote
          // is kept in `quote_`, E, O and F go to `end_`, and the closing quote sets `count_` to
          // 2. No more bytes can then join the word, and the next one leads to the body.
          quote_ = 0;
          count_ = 2;  // The word ended.
          ++i;
        } else if (count_ == 1 && (isIdentByte(c) || (quote_ && c != '\n')) &&
                   !(end_.empty() && isAsciiDigit(c)) && c != '<') {
          if (!end_.push(c)) {
            state_ = kCode;  // Too long for a delimiter: read on as code.
            break;
          }
          ++i;
        } else if (end_.empty()) {
          state_ = kCode;  // "<<<", "1 << 2": no here-document.
        } else {
          count_ = 2;
          matched_ = 0;
          state_ = kHereBody;
          inClass_ = false;  // Not yet past the line that opened it.
        }
        break;
      case kHereBody:
        // The rest of the opening line, then lines up to the one that is the delimiter:
        // inClass_ says the opening line has ended; matched_ counts the delimiter bytes
        // matched at the start of this line (kNone once the line cannot match).
        if (!inClass_) {
          i = findByte(b, i, '\n');
          if (i < n) {
            ++i;
            inClass_ = true;
            matched_ = 0;
          }
          break;
        }
        ++i;
        if (c == '\n') {
          // The whole line must equal the delimiter. With "EOF", the line "EO" ends at 2 of 3
          // matched, and in "EOFX" the 'X' finds nothing left to match, so neither closes the
          // body.
          if (matched_ == end_.size()) {
            out.gap();
            state_ = kCode;
            // The next line starts as if after a line end, so a '#' there opens a comment.
            prev_ = prevSignificant_ = '\n';
            identLen_ = 0;
          }
          matched_ = 0;
        } else if (matched_ == 0 && star_ && c == '\t') {
          // Leading tabs of "<<-".
        } else if (matched_ < end_.size() && c == end_[matched_]) {
          ++matched_;
        } else {
          matched_ = 99;  // This line is no delimiter: skip it.
          std::size_t j = findByte(b, i, '\n');
          i = j;
        }
        break;
      case kHash:
        if (c == '[') {
          count_ = 0;
          rawProse_ = true;
          state_ = kBracketOpen;
          ++i;
        } else {
          state_ = kLineComment;
        }
        break;
      case kBracketOpen:
        if (c == '=') {
          // `rawProse_` also remembers where the bracket came from: after '#' a failed opening is
          // still a line comment, elsewhere it is code.
          if (++count_ > 16) state_ = rawProse_ ? kLineComment : kCode;
          ++i;
        } else if (c == '[') {
          end_.clear();
          // The closing mark must have as many '=' as the opening: "[==[" gives "]==]".
          end_.push(']');
          for (int k = 0; k < count_; ++k) end_.push('=');
          end_.push(']');
          matched_ = 0;
          state_ = kRawEnd;
          if (rawProse_) out.gap();
          ++i;
        } else {
          state_ = rawProse_ ? kLineComment : kCode;
        }
        break;
      case kRawEnd: {
        const auto ended = [&](char last) {
          out.gap();
          state_ = kCode;
          prev_ = prevSignificant_ = last;
          identLen_ = 0;
        };
        // Nothing of the end mark is matched yet, so everything up to its first byte is content:
        // prose for a raw string or bracket comment, skipped for a bracket argument.
        if (matched_ == 0) {
          std::size_t j = findByte(b, i, end_[0]);
          if (rawProse_) out.prose(i, j);
          i = j;
          if (i == n) break;
          matched_ = 1;
          ++i;
          if (matched_ == end_.size()) ended(end_[0]);  // A one-byte end: Rust's r"...".
          break;
        }
        if (c == end_[matched_]) {
          ++i;
          if (++matched_ == end_.size()) ended(c);
        } else {
          // Starting over from `c` alone is enough, because the first byte of `end_` comes again,
          // if at all, only as its last. Looking for "]==]" in "]=]==]", the match fails at the
          // second ']', restarts there and succeeds.
          matched_ = 0;  // c is read again: it may start the end.
        }
        break;
      }
      case kRawPrefix:
        if (language_ == CodeLanguage::kCpp) {
          if (c == '"') {
            small_.clear();
            state_ = kCppDelim;
            ++i;
          } else {
            state_ = kCode;
          }
          break;
        }
        if (c == '#' && count_ < 16) {
          ++count_;
          ++i;
        } else if (c == '"') {
          end_.clear();
          end_.push('"');
          // r##"..."## ends at a quote followed by two '#', so a lone quote inside it is content.
          for (int k = 0; k < count_; ++k) end_.push('#');
          matched_ = 0;
          rawProse_ = true;
          out.gap();
          state_ = kRawEnd;
          ++i;
        } else {
          state_ = kCode;
          // A raw identifier such as r#type: the '#' parted it from the 'r', so the name after it
          // is counted from zero.
          if (count_ > 0) identLen_ = 0;
        }
        break;
      case kCppDelim:
        // Tested before the length limit, so a delimiter of exactly 16 bytes is still accepted.
        // R"x( gives the end mark )x" here.
        if (c == '(') {
          end_.clear();
          end_.push(')');
          for (std::size_t k = 0; k < small_.size(); ++k) end_.push(small_[k]);
          end_.push('"');
          matched_ = 0;
          rawProse_ = true;
          out.gap();
          state_ = kRawEnd;
          ++i;
        } else if (c == ' ' || c == ')' || c == '\\' || c == '\n' || small_.size() >= 16) {
          out.gap();
          startString('"', false);  // Not a raw string after all: read it as a plain one.
        } else {
          small_.push(c);
          ++i;
        }
        break;
      case kAt:
        if (c == '"') {
          out.gap();
          startString('"', false);
          // These must come after startString(), which would reset them. In a verbatim string a
          // backslash is plain text and a doubled quote stands for one.
          escapes_ = false;
          doubled_ = true;
          multiline_ = true;
          ++i;
        } else if (c == '$') {
          ++i;
        } else {
          state_ = kCode;
        }
        break;
      case kQuotes:
        if (c == quote_ && count_ < 3) {
          // `count_` came in as 1 for the opening quote. A third quote in a row opens a
          // triple-quoted string; any other byte after one quote opens a plain string, and after
          // two shows that the string was empty.
          if (++count_ == 3) {
            out.gap();
            startString(quote_, true);
          }
          ++i;
        } else if (count_ == 2) {
          out.gap();  // An empty string.
          state_ = kCode;
          prev_ = prevSignificant_ = quote_;
          identLen_ = 0;
        } else {
          out.gap();
          startString(quote_, false);
        }
        break;
      case kString: {
        // A quote seen earlier is judged by the byte after it. `count_` is 1 after a possible
        // closing quote of a doubling string, or counts the quotes in a row of a triple-quoted
        // one.
        if (count_ > 0 && c != quote_) {
          if (doubled_) {
            endString(out);  // The quote was the closing one.
            break;
          }
          count_ = 0;  // Quotes inside a triple-quoted string.
        }
        std::size_t j = stringStops_.scan(b, i);
        out.prose(i, j);
        i = j;
        if (i == n) break;
        const char s = b[i];
        const std::uint64_t sAt = at + i;
        ++i;
        if (s == quote_) {
          if (doubled_) {
            if (count_ == 1) {
              count_ = 0;
              // In YAML's 'it''s' the second quote shows that the first did not close the string.
              // One quote goes out as text, standing for two input bytes that begin at the first.
              out.standIn(std::string_view(&quote_, 1), sAt - 1, 2);
            } else {
              count_ = 1;
            }
          } else if (triple_) {
            if (++count_ == 3) endString(out);
          } else {
            endString(out);
          }
        } else if (s == '\\') {
          if (escapes_) {
            out.gap();
            state_ = kEscape;
          } else {
            out.prose(i - 1);
          }
        } else if (s == '\n') {
          if (multiline_) {
            out.prose(i - 1);
          } else {
            // An unclosed string ends with its line. The newline is put back for kCode, so a stray
            // quote cannot turn the rest of the file into prose.
            --i;
            endString(out);
          }
        } else if (s == '%' || s == '{') {
          // The placeholder is held back until its end is known. Its input offset is kept too,
          // since it may end in a later chunk.
          small_.clear();
          small_.push(s);
          smallAt_ = sAt;
          state_ = s == '%' ? kPercent : kBrace;
        } else if (s == '$') {
          smallAt_ = sAt;
          state_ = kDollar;
        }
        break;
      }
      case kEscape:
        // The escaped byte is consumed whatever it is, so an escaped quote does not close the
        // string and an escaped newline does not end a single-line one. The gap made at the
        // backslash keeps "a\nb" from being read as "anb".
        ++i;
        state_ = kString;
        if (c == 'x') {
          digits_ = 2;
          state_ = kEscapeDigits;
        } else if (c == 'u' || c == 'U') {
          digits_ = c == 'u' ? 4 : 8;
          state_ = kEscapeDigits;
        } else if (c == 'N' && language_ == CodeLanguage::kPython) {
          digits_ = 0;
          state_ = kEscapeDigits;
        } else if (c >= '0' && c <= '7') {
          // Negative counts mark octal and run up to 0: for \101 the first digit sets -2, the next
          // two make -1 and 0, and the text resumes. Being negative also keeps a '{' after an
          // octal escape from opening a braced one.
          digits_ = -2;  // Octal: two more digits at most.
          state_ = kEscapeDigits;
        }
        break;
      case kEscapeDigits:
        if (c == '{' && digits_ >= 0) {
          state_ = kEscapeBrace;
          ++i;
        } else if (digits_ > 0 && isHexDigit(c)) {
          --digits_;
          ++i;
        } else if (digits_ < 0 && c >= '0' && c <= '7') {
          ++digits_;
          ++i;
        } else {
          state_ = kString;
          break;
        }
        if (digits_ == 0 && state_ == kEscapeDigits) state_ = kString;
        break;
      case kEscapeBrace:
        if (c == '}' || c == quote_ || c == '\n' || ++digits_ > 40) {
          if (c == '}') ++i;
          state_ = kString;
          out.gap();
        } else {
          ++i;
        }
        break;
      case kPercent:
        if (small_.size() >= 2 && small_[1] == '(' && small_.back() != ')') {
          // Inside "%(name)": every byte up to ')' is the name, conversion letters too.
          if (c != quote_ && c != '\n' && c != '\\' && small_.push(c)) {
            ++i;
          } else {
            dropHeld(out);
          }
        } else if (kConversions.has(c) || (c == '%' && small_.size() == 1)) {
          out.gap();
          small_.clear();
          state_ = kString;
          ++i;
        } else if ((kModifiers.has(c) || (c == '(' && small_.size() == 1)) && small_.push(c)) {
          ++i;
        } else {
          dropHeld(out);
        }
        break;
      case kBrace:
        if (c == '{' && small_.size() == 1) {
          out.standIn("{", smallAt_, 2);  // "{{" prints one brace.
          small_.clear();
          state_ = kString;
          ++i;
        } else if (c == '}') {
          out.gap();
          small_.clear();
          state_ = kString;
          ++i;
        } else if (kBraceNameBytes.has(c) && c != quote_ && small_.push(c)) {
          ++i;
        } else {
          dropHeld(out);
        }
        break;
      case kDollar:
        if (dollar_ == 't') {
          if (c == '{') {
            ++i;
            out.gap();
            if (templates_ < 16) {
              // The expression is read as code, so comments and strings within it are found. Its
              // brace count starts at 1 for this '{', and codeByte() returns to the template when
              // it reaches 0.
              braces_[templates_++] = 1;
              state_ = kCode;
              // A '/' right after "${" then opens a regex.
              prevSignificant_ = '{';
            } else {
              depth_ = 1;
              quote_ = '}';
              state_ = kVarGroup;  // Too deep to follow: skip to its end.
              small_.clear();
              small_.push('{');
            }
          } else {
            out.heldText("$", smallAt_);
            state_ = kString;
          }
        } else if (c == '{' || c == '(') {
          out.gap();
          depth_ = 1;
          small_.clear();
          small_.push(c);
          state_ = kVarGroup;
          ++i;
        } else if (isIdentByte(c)) {
          // The byte is not consumed: kVarName skips the name from its first byte, so "$HOME/bin"
          // leaves "/bin" as text.
          out.gap();
          state_ = kVarName;
        } else if (std::string_view("@*#?$!-").find(c) != std::string_view::npos) {
          out.gap();
          state_ = kString;
          ++i;
        } else {
          // A '$' that names nothing is text. The byte after it is read again in kString, where it
          // may be the closing quote.
          out.heldText("$", smallAt_);
          state_ = kString;
        }
        break;
      case kVarName:
        if (isIdentByte(c)) {
          ++i;
        } else {
          out.gap();
          state_ = kString;
        }
        break;
      case kVarGroup: {
        // `small_` holds the opening bracket, and only that kind is counted: "${a:-${b}}" goes 1,
        // 2, 1, 0.
        const char open = small_[0];
        const char close = open == '(' ? ')' : '}';
        if (c == open) {
          ++depth_;
        } else if (c == close && --depth_ == 0) {
          out.gap();
          state_ = kString;
          if (dollar_ == 't') startString('`', false);
        }
        ++i;
        break;
      }
      case kChar:
        ++i;
        if (skipNext_) {
          skipNext_ = false;
        } else if (c == '\\') {
          skipNext_ = true;
        } else if (c == '\'' || c == '\n') {
          state_ = kCode;
          prev_ = prevSignificant_ = c;
          identLen_ = 0;
        }
        break;
      case kRustChar:
        ++i;
        if (c == '\\') {
          skipNext_ = true;
          state_ = kChar;
        } else if (c == '\n') {
          state_ = kCode;
        } else {
          state_ = kRustCharEnd;
        }
        break;
      case kRustCharEnd:
        // For 'é' the first byte was consumed in kRustChar, and the continuation byte is passed
        // over here before the closing quote is looked for.
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) {
          ++i;  // The rest of a UTF-8 character.
        } else if (c == '\'') {
          ++i;
          state_ = kCode;
          prev_ = prevSignificant_ = c;
          identLen_ = 0;
        } else {
          state_ = kCode;  // A lifetime: 'a.
          // The lifetime's first byte is already consumed, so it is counted as an identifier of
          // length 1. With 'a' as the previous byte, the 'r' in a lifetime such as 'br is not
          // taken for the prefix of a raw string.
          prev_ = 'a';
          identLen_ = 1;
        }
        break;
      case kRegex:
        ++i;
        if (skipNext_) {
          skipNext_ = false;
        } else if (c == '\\') {
          skipNext_ = true;
        } else if (c == '[') {
          inClass_ = true;
        } else if (c == ']') {
          // Inside a class a '/' does not end the regex: /[/"]/ runs to its last slash.
          inClass_ = false;
        } else if ((c == '/' && !inClass_) || c == '\n') {
          state_ = kCode;
          prev_ = prevSignificant_ = '/';
          identLen_ = 0;
        }
        break;
    }
  }
}

// Call once after the last chunk. A '%', '{' or '$' still held can no longer become a placeholder,
// so it is given out as text. The reading then returns to plain code at a line start, so leftovers
// of one input, such as an unclosed string or template, do not affect the next.
void CodeReading::finish(ProseSink& sink) {
  ChunkOut out(std::string_view(), 0, sink);
  if (state_ == kPercent || state_ == kBrace) dropHeld(out);
  if (state_ == kDollar && dollar_ != 0) out.heldText("$", smallAt_);
  state_ = kCode;
  templates_ = 0;
  prev_ = prevSignificant_ = '\n';
  identLen_ = 0;
  skipNext_ = false;
}

}  // namespace spellcheck
