// What one run does, whichever way it was asked for. The bare run, a run with options and
// pipe mode each fill one of these, and one pipeline carries it out (pipeline.h).
#ifndef SPELLCHECK_APP_RUN_CONFIG_H_
#define SPELLCHECK_APP_RUN_CONFIG_H_

#include <string>
#include <vector>

#include "command_line.h"
#include "exit_status.h"
#include "known_word.h"

namespace spellcheck {

// How the documents are read into words.
enum class DocumentReading {
  BareTokens,  // Split at spaces only, normalised, read through the line buffer.
  Prose,       // The prose that each document's reading finds, split into words.
};

// What the run does with the unknown words it finds.
enum class Answer {
  Report,   // "WORD  is misspelled." lines and the count line.
  List,     // Each unknown word on a line of its own, nothing else.
  Pipe,     // ispell's pipe mode on standard input, for an editor.
  Correct,  // A correction session on the terminal over each document.
};

// Where a run tells of trouble with its files, and what the trouble does to it.
enum class TroubleStyle {
  Bare,     // The bare run's fixed texts on standard output; a word list that cannot be
            // read leaves it empty, a document that cannot be read ends the run.
  Options,  // "spellcheck: FILE: REASON" on standard error; a word list that cannot be
            // read ends the run, a document that cannot be read is passed over.
};

struct WordListFile {
  std::string path;
  bool missingIsEmpty = false;  // A personal list that is not there yet holds no word.
};

struct RunConfig {
  DocumentReading reading = DocumentReading::Prose;
  std::string mode;             // The reading of every document; empty: by its name.
  std::string stdinName = "-";  // Standard input's name, in reports and for its reading.
  LookupRule lookup = LookupRule::TextForms;
  std::vector<WordListFile> wordLists;  // Loaded in order into one set of words.
  std::string addTo;                    // Where the review and pipe mode append words.
  std::vector<std::string> documents;   // In order; "-" is standard input.
  Answer answer = Answer::Report;
  bool positions = false;  // "FILE:LINE:COLUMN: " before each report line.
  bool suggest = false;    // Suggestions after each report line.
  bool review = false;     // The review, farewell and key wait after the count.
  bool backup = true;      // A corrected document's original is kept as FILE.bak.
  TroubleStyle trouble = TroubleStyle::Options;
  StatusRule status = StatusRule::Findings;
};

// The bare run: Input.doc against Dict.txt in `folder` ("" for the current directory).
RunConfig bareRunConfig(const std::string& folder);

// A run with `options`.
RunConfig optionRunConfig(const Options& options);

}  // namespace spellcheck

#endif  // SPELLCHECK_APP_RUN_CONFIG_H_
