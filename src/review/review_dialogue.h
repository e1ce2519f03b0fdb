// The review after the report: the user picks reported words one at a time, and each
// picked word leaves the list and is appended to the word list file.
#ifndef SPELLCHECK_REVIEW_DIALOGUE_H_
#define SPELLCHECK_REVIEW_DIALOGUE_H_

#include <string>

#include "bounded_reader.h"
#include "console.h"
#include "word_tree.h"

namespace spellcheck {

// Reads a reply line and sets `answer` to its first byte upper-cased. Returns true when
// that is "Y". At the end of the keyboard input the reply is an empty line: no.
bool askYes(Console& console, LineBuffer& lineBuffer, std::string& answer);

// Tells the user that another program holds the lock on the word list at
// `dictionaryPath` and the run waits for it. Returns false when the console has failed.
bool tellLockWait(Console& console, const std::string& dictionaryPath);

// Asks whether to review and, while the user says yes, clears the screen, lists
// `misspelled`, reads a word into `chosenWord` and moves it from `misspelled` to the
// word list file at `dictionaryPath`. A word that is not listed, or that cannot be
// written to the file, stays listed and is answered with an error and a key wait. The
// review ends as soon as the console has failed. Returns false when a word could not be
// written.
bool reviewMisspelled(WordTree& misspelled, const std::string& dictionaryPath, Console& console,
                      LineBuffer& lineBuffer, std::string& answer, std::string& chosenWord);

}  // namespace spellcheck

#endif  // SPELLCHECK_REVIEW_DIALOGUE_H_
