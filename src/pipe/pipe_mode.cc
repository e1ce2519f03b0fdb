#include "pipe_mode.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>

#include "ascii.h"
#include "bounded_reader.h"
#include "dictionary_file.h"
#include "known_word.h"
#include "prose_words.h"
#include "reading.h"
#include "text_reading.h"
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

// The reading `mode` names; plain text when it names none.
std::unique_ptr<Reading> readingFor(const std::string& mode) {
  std::unique_ptr<Reading> reading = makeReading(mode);
  if (!reading) reading = std::make_unique<TextReading>();
  return reading;
}

class PipeSession : private WordSink {
 public:
  PipeSession(Console& console, PipeSetup& words)
      : console_(console), words_(words), reading_(readingFor(words.mode)), splitter_(*this) {}

  // Answers or obeys the lines of `input` until it ends, after `banner`. Returns false
  // after trouble.
  bool run(LinePieceReader& input, const std::string& banner);

 private:
  // Starts a line with its first piece: obeys a command, or tells where checking starts.
  // Returns whether the line is to be checked.
  bool startLine(const LinePiece& piece);
  // Hands `text`, which starts `offset` bytes into the line, to the reading; the words
  // it finds are answered as they come.
  void checkText(std::string_view text, std::size_t offset);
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

  Console& console_;
  PipeSetup& words_;
  // The reading the lines go through, and the words of the prose it finds. Its state (an
  // open tag, a TeX comment, a code fence) carries from one line to the next.
  std::unique_ptr<Reading> reading_;
  ProseWords splitter_;
  bool tex_ = false;          // "+" has switched to TeX input.
  std::uint64_t lineAt_ = 0;  // Where the line being checked starts, counting every line
                              // handed to the reading as if one document.
  // Offsets count characters while the line, as far as it has been read, is valid UTF-8
  // (as aspell and hunspell count them), else bytes. The piece being read starts
  // pieceAt_ into the document, and pieceChars_ characters into its line; of its bytes,
  // countedBytes_ have been counted, countedChars_ characters.
  bool lineValid_ = true;
  std::string_view piece_;
  std::uint64_t pieceAt_ = 0;
  std::size_t pieceChars_ = 0;
  std::size_t countedBytes_ = 0;
  std::size_t countedChars_ = 0;
  std::size_t pieceLength_ = 0;  // The characters of the whole piece, once it is read.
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
  LinePiece piece;
  bool checking = false;  // The current line is being checked, not obeyed.
  for (;;) {
    const PieceResult result = input.next(piece);
    if (result == PieceResult::End) break;
    if (result == PieceResult::Error) {
      complain("spellcheck: standard input: " + input.failure() + "\n");
      break;
    }
    std::size_t skip = 0;
    if (piece.first) {
      checking = startLine(piece);
      if (checking && !piece.text.empty() && piece.text.front() == '^') skip = 1;
    }
    if (!checking) continue;
    checkText(piece.text.substr(skip), piece.offset + skip);
    if (piece.last) {
      endLine(piece.offset + piece.text.size());
      console_.write("\n");
      console_.flush();
      if (console_.failed()) break;
    }
  }
  return !trouble_;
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

void PipeSession::checkText(std::string_view text, std::size_t offset) {
  const bool first = pieceAt_ < lineAt_ || piece_.data() == nullptr;
  // Before the first piece there is only the '^' that may start the line; before a later
  // one, the pieces before it, unless the rest of a long token was skipped between them.
  const std::size_t charsBefore = first ? offset : pieceChars_ + pieceLength_;
  if (!first && pieceAt_ + piece_.size() != lineAt_ + offset) lineValid_ = false;
  lineValid_ = lineValid_ && unicode::isValidUtf8(text);
  piece_ = text;
  pieceAt_ = lineAt_ + offset;
  pieceChars_ = charsBefore;
  countedBytes_ = countedChars_ = 0;
  reading_->read(text, pieceAt_, splitter_);
  // The piece's own characters, for the next piece of the line.
  pieceLength_ = countedChars_;
  for (std::size_t at = countedBytes_; at < piece_.size(); ++at) {
    if ((static_cast<unsigned char>(piece_[at]) & 0xC0) != 0x80) ++pieceLength_;
  }
}

void PipeSession::endLine(std::size_t length) {
  reading_->read("\n", lineAt_ + length, splitter_);
  // Past the line end, which a carriage return may have come before.
  lineAt_ += length + 2;
  lineValid_ = true;
  piece_ = std::string_view();
}

void PipeSession::readTex(bool tex) {
  if (tex == tex_) return;
  tex_ = tex;
  reading_->finish(splitter_);
  splitter_.finish();
  reading_ = tex ? readingFor("tex") : readingFor(words_.mode);
}

void PipeSession::word(const ProseWord& found) {
  // A word a reading hands over only after its line was answered is not answered again.
  if (found.at < lineAt_) return;
  std::size_t at = static_cast<std::size_t>(found.at - lineAt_);
  if (lineValid_ && found.at >= pieceAt_) {
    const std::size_t upTo = std::min<std::size_t>(found.at - pieceAt_, piece_.size());
    for (; countedBytes_ < upTo; ++countedBytes_) {
      if ((static_cast<unsigned char>(piece_[countedBytes_]) & 0xC0) != 0x80) ++countedChars_;
    }
    at = pieceChars_ + countedChars_;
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
    console_.write(answer_);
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
  if (how == Keep::LowerCase) {
    for (char& byte : word) byte = ascii::toLower(byte);
  }
  std::string stored = word;
  stored[0] = ascii::toLower(stored[0]);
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
