/*
 * Carries out a run with options from loading the word lists to the exit status. Both lists go
 * into the one tree in `state`, which is then used by one of three routes: interactive correction,
 * pipe mode, or a report over the documents that may end in a review. Interactive correction and
 * pipe mode return their own status. The report route goes on past a document that fails,
 * remembers the trouble and settles the status at the end.
 */
#include "option_run.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "correct_run.h"
#include "dictionary_file.h"
#include "known_word.h"
#include "line_pieces.h"
#include "pipe_mode.h"
#include "platform.h"
#include "review_dialogue.h"
#include "suggester.h"
#include "text_document.h"

namespace spellcheck {

namespace {

// Tells of trouble with a file on standard error, after the report written so far.
void complain(Console& console, const std::string& file, const std::string& reason) {
  // Flushing first keeps the message behind the report lines it follows, since console output may
  // still be buffered. A failed write to standard error is dropped, as there is no further place
  // to tell of it.
  console.flush();
  std::string ignored;
  platform::writeOutput(platform::StandardError, "spellcheck: " + file + ": " + reason + "\n",
                        ignored);
}

// Loads the word list at `path` into the run's tree. Returns false, after complaining,
// when it cannot be read; a missing one is empty when `missingIsEmpty`.
bool loadWordList(const std::string& path, bool missingIsEmpty, RunState& state, Console& console) {
  platform::OpenFailure failure;
  const int handle = platform::openForReading(path, failure);
  if (handle < 0) {
    if (missingIsEmpty && failure.missing) return true;
    complain(console, path, failure.reason);
    return false;
  }
  LoadResult result;
  std::string reason;
  {
    // The inner scope ends the reader before its handle is closed.
    BoundedReader file(handle, BoundedReader::DefaultFetchSize, ByteOrderMark::Skip);
    result = loadDictionary(file, state.dictionary, state.lineBuffer);
    // errno is turned into text at once, because later calls, closing the file among them, may
    // overwrite it.
    if (result == LoadResult::ReadError) reason = std::strerror(errno);
  }
  platform::closeInput(handle);
  if (result == LoadResult::Loaded) return true;
  complain(console, path, reason);
  return false;
}

// The most suggestions a report line gives.
constexpr std::size_t ReportSuggestions = 5;

// Appends " Suggestions: S1, S2, ..." to `out`, or nothing when there are none.
void appendSuggestions(std::string& out, const std::vector<std::string>& suggestions) {
  // The heading serves as the first separator and ", " as the later ones, so an empty list appends
  // nothing without a special case.
  const char* separator = " Suggestions: ";
  for (const std::string& suggestion : suggestions) {
    out.append(separator).append(suggestion);
    separator = ", ";
  }
}

// Appends "FILE:LINE:COLUMN: " to `out`.
void appendPosition(std::string& out, const std::string& file, const DocumentWord& word) {
  char digits[24];
  out += file;
  for (const std::size_t number : {word.line, word.column}) {
    out += ':';
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, end.ptr);
  }
  out += ": ";
}

}  // namespace

int runWithOptions(const Options& options, RunState& state, Console& console) {
  if (!loadWordList(options.dictionary, false, state, console)) return console.finish(2, 2);
  if (options.personal && !loadWordList(*options.personal, true, state, console)) {
    return console.finish(2, 2);
  }
  // Tested before pipe mode, so -i wins when both are given. The console is flushed because
  // correctFiles() is not handed it, and earlier output must come out first.
  if (options.interactive) {
    console.flush();
    CorrectionRequest request{options.files, options.personal.value_or(options.dictionary),
                              options.backup};
    return correctFiles(request, state.dictionary);
  }
  Suggester suggester(state.dictionary);  // Built at the first suggestion, if any.
  if (options.pipe) {
    LinePieceReader input(platform::StandardInput);
    // The callbacks hold `suggester` by reference, so it has to outlive runPipeMode(). Passing
    // added words to it lets later suggestions take them into account.
    PipeWords words{state.dictionary, options.personal.value_or(options.dictionary),
                    [&suggester](std::string_view word) { return suggester.suggest(word); },
                    [&suggester](std::string_view word) { suggester.add(word); }};
    return runPipeMode(input, console, platform::StandardError, words);
  }

  std::vector<std::string> documents = options.files;
  if (documents.empty()) documents.push_back(options.list ? "-" : DocumentFileName);
  // The review needs someone to answer, so -c and -l turn it off, as does a "-" anywhere among the
  // documents.
  bool review = !options.check && !options.list;
  for (const std::string& name : documents) {
    if (name == "-") review = false;  // Standard input holds no replies.
  }

  // One unreadable document does not stop the others from being checked, but it makes the final
  // status 2.
  bool trouble = false;
  std::string reportLine;
  for (const std::string& name : documents) {
    const bool isStandardInput = name == "-";
    platform::OpenFailure failure;
    const int handle =
        isStandardInput ? platform::StandardInput : platform::openForReading(name, failure);
    if (handle < 0) {
      complain(console, name, failure.reason);
      trouble = true;
      continue;
    }
    TextDocument document(handle);
    while (const std::optional<DocumentWord> found = document.next()) {
      if (isKnownWord(state.dictionary, found->word)) continue;
      reportLine.clear();
      if (options.list) {
        reportLine.append(found->word).append("\n");
      } else {
        if (options.positions) appendPosition(reportLine, name, *found);
        reportLine.append(found->word).append("  is misspelled.");
        if (options.suggest) {
          appendSuggestions(reportLine, suggester.suggest(found->word, ReportSuggestions));
        }
        reportLine.append("\n");
        // Counts occurrences, so a word misspelled three times adds three. With -l this is not
        // reached and the count stays as it was.
        ++state.misspelledCount;
        if (review) state.misspelled.insert(found->word);
      }
      console.write(reportLine);
      // Leaves just the word loop, so that the document's handle is still closed before the run
      // returns below.
      if (console.failed()) break;
    }
    // Standard input was not opened here, so it is not closed here either.
    if (!isStandardInput) platform::closeInput(handle);
    if (console.failed()) return console.finish(2, 2);
    // Checked after the loop because a read error ends the words just as the end of the document
    // does. Words reported before it stay in the report and the count.
    if (document.readFailed()) {
      complain(console, name, document.failure());
      trouble = true;
    }
  }

  if (!options.list) {
    console.write("Amount of misspelled words in doc: ");
    console.write(std::to_string(state.misspelledCount));
    console.write("\n");
  }
  if (review) {
    const std::string& addTo = options.personal ? *options.personal : options.dictionary;
    // A failure here counts as trouble, yet the closing text is still written unless the console
    // itself has failed.
    if (!reviewMisspelled(state.misspelled, addTo, console, state.lineBuffer, state.answer,
                          state.chosenWord)) {
      trouble = true;
    }
    if (console.failed()) return console.finish(2, 2);
    console.write("\nExiting program\n");
    console.pauseForKey();
  }
  // Trouble outranks the rest: three misspelled words give 1, the same three with one unreadable
  // file give 2, and -l without trouble gives 0 whatever it listed.
  const int status = trouble ? 2 : options.list ? 0 : state.misspelledCount > 0 ? 1 : 0;
  return console.finish(status, 2);
}

}  // namespace spellcheck
