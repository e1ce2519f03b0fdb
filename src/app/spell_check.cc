/*
 * Runs a whole check in a straight line: load the word list, scan the document, print and collect
 * each unknown token, print the count, then review. Trouble with the word list is told and the run
 * goes on, while trouble with the document ends it before the count. Loading, scanning and review
 * take turns with the one line buffer in the state.
 */
#include "spell_check.h"

#include <optional>

#include "dictionary_file.h"
#include "document_scan.h"
#include "review_dialogue.h"

namespace spellcheck {

namespace {

std::string pathIn(const std::string& folder, const char* name) {
  return folder.empty() ? std::string(name) : folder + "/" + name;
}

}  // namespace

int runSpellCheck(RunState& state, Console& console, const std::string& folder) {
  const std::string dictionaryPath = pathIn(folder, DictionaryFileName);
  switch (loadDictionary(dictionaryPath, state.dictionary, state.lineBuffer)) {
    case LoadResult::Loaded:
      break;
    case LoadResult::CannotOpen:
      console.write("ERROR: Unable to open file\n");
      break;
    case LoadResult::ReadError:
      console.write("ERROR: Unable to read file\n");
      break;
  }

  {
    std::optional<BoundedReader> document = BoundedReader::open(pathIn(folder, DocumentFileName));
    if (!document) {
      console.write("Could not open the file!!\n");
      return console.finish(1, 1);
    }
    DocumentScan scan(*document, state.dictionary, state.lineBuffer);
    // A token "teh" met twice prints two lines and adds 2 to the count, but leaves one entry for
    // the review.
    while (const std::optional<std::string_view> token = scan.nextUnknown()) {
      state.misspelled.insert(*token);
      console.write(*token);
      console.write("  is misspelled.\n");
      ++state.misspelledCount;
    }
    // The loop ends the same way at the end of the document and at a failed read, so the cause has
    // to be asked for.
    if (scan.readFailed()) {
      // A count of part of the document would pass for the whole of it.
      console.write("Could not read the file!!\n");
      return console.finish(1, 1);
    }
  }  // The document is closed here.
  if (console.failed()) return console.finish(0, 1);

  console.write("Amount of misspelled words in doc: ");
  console.write(std::to_string(state.misspelledCount));
  console.write("\n");

  reviewMisspelled(state.misspelled, dictionaryPath, console, state.lineBuffer, state.answer,
                   state.chosenWord);
  // Tested again before the key wait, so that a run whose output has failed does not stop for a
  // key.
  if (console.failed()) return console.finish(0, 1);

  console.write("\nExiting program\n");
  console.pauseForKey();
  return console.finish(0, 1);
}

}  // namespace spellcheck
