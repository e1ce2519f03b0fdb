// One run of the spell checker, from loading the word list to the farewell.
#ifndef SPELLCHECK_SPELL_CHECK_H_
#define SPELLCHECK_SPELL_CHECK_H_

#include <cstdint>
#include <string>

#include "bounded_reader.h"
#include "console.h"
#include "word_tree.h"

namespace spellcheck {

// Everything that lives for the whole run.
struct RunState {
  WordTree dictionary;               // The word list file's words; only read once loaded.
  WordTree misspelled;               // Each distinct normalised token the dictionary lacks.
  LineBuffer lineBuffer{};           // Every read of the run goes through it.
  std::int64_t misspelledCount = 0;  // Unmatched token occurrences, repeats included.
  std::string answer;                // The last yes/no reply, upper-cased first byte.
  std::string chosenWord;            // The last word typed in the review.
};

// File names, relative to the folder a run works in.
constexpr const char* DictionaryFileName = "Dict.txt";
constexpr const char* DocumentFileName = "Input.doc";

// Runs the spell checker on the files in `folder` ("" for the current directory),
// talking to the user on `console`. Returns the exit status: 1 when the document cannot
// be opened or read to its end, or when writing to the screen fails (the run then ends
// at once, and the write error is on standard error), otherwise 0 after the farewell and
// key wait.
int runSpellCheck(RunState& state, Console& console, const std::string& folder);

}  // namespace spellcheck

#endif  // SPELLCHECK_SPELL_CHECK_H_
