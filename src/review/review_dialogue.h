// The review after the report: the user picks reported words one at a time, and each
// picked word leaves the list and is appended to the word list file.
#ifndef SPELLCHECK_REVIEW_DIALOGUE_H_
#define SPELLCHECK_REVIEW_DIALOGUE_H_

#include <string>

#include "bounded_reader.h"
#include "console.h"
#include "run_dictionary.h"
#include "word_tree.h"

namespace spellcheck {

// Reads a reply line and sets `answer` to its first byte upper-cased. Returns true when
// that is "Y". At the end of the keyboard input the reply is an empty line: no.
bool askYes(Console& console, LineBuffer& lineBuffer, std::string& answer);

// Tells the user that another program holds the lock on the word list at
// `dictionaryPath` and the run waits for it. Returns false when the console has failed.
bool tellLockWait(Console& console, const std::string& dictionaryPath);

// Where and how the review keeps a picked word.
struct ReviewTarget {
  std::string path;  // The word list appended to.
  // false: the bare run's record, CR LF and the word (appendWord()). true: a line of a
  // personal list (appendListWord()); a word that cannot be one is refused, and a word
  // not added is also named on standard error: "spellcheck: FILE: cannot add 'word':
  // REASON".
  bool listLines = false;
  RunDictionary* words = nullptr;  // When set, told each word added (RunDictionary::add).
  bool makeFolders = false;        // Whether missing folders on the way to `path` are made.
};

// Asks whether to review and, while the user says yes, clears the screen, lists
// `misspelled`, reads a word into `chosenWord` and moves it from `misspelled` to the
// word list file of `target`. A word that is not listed, or that cannot be
// written to the file, stays listed and is answered with an error and a key wait. The
// review ends as soon as the console has failed. Returns false when a word could not be
// written.
bool reviewMisspelled(WordTree& misspelled, const ReviewTarget& target, Console& console,
                      LineBuffer& lineBuffer, std::string& answer, std::string& chosenWord);

}  // namespace spellcheck

#endif  // SPELLCHECK_REVIEW_DIALOGUE_H_
