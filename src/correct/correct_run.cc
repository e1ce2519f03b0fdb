#include "correct_run.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "background_job.h"
#include "correction_screen.h"
#include "dictionary_file.h"
#include "dictionary_suggester.h"
#include "file_save.h"
#include "known_word.h"
#include "platform.h"
#include "prose_document.h"
#include "raw_keys.h"
#include "reading.h"
#include "run_dictionary.h"
#include "suggester.h"
#include "text_words.h"
#include "unicode.h"

namespace spellcheck {

namespace {

// The most bytes a typed replacement takes; more are not taken.
constexpr std::size_t MaxTyped = 256;
constexpr std::size_t ShownSuggestions = 10;

void complain(const std::string& file, const std::string& reason) {
  systemPlatform().writeOutput(platform::StandardError,
                               "spellcheck: " + file + ": " + reason + "\n", nullptr);
}

// Whether `text` holds a part between spaces and `known(part)` is true of each: a
// replacement may be more than one word.
template <class Known>
bool everyPartKnown(std::string_view text, Known&& known) {
  bool any = false;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t space = text.find(' ', at);
    const std::size_t end = space == std::string_view::npos ? text.size() : space;
    if (end > at) {
      if (!known(text.substr(at, end - at))) return false;
      any = true;
    }
    at = end + 1;
  }
  return any;
}

// The suggestions of the session. The first one builds the index of the word lists,
// which takes seconds for a list of millions of words: it is built on a thread of its
// own, and the session goes on meanwhile without suggestions.
//
// Thread safety: while the build runs, it reads `words` and this thread only looks words
// up in it, the tree settled before (WordTree::settle) so that neither changes it; words
// added meanwhile wait in `waiting_` and go into `words` and the index once the build is
// over.
class Suggestions {
 public:
  // `dictionaries`, when not null, are the run's hunspell dictionaries besides `words`.
  Suggestions(WordTree& words, const RunDictionary* dictionaries)
      : words_(words),
        dictionaries_(dictionaries != nullptr && dictionaries->hasAffixDictionaries() ? dictionaries
                                                                                      : nullptr),
        suggester_(words) {
    waiting_.keepCapitalForms();  // As the run's lists keep them.
    if (dictionaries_ != nullptr) {
      fromDictionaries_ = std::make_unique<DictionarySuggester>(*dictionaries_);
    }
  }
  Suggestions(const Suggestions&) = delete;
  Suggestions& operator=(const Suggestions&) = delete;

  // The signs the run's hunspell dictionaries count as parts of their words; null without.
  const WordSigns* signs() const {
    return dictionaries_ != nullptr ? &dictionaries_->signs() : nullptr;
  }

  // Whether the index is built (or its build failed): the suggestions can be had at once.
  bool ready() {
    if (built_ || dictionaries_ != nullptr) return true;
    if (!build_ || !build_->finished()) return false;
    build_.reset();
    built_ = true;
    waiting_.forEachWord([this](std::string_view word) { learn(word); });
    return true;
  }

  // The suggestions for `word` when ready(); else none, and the build is started.
  std::vector<std::string> forWord(const std::string& word) {
    // With hunspell dictionaries, from their forms (gathered here at the first word).
    if (dictionaries_ != nullptr) return suggestSafely(word);
    if (!ready()) {
      if (!build_) {
        firstWord_ = word;
        // The build reads `words` while this thread looks words up in it: settled first,
        // neither changes it.
        try {
          words_.settle();
        } catch (const std::bad_alloc&) {
          built_ = true;  // No memory for the index either: no suggestions.
          return {};
        }
        build_ = std::make_unique<BackgroundJob>([this] { first_ = suggestSafely(firstWord_); });
      }
      return {};
    }
    if (!firstWord_.empty() && word == firstWord_) return first_;
    return suggestSafely(word);
  }

  // Makes `stored` (as written) a word of the lists from now on.
  void add(const std::string& stored) {
    if (ready()) {
      learn(stored);
    } else {
      waiting_.insert(stored);
      anyWaiting_ = true;
    }
  }

  // Whether every part of `text` between spaces is known.
  bool knows(std::string_view text) const {
    const auto inLists = [this](std::string_view part) { return isKnownWord(words_, part); };
    const auto inListsOrWaiting = [this](std::string_view part) {
      return isKnownWord(words_, part) || isKnownWord(waiting_, part);
    };
    const auto inDictionaries = [this](std::string_view part) {
      return dictionaries_->knows(LookupRule::TextForms, part);
    };
    if (everyPartKnown(text, inLists) || (anyWaiting_ && everyPartKnown(text, inListsOrWaiting))) {
      return true;
    }
    return dictionaries_ != nullptr && everyPartKnown(text, inDictionaries);
  }

  // Whether memory ran out while the suggestions were looked for: none are looked for
  // again.
  bool outOfMemory() const { return outOfMemory_.load(std::memory_order_relaxed); }

  // Whether the build still runs: the program may end without waiting for it.
  bool building() const { return build_ && !build_->finished(); }

 private:
  // Runs on the build's thread too: what it says waits for the session's end (see
  // outOfMemory()).
  std::vector<std::string> suggestSafely(const std::string& word) {
    if (outOfMemory_) return {};
    try {
      return fromDictionaries_ ? fromDictionaries_->suggest(word, ShownSuggestions)
                               : suggester_.suggest(word, ShownSuggestions);
    } catch (const std::bad_alloc&) {
      outOfMemory_ = true;
      return {};
    }
  }

  void learn(std::string_view stored) {
    words_.insert(stored);
    try {
      suggester_.add(stored);
      if (fromDictionaries_) fromDictionaries_->add(stored);
    } catch (const std::bad_alloc&) {
      // Left out of the suggestions; the word is known all the same.
    }
  }

  WordTree& words_;
  const RunDictionary* dictionaries_;  // Null when the run has no hunspell dictionary.
  Suggester suggester_;
  std::unique_ptr<DictionarySuggester> fromDictionaries_;  // Set with dictionaries_.
  // Invariants: while build_ runs, only it touches suggester_, and first_ is its answer
  // for firstWord_ once it has finished; built_ once it has, and waiting_ is then empty.
  bool built_ = false;
  std::atomic<bool> outOfMemory_{false};  // Set by the build's thread too.
  std::string firstWord_;
  std::vector<std::string> first_;
  WordTree waiting_;
  bool anyWaiting_ = false;
  // Last, so that it is destroyed first: its destructor waits for the build, which
  // writes first_ and reads the members above.
  std::unique_ptr<BackgroundJob> build_;
};

// The unknown words of a document read whole, found a batch at a time, so that the first
// word is asked before the rest of a big document has been looked through.
class UnknownWordScan {
 public:
  // Finds the words of `document`, an open handle on the bytes of `text`, that `known`
  // does not know, its words split with `signs` (may be null). REQUIRES: the text, the
  // handle and the signs outlive the scan.
  UnknownWordScan(std::string_view text, int document, std::unique_ptr<Reading> reading,
                  std::function<bool(std::string_view)> known, const WordSigns* signs = nullptr)
      : text_(text),
        reader_(document, std::move(reading), ProseDocument::Positions::Counted,
                ProseDocument::DefaultFetchSize, signs),
        known_(std::move(known)) {}

  // Reads up to `words` more words, appending the unknown ones to `places`. Returns false,
  // with `err` set, when reading fails or the handle's bytes are not those of the text.
  bool step(std::size_t words, std::vector<WordPlace>* places, std::string* err) {
    DocumentWord found;
    for (std::size_t read = 0; read < words; ++read) {
      if (!reader_.next(found)) {
        complete_ = true;
        if (reader_.readFailed()) {
          *err = reader_.failure();
          return false;
        }
        return true;
      }
      if (known_(found.lookup)) continue;
      // The word's bytes in the file: as it reads, unless an entity or an escape stands
      // for some of them.
      if (found.end > text_.size() || (found.end - found.at == found.word.size() &&
                                       text_.substr(found.at, found.word.size()) != found.word)) {
        return changed(err);
      }
      places->push_back({static_cast<std::size_t>(found.at),
                         static_cast<std::uint32_t>(found.end - found.at), found.line,
                         found.column});
    }
    return true;
  }

  bool complete() const { return complete_; }

 private:
  bool changed(std::string* err) {
    complete_ = true;
    *err = "changed while it was read";
    return false;
  }

  std::string_view text_;
  ProseDocument reader_;
  std::function<bool(std::string_view)> known_;
  bool complete_ = false;
};

// Words looked through between two looks at the keyboard while a document is read: a
// few milliseconds' worth even against a list of millions of words.
constexpr std::size_t ScanBatch = 4000;

// One file's session on the terminal, with what it needs around it.
class FileCorrection {
 public:
  enum class Ending { Decided, SaveAndExit, Quit, KeyboardGone, ScreenFailed, ReadFailed };

  // The session over `text`, as read from the file `file` with the stamp `stamp`, its
  // unknown words found through `document`, an open handle on the same file.
  FileCorrection(const std::string& file, std::string_view text,
                 const file_replace::FileStamp& stamp, int document, Suggestions& suggestions,
                 RawKeys& keys, RunChoices choices, const std::string& addPath, bool makeAddFolders,
                 const std::string& mode)
      : file_(file),
        text_(text),
        stamp_(stamp),
        suggestions_(suggestions),
        keys_(keys),
        addPath_(addPath),
        makeAddFolders_(makeAddFolders),
        scan_(
            text, document, readingFor(mode, file),
            [&suggestions](std::string_view word) { return suggestions.knows(word); },
            suggestions.signs()),
        session_(
            text, {}, [&suggestions](std::string_view word) { return suggestions.knows(word); },
            std::move(choices)) {}

  // Asks every word until the session ends one way or another.
  Ending run();
  // Shows `message` on the first screen.
  void tell(const std::string& message) { message_ = message; }
  CorrectionSession& session() { return session_; }
  // Trouble met on the way (a word that could not be added).
  bool trouble() const { return trouble_; }
  const std::string& screenFailure() const { return screenFailure_; }
  // Why the file could not be read to its end, for ReadFailed.
  const std::string& readFailure() const { return readFailure_; }

 private:
  // Finds the next batch of unknown words; false when the file could not be read.
  bool scanMore();
  // Draws the screen for the word asked; false when the screen failed.
  bool draw();
  // The suggestions for the word asked, found once per word; none while the index is
  // being built.
  const std::vector<std::string>& suggestions();
  // Reads a replacement after `prompt`; nothing when it was cancelled or the keyboard went.
  std::optional<std::string> typed(const std::string& prompt, Ending* ending);
  // Asks a yes or no question; true for yes.
  bool yes(const std::string& question, Ending* ending);
  // Adds the word asked to the personal list, as it stands or in lower case.
  void add(bool lowerCase);

  const std::string& file_;
  std::string_view text_;
  const file_replace::FileStamp& stamp_;
  Suggestions& suggestions_;
  RawKeys& keys_;
  const std::string& addPath_;
  const bool makeAddFolders_;  // The personal list's folders are made when missing.
  UnknownWordScan scan_;
  CorrectionSession session_;
  std::string message_;  // Shown under the menu at the next draw, then forgotten.
  bool showKeys_ = false;
  std::string suggestedFor_;  // The word `offered_` are for, once they are found.
  bool suggested_ = false;
  std::vector<std::string> offered_;
  bool drawnReady_ = false;  // Whether the screen shown has the suggestions.
  bool trouble_ = false;
  std::string screenFailure_;
  std::string readFailure_;
};

bool FileCorrection::scanMore() {
  std::vector<WordPlace> found;
  if (!scan_.step(ScanBatch, &found, &readFailure_)) return false;
  session_.append(found);
  if (scan_.complete()) {
    // The whole file was read as it was when its bytes were taken.
    file_replace::FileStamp after;
    std::string ignored;
    if (!file_replace::stampOf(file_, &after, &ignored) || !after.sameFileAndContents(stamp_)) {
      readFailure_ = "changed while it was read";
      return false;
    }
  }
  return true;
}

const std::vector<std::string>& FileCorrection::suggestions() {
  if (!suggested_ || suggestedFor_ != session_.word()) {
    suggestedFor_ = std::string(session_.word());
    // Asked before: a build that ends between the two calls must not pass for an answer.
    const bool ready = suggestions_.ready();
    offered_ = suggestions_.forWord(suggestedFor_);
    suggested_ = ready;
  }
  return offered_;
}

bool FileCorrection::draw() {
  ScreenState state;
  state.file = file_;
  // The lines shown, from the one before the word's to the one after it, with the
  // replacements made so far; no more than Reach bytes either side of the word.
  constexpr std::size_t Reach = 64 * 1024;
  const WordPlace& place = session_.place();
  const auto lineStartBefore = [this](std::size_t at) -> std::size_t {
    const std::size_t end = at == 0 ? std::string_view::npos : text_.rfind('\n', at - 1);
    return end == std::string_view::npos ? 0 : end + 1;
  };
  const std::size_t lineStart = lineStartBefore(place.offset);
  const std::size_t from = std::max(lineStart == 0 ? 0 : lineStartBefore(lineStart - 1),
                                    place.offset > Reach ? place.offset - Reach : 0);
  const std::size_t wordEnd = place.offset + place.length;
  const std::size_t lineEnd = std::min(text_.find('\n', wordEnd), text_.size());
  const std::size_t nextEnd = lineEnd >= text_.size()
                                  ? text_.size()
                                  : std::min(text_.find('\n', lineEnd + 1), text_.size());
  const std::size_t to = std::min(nextEnd, wordEnd + Reach);
  std::size_t at = 0;
  const std::string shown = session_.correctedAround(from, to, &at);
  state.text = shown;
  state.word = session_.word();
  state.place = {at, static_cast<std::uint32_t>(state.word.size()), place.line, place.column};
  state.left = session_.left();
  state.counting = !scan_.complete();
  state.width = keys_.width();
  state.highlight = Highlight::ReverseVideo;  // On any console: see RawKeys::show().
  state.keys = showKeys_;
  state.suggestions = suggestions();
  drawnReady_ = suggested_;
  state.suggesting = !drawnReady_;
  state.message = message_;
  if (state.message.empty() && suggestions_.outOfMemory()) {
    state.message =
        std::string(NoMemoryForSuggestions.substr(0, NoMemoryForSuggestions.size() - 1));
  }
  std::string screen = ClearScreen;
  screen += correctionScreen(state);
  message_.clear();
  showKeys_ = false;
  std::string reason;
  if (!keys_.show(screen, &reason)) {
    screenFailure_ = reason;
    return false;
  }
  return true;
}

std::optional<std::string> FileCorrection::typed(const std::string& prompt, Ending* ending) {
  std::string text;
  for (;;) {
    message_ = prompt + shownText(text, 60) + "_";
    if (!draw()) {
      *ending = Ending::ScreenFailed;
      return std::nullopt;
    }
    const Key key = keys_.next();
    switch (key.kind) {
      case Key::Kind::Enter:
        if (text.empty()) return std::nullopt;
        return text;
      case Key::Kind::Escape:
        return std::nullopt;
      case Key::Kind::End:
        *ending = Ending::KeyboardGone;
        return std::nullopt;
      case Key::Kind::Backspace:
        // The last character, all of its bytes.
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xc0) == 0x80) {
          text.pop_back();
        }
        if (!text.empty()) text.pop_back();
        break;
      case Key::Kind::Character:
        if (text.size() + key.bytes.size() <= MaxTyped) text += key.bytes;
        break;
      case Key::Kind::Other:
      case Key::Kind::Redraw:
        break;
    }
  }
}

bool FileCorrection::yes(const std::string& question, Ending* ending) {
  message_ = question;
  if (!draw()) {
    *ending = Ending::ScreenFailed;
    return false;
  }
  for (;;) {
    const Key key = keys_.next();
    if (key.kind == Key::Kind::End) {
      *ending = Ending::KeyboardGone;
      return false;
    }
    if (key.kind == Key::Kind::Redraw) {
      message_ = question;
      if (!draw()) {
        *ending = Ending::ScreenFailed;
        return false;
      }
      continue;
    }
    return key.kind == Key::Kind::Character && (key.bytes == "y" || key.bytes == "Y");
  }
}

void FileCorrection::add(bool lower) {
  std::string word(session_.word());
  if (lower) word = unicode::toLowerUtf8(word);
  std::string reason;
  // A replacement typed may be no word a list can hold ("two words"): said, not tried.
  if (!isListableWord(word, &reason)) {
    message_ = "spellcheck: cannot add '" + word + "': " + reason;
    return;
  }
  if (addPath_.empty()) {
    message_ = std::string("spellcheck: cannot add '") + word + "': " + NoPersonalListReason;
    return;
  }
  const auto waiting = [this] {
    systemPlatform().writeOutput(
        platform::StandardOutput,
        "\nAnother program is using " + addPath_ + "; waiting until it is done.\n", nullptr);
    return true;
  };
  if ((makeAddFolders_ && !makeFoldersOf(addPath_, &reason)) ||
      !appendListWord(addPath_, word, waiting, &reason)) {
    message_ = "spellcheck: " + addPath_ + ": cannot add '" + word + "': " + reason;
    complain(addPath_, "cannot add '" + word + "': " + reason);
    trouble_ = true;
    return;
  }
  suggestions_.add(word);  // As written, as the lists hold their words.
  session_.accept();
}

FileCorrection::Ending FileCorrection::run() {
  Ending ending = Ending::Decided;
  bool drawn = false;
  for (;;) {
    if (session_.done()) {
      if (scan_.complete()) break;
      if (!scanMore()) return Ending::ReadFailed;
      continue;
    }
    // A key already typed answers this word at once; the screen is drawn when it waits.
    if (!drawn && !keys_.pending()) {
      if (!draw()) return Ending::ScreenFailed;
      drawn = true;
    }
    // While the rest of the file is read, a batch at a time between looks at the keyboard;
    // while the suggestions are looked for, a look every 50 ms. The screen is drawn again
    // once the count or the suggestions are complete.
    if (drawn && !scan_.complete() && !keys_.waitForKey(0)) {
      if (!scanMore()) return Ending::ReadFailed;
      if (scan_.complete() || (!drawnReady_ && suggestions_.ready())) drawn = false;
      continue;
    }
    if (drawn && !drawnReady_ && !keys_.waitForKey(50)) {
      if (suggestions_.ready()) drawn = false;
      continue;
    }
    const Key key = keys_.next();
    drawn = false;
    if (key.kind == Key::Kind::End) return Ending::KeyboardGone;
    if (key.kind != Key::Kind::Character) {
      drawn = key.kind != Key::Kind::Redraw;  // Nothing to do, nothing changed.
      continue;
    }
    const char pressed = key.bytes.size() == 1 ? key.bytes[0] : '\0';
    if (pressed >= '0' && pressed <= '9') {
      const std::size_t number = static_cast<std::size_t>(pressed - '0');
      const std::vector<std::string>& offered = suggestions();
      if (number < offered.size()) {
        session_.replace(offered[number]);
      } else if (!suggested_) {
        message_ = "The suggestions are not ready yet.";
      } else {
        message_ = "No suggestion " + std::string(1, pressed) + ".";
      }
      continue;
    }
    switch (pressed) {
      case 'r':
      case 'R': {
        const bool every = pressed == 'R';
        const std::optional<std::string> replacement =
            typed(every ? "Replace every one with: " : "Replace with: ", &ending);
        if (ending != Ending::Decided) return ending;
        if (replacement) {
          if (every) {
            session_.replaceEvery(*replacement);
          } else {
            session_.replace(*replacement);
          }
        }
        break;
      }
      case ' ':
        session_.skip();
        break;
      case 'a':
        session_.accept();
        break;
      case 'i':
      case 'u':
        add(pressed == 'u');
        break;
      case 'b':
        if (!session_.back()) message_ = "Nothing to go back to.";
        break;
      case 'x':
        return Ending::SaveAndExit;
      case 'q':
        if (!session_.changed()) return Ending::Quit;
        if (yes("Quit without saving the changes to " + file_ + "? (y/n)", &ending)) {
          return Ending::Quit;
        }
        if (ending != Ending::Decided) return ending;
        break;
      case '?':
        showKeys_ = true;
        break;
      default:
        drawn = true;  // A key that means nothing here.
        break;
    }
  }
  return Ending::Decided;
}

// Reads a whole file, and opens it again for its words. Returns the handle, or -1 with
// `reason` set.
int readDocument(const std::string& name, std::string* text, file_replace::FileStamp* stamp,
                 std::string* reason) {
  if (!file_replace::readWholeFile(name, text, stamp, reason)) return -1;
  int handle = -1;
  bool missing = false;
  if (!systemPlatform().openForReading(name, &handle, &missing, reason)) return -1;
  return handle;
}

}  // namespace

bool canCorrectHere(std::string* why) {
  std::string reason;
  if (hasTerminal(platform::StandardInput, platform::StandardOutput, &reason)) return true;
  *why = "-i needs a terminal: " + reason;
  return false;
}

bool findUnknownWords(std::string_view text, int document, const std::string& name,
                      const std::string& mode, const WordTree& words,
                      std::vector<WordPlace>* places, std::string* err) {
  places->clear();
  UnknownWordScan scan(text, document, readingFor(mode, name),
                       [&words](std::string_view word) { return isKnownWord(words, word); });
  while (!scan.complete()) {
    if (!scan.step(ScanBatch, places, err)) return false;
  }
  return true;
}

int correctFiles(const CorrectionRequest& request, WordTree& words,
                 const RunDictionary* dictionaries) {
  RawKeys keys;
  std::string reason;
  if (!keys.start(platform::StandardInput, platform::StandardOutput, &reason)) {
    complain("-i", reason);
    return 2;
  }
  // On the heap, so that a session that ends during the build can leave it to the end of
  // the process, still reachable.
  auto owned = std::make_unique<Suggestions>(words, dictionaries);
  Suggestions& suggestions = *owned;
  RunChoices choices;
  bool trouble = false;
  std::string report;  // What was done to each file, shown at the end.
  bool stop = false;
  // Trouble with a file is told on standard error at once, and on the next screen, which
  // would clear it away, and in the report at the end.
  std::string notice;
  const auto tell = [&](const std::string& file, const std::string& why) {
    complain(file, why);
    notice = "spellcheck: " + file + ": " + why;
    report += notice + "\n";
    trouble = true;
  };
  for (std::size_t at = 0; at < request.files.size() && !stop; ++at) {
    const std::string& name = request.files[at];
    std::string text;
    file_replace::FileStamp stamp;
    std::string why;
    const int handle = readDocument(name, &text, &stamp, &why);
    if (handle < 0) {
      tell(name, why);
      continue;
    }
    FileCorrection correction(name, text, stamp, handle, suggestions, keys, choices,
                              request.addPath, request.makeAddFolders, request.mode);
    correction.tell(notice);
    notice.clear();
    const FileCorrection::Ending ending = correction.run();
    systemPlatform().close(handle);
    if (ending == FileCorrection::Ending::ReadFailed) {
      tell(name, correction.readFailure() + "; the file is left as it was");
      continue;
    }
    trouble = trouble || correction.trouble();
    CorrectionSession& session = correction.session();
    choices = session.choices();
    const bool save =
        ending == FileCorrection::Ending::Decided || ending == FileCorrection::Ending::SaveAndExit;
    if (ending != FileCorrection::Ending::Decided) stop = true;
    if (ending == FileCorrection::Ending::ScreenFailed) {
      complain("write error", correction.screenFailure());
      trouble = true;
    }
    if (ending == FileCorrection::Ending::KeyboardGone) {
      complain(name, "the keyboard has gone; the file is left as it was");
      trouble = true;
    }
    if (!save) {
      report += name + ": left as it was\n";
      continue;
    }
    if (!session.changed()) {
      report += name + ": nothing to change\n";
      continue;
    }
    std::string said;
    const SaveOutcome outcome =
        saveCorrected(name, stamp, text, session.correctedText(), request.backup, &said);
    switch (outcome) {
      case SaveOutcome::Saved:
        report +=
            name + ": saved" + (request.backup ? "; the original is " + name + ".bak" : "") + "\n";
        break;
      case SaveOutcome::SavedBeside:
        tell(name,
             "changed on disk during the session, so it is left as it is; the "
             "corrected text is in " +
                 said);
        break;
      case SaveOutcome::Failed:
        tell(name, said + "; the file is left as it was");
        break;
    }
  }
  if (suggestions.outOfMemory()) {
    systemPlatform().writeOutput(platform::StandardError, NoMemoryForSuggestions, nullptr);
    trouble = true;
  }
  // The last screen stays; what became of each file follows it.
  if (!report.empty() &&
      !systemPlatform().writeOutput(platform::StandardOutput, "\n" + report, &reason)) {
    trouble = true;
  }
  return trouble ? 2 : 0;
}

}  // namespace spellcheck
