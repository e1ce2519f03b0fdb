// Correcting files on the terminal (-i): each unknown word of each file in turn, answered
// with one key, and the file saved over the original once its last word is decided.
#ifndef SPELLCHECK_CORRECT_CORRECT_RUN_H_
#define SPELLCHECK_CORRECT_CORRECT_RUN_H_

#include <string>
#include <string_view>
#include <vector>

#include "correction_session.h"
#include "run_dictionary.h"
#include "word_tree.h"

namespace spellcheck {

struct CorrectionRequest {
  std::vector<std::string> files;  // Corrected in this order.
  std::string addPath;             // The personal list `i` and `u` add to; empty: none.
  bool makeAddFolders = false;     // Make its folders when missing (the default list's).
  bool backup = true;              // Keep each saved file's original as FILE.bak.
  std::string mode;                // The reading of every file; empty: by its name.
};

// Whether the program can correct here: standard input and output are a terminal. When
// not, `why` holds the usage error ("-i needs a terminal: standard input is not one").
bool canCorrectHere(std::string* why);

// The unknown words of `text`, a document read whole, as a run with options finds them:
// the words of `document`, an open handle on the same bytes, read as `mode` says (empty:
// by the file's `name`), that `words` does not know. Returns false, with `err` set, when
// reading fails or the handle's bytes are not those of `text` (the file changed while it
// was read).
bool findUnknownWords(std::string_view text, int document, const std::string& name,
                      const std::string& mode, const WordTree& words,
                      std::vector<WordPlace>* places, std::string* err);

// Runs the session over `request.files` with the loaded word lists `words` (words added
// with `i` and `u` go into it too) and, when given, the run's hunspell `dictionaries`,
// which are asked too and then give the suggestions. Messages of trouble go to standard error as
// "spellcheck: FILE: REASON". Returns the exit status: 0 when the session ended as the
// user chose (every word decided, `x` or `q`), 2 on trouble.
int correctFiles(const CorrectionRequest& request, WordTree& words,
                 const RunDictionary* dictionaries = nullptr);

}  // namespace spellcheck

#endif  // SPELLCHECK_CORRECT_CORRECT_RUN_H_
