#include "pipe_mode.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>

#include "bounded_reader.h"
#include "dictionary_file.h"
#include "eight_bit_text.h"
#include "known_word.h"
#include "prose_words.h"
#include "reading.h"
#include "text_words.h"
#include "unicode.h"

namespace spellcheck {

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isTextSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isTextSpace(text.back())) text.remove_suffix(1);
  return text;
}

// How a command puts a word into the run's words.
enum class Keep {
  AsTyped,    // "*WORD": appended as typed.
  LowerCase,  // "&WORD": appended with every ASCII letter lowered.
  ThisRun,    // "@WORD": accepted until the run ends, never written.
};

class PipeSession : private WordSink {
 public:
  PipeSession(Console& console, PipeSetup& words)
      : console_(console),
        words_(words),
        reading_(readingFor(words.mode, "")),
        splitter_(*this, &words.words.signs()) {
    if (words.charset != nullptr) eightBit_.emplace(words.charset);
  }

  // Answers or obeys the lines of `input` until it ends, after `banner`. Returns false
  // after trouble.
  bool run(LinePieceReader& input, const std::string& banner);

 private:
  // Starts a line with its first piece: obeys a command, or tells where checking starts.
  // Returns whether the line is to be checked.
  bool startLine(const LinePiece& piece);
  // Hands `text`, which starts `offset` bytes into the line, to the reading; the words
  // it finds are answered as they come.
  void checkText(std::string_view text, std::size_t offset, bool last);
  // Counts the piece's characters up to its byte `upTo`, while they are valid UTF-8.
  void countCharacters(std::size_t upTo);
  // Ends the line being checked, `length` bytes long: its last word is answered.
  void endLine(std::size_t length);
  // Writes the answer for one word of the line.
  void word(const ProseWord& found) override;
  // "+" and "-": TeX input from now on, or the reading the run began with.
  void readTex(bool tex);
  // Puts the word a command line names (the rest of its line) into the run's words.
  void takeWord(std::string_view rest, bool wholeLine, Keep how);
  void refuseWord(const char* what, std::string_view word, const char* why);
  // Tells of `trouble` on the console's errors handle; the run has had trouble.
  void complain(const std::string& trouble);

  // With --encoding: `piece`, read in the 8-bit set, as the UTF-8 piece it stands for, its
  // offset counted in the UTF-8 line. Its text is in converted_ until the next call.
  LinePiece decoded(const LinePiece& piece);
  // Writes an answer, in the 8-bit set when there is one.
  void writeAnswer(std::string_view answer);

  Console& console_;
  PipeSetup& words_;
  std::optional<EightBitText> eightBit_;
  std::string converted_;           // The piece decoded(), and an answer encoded.
  std::size_t originalBefore_ = 0;  // Bytes of the line as read up to the last piece's end.
  std::size_t decodedBefore_ = 0;   // The same in the UTF-8 line.
  // The reading the lines go through, and the words of the prose it finds. Its state (an
  // open tag, a TeX comment, a code fence) carries from one line to the next.
  std::unique_ptr<Reading> reading_;
  ProseWords splitter_;
  bool tex_ = false;          // "+" has switched to TeX input.
  std::uint64_t lineAt_ = 0;  // Where the line being checked starts, counting every line
                              // handed to the reading as if one document.
  // A word's offset counts characters while its line, up to the word, is valid UTF-8 (as
  // aspell and hunspell count them), and bytes from the first invalid byte on, or once
  // the rest of an overlong token was skipped. The piece being read starts pieceAt_ into
  // the document and pieceChars_ characters into its line; countedBytes_ of its bytes,
  // countedChars_ characters, are known valid; lineValid_ is false from the first
  // invalid byte of the line on.
  bool lineValid_ = true;
  std::string_view piece_;
  std::uint64_t pieceAt_ = 0;
  std::size_t pieceChars_ = 0;
  std::size_t countedBytes_ = 0;
  std::size_t countedChars_ = 0;
  // The last token of the piece before, which its words may be handed over only with the
  // next piece: its bytes, where it starts in the document and in characters, and whether
  // the line was valid up to it.
  std::string tail_;
  std::uint64_t tailAt_ = 0;
  std::size_t tailChars_ = 0;
  bool tailValid_ = false;
  bool terse_ = false;
  // Stored forms of the words accepted with "@WORD" and not written since: a later
  // "*WORD" writes them although the tree holds them.
  std::set<std::string, std::less<>> acceptedOnly_;
  std::string answer_;  // The answer being written, reused from word to word.
  bool trouble_ = false;
};

bool PipeSession::run(LinePieceReader& input, const std::string& banner) {
  console_.write(banner);
  console_.flush();
  if (console_.failed()) return true;
  LinePiece read;
  LinePiece piece;
  bool checking = false;  // The current line is being checked, not obeyed.
  for (;;) {
    const PieceResult result = input.next(read);
    if (result == PieceResult::End) break;
    if (result == PieceResult::Error) {
      complain("spellcheck: standard input: " + input.failure() + "\n");
      break;
    }
    piece = eightBit_ ? decoded(read) : read;
    std::size_t skip = 0;
    if (piece.first) {
      checking = startLine(piece);
      if (checking && !piece.text.empty() && piece.text.front() == '^') skip = 1;
    }
    if (!checking) continue;
    checkText(piece.text.substr(skip), piece.offset + skip, piece.last);
    if (piece.last) {
      endLine(piece.offset + piece.text.size());
      console_.write("\n");
      console_.flush();
      if (console_.failed()) break;
    }
  }
  return !trouble_;
}

LinePiece PipeSession::decoded(const LinePiece& piece) {
  if (piece.first) originalBefore_ = decodedBefore_ = 0;
  // Bytes skipped since the last piece (the rest of a cut token) are counted as they were.
  const std::size_t offset = decodedBefore_ + (piece.offset - originalBefore_);
  converted_.clear();
  eightBit_->decode(piece.text, converted_);
  originalBefore_ = piece.offset + piece.text.size();
  decodedBefore_ = offset + converted_.size();
  LinePiece utf8 = piece;
  utf8.text = converted_;
  utf8.offset = offset;
  return utf8;
}

void PipeSession::writeAnswer(std::string_view answer) {
  if (!eightBit_) {
    console_.write(answer);
    return;
  }
  std::string encoded;
  eightBit_->encode(answer, encoded);
  console_.write(encoded);
}

bool PipeSession::startLine(const LinePiece& piece) {
  if (piece.text.empty()) return true;
  const std::string_view rest = piece.text.substr(1);
  const bool wholeLine = piece.last;
  switch (piece.text.front()) {
    case '*':
      takeWord(rest, wholeLine, Keep::AsTyped);
      return false;
    case '&':
      takeWord(rest, wholeLine, Keep::LowerCase);
      return false;
    case '@':
      takeWord(rest, wholeLine, Keep::ThisRun);
      return false;
    case '!':
      terse_ = true;
      return false;
    case '%':
      terse_ = false;
      return false;
    // Every added word is on the disk once its line is read, so "#" (save) has nothing
    // left to do; the formatter and verbose modes change nothing in how words are read.
    case '+':
      readTex(true);
      return false;
    case '-':
      readTex(false);
      return false;
    case '#':
    case '~':
    case '`':
      return false;
    default:
      return true;
  }
}

void PipeSession::checkText(std::string_view text, std::size_t offset, bool last) {
  const bool first = piece_.data() == nullptr;
  // Before the first piece there is only the '^' that may start the line; between two
  // pieces, nothing unless the rest of an overlong token was skipped.
  if (!first && pieceAt_ + piece_.size() != lineAt_ + offset) lineValid_ = tailValid_ = false;
  pieceChars_ = first ? offset : pieceChars_ + countedChars_;
  piece_ = text;
  pieceAt_ = lineAt_ + offset;
  countedBytes_ = countedChars_ = 0;
  reading_->read(text, pieceAt_, splitter_);
  if (last) return;
  // The piece's last token may go on in the next piece (a piece is cut before a carriage
  // return); its words are answered then.
  std::size_t tailStart = piece_.size();
  while (tailStart > 0 && !isTextSpace(piece_[tailStart - 1])) --tailStart;
  countCharacters(tailStart);
  tailAt_ = pieceAt_ + tailStart;
  tailChars_ = pieceChars_ + countedChars_;
  tailValid_ = lineValid_ && countedBytes_ == tailStart;
  tail_.assign(piece_.substr(tailStart));
  countCharacters(piece_.size());
}

void PipeSession::countCharacters(std::size_t upTo) {
  while (lineValid_ && countedBytes_ < upTo) {
    const unicode::Decoded character = unicode::decodeUtf8(piece_, countedBytes_);
    if (!character.valid) {
      lineValid_ = false;
      break;
    }
    countedBytes_ += character.length;
    ++countedChars_;
  }
}

void PipeSession::endLine(std::size_t length) {
  reading_->read("\n", lineAt_ + length, splitter_);
  // Past the line end, which a carriage return may have come before.
  lineAt_ += length + 2;
  lineValid_ = true;
  tailValid_ = false;
  piece_ = std::string_view();
}

void PipeSession::readTex(bool tex) {
  if (tex == tex_) return;
  tex_ = tex;
  reading_->finish(splitter_);
  splitter_.finish();
  reading_ = readingFor(tex ? "tex" : words_.mode, "");
}

void PipeSession::word(const ProseWord& found) {
  // A word a reading hands over only after its line was answered is not answered again.
  if (found.at < lineAt_) return;
  std::size_t at = static_cast<std::size_t>(found.at - lineAt_);
  if (found.at >= pieceAt_) {
    countCharacters(std::min<std::size_t>(found.at - pieceAt_, piece_.size()));
    if (lineValid_) at = pieceChars_ + countedChars_;
  } else if (tailValid_ && found.at >= tailAt_) {
    // A word of the piece before's last token: counted in the copy kept of it.
    std::size_t bytes = 0;
    std::size_t characters = 0;
    const std::size_t upTo = std::min<std::size_t>(found.at - tailAt_, tail_.size());
    while (bytes < upTo) {
      const unicode::Decoded character = unicode::decodeUtf8(tail_, bytes);
      if (!character.valid) break;
      bytes += character.length;
      ++characters;
    }
    if (bytes >= upTo) at = tailChars_ + characters;
  }
  const std::string_view word = found.word;
  {
    if (words_.words.knows(LookupRule::TextForms, found.lookup)) {
      if (!terse_) console_.write("*\n");
      return;
    }
    const std::vector<std::string> suggestions =
        words_.suggest ? words_.suggest(word) : std::vector<std::string>();
    answer_.clear();
    answer_ += suggestions.empty() ? "# " : "& ";
    answer_ += word;
    answer_ += ' ';
    if (!suggestions.empty()) {
      answer_ += std::to_string(suggestions.size());
      answer_ += ' ';
    }
    answer_ += std::to_string(at);
    for (std::size_t i = 0; i < suggestions.size(); ++i) {
      answer_ += i == 0 ? ": " : ", ";
      answer_ += suggestions[i];
    }
    answer_ += '\n';
    writeAnswer(answer_);
  }
}

void PipeSession::takeWord(std::string_view rest, bool wholeLine, Keep how) {
  const char* what = how == Keep::ThisRun ? "accept" : "add";
  if (!wholeLine) return refuseWord(what, trimmed(rest).substr(0, MaxWordLength), "line too long");
  const std::string_view named = trimmed(rest);
  if (named.empty()) return;
  for (const char byte : named) {
    if (isTextSpace(byte)) return refuseWord(what, named, "not one word");
    // It would end the word at that byte in every list it were written to.
    if (byte == '\0') return refuseWord(what, named, "it holds a NUL byte");
  }
  const std::optional<WordSpan> span = wordIn(named);
  if (!span) {
    return refuseWord(what, named,
                      named.size() > MaxWordLength ? "longer than a word list line holds (79 bytes)"
                                                   : "not a word");
  }
  std::string word(named.substr(span->start, span->length));
  if (how == Keep::LowerCase) word = unicode::toLowerUtf8(word);
  // Kept as written: the lists' words are, and their capitals say what they accept.
  const std::string& stored = word;
  const bool held = words_.words.treeHolds(stored);
  if (how == Keep::ThisRun) {
    if (!held) acceptedOnly_.insert(stored);
  } else if (!held || acceptedOnly_.count(stored) != 0) {
    std::string reason;
    if (words_.addPath.empty()) {
      complain("spellcheck: cannot add '" + word + "': " + NoPersonalListReason + "\n");
    } else if ((!words_.makeAddFolders || makeFoldersOf(words_.addPath, &reason)) &&
               appendListWord(words_.addPath, word, {}, &reason)) {
      acceptedOnly_.erase(stored);
    } else {
      // Accepted for the run all the same: the editor shows it as accepted.
      complain("spellcheck: " + words_.addPath + ": cannot add '" + word + "': " + reason + "\n");
    }
  }
  if (held) return;
  words_.words.add(stored, word);
  if (words_.learn) words_.learn(stored);
}

void PipeSession::refuseWord(const char* what, std::string_view word, const char* why) {
  complain(std::string("spellcheck: cannot ") + what + " '" + std::string(word) + "': " + why +
           "\n");
}

void PipeSession::complain(const std::string& trouble) {
  console_.complain(trouble);
  trouble_ = true;
}

}  // namespace

std::string pipeBanner(std::string_view version) {
  return std::string("@(#) International Ispell Version 3.1.20 (but really spellcheck ")
      .append(version)
      .append(")\n");
}

bool runPipeMode(LinePieceReader& input, Console& console, PipeSetup& setup,
                 std::string_view version) {
  PipeSession session(console, setup);
  return session.run(input, pipeBanner(version));
}

}  // namespace spellcheck
