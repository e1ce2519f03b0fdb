// What one run does, whichever way it was asked for. The bare run, a run with options and
// pipe mode each fill one of these, and one pipeline carries it out (pipeline.h).
#ifndef SPELLCHECK_APP_RUN_CONFIG_H_
#define SPELLCHECK_APP_RUN_CONFIG_H_

#include <string>
#include <vector>

#include "command_line.h"
#include "dictionary_search.h"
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

// A hunspell dictionary's two files.
struct AffixFiles {
  std::string aff;
  std::string dic;
};

// How a word the run adds is written to `addTo`.
enum class AddRecord {
  BareLine,  // The bare run's: CR LF, then the word (appendWord()).
  ListLine,  // A line of a personal list: the word and its line end (appendListWord()).
};

struct RunConfig {
  DocumentReading reading = DocumentReading::Prose;
  std::string mode;             // The reading of every document; empty: by its name.
  // Pipe mode's 8-bit set (--encoding), its 256 characters; null: UTF-8.
  const char32_t* charset = nullptr;
  std::string stdinName = "-";  // Standard input's name, in reports and for its reading.
  LookupRule lookup = LookupRule::TextForms;
  std::vector<WordListFile> wordLists;        // Loaded in order into one set of words.
  std::vector<AffixFiles> affixDictionaries;  // Loaded after the word lists, in order.
  // Where the review and pipe mode append words; "" when the run has no place for them.
  std::string addTo;
  AddRecord addRecord = AddRecord::ListLine;
  bool makeAddFolders = false;         // The folders on the way to addTo are made when missing.
  std::vector<std::string> documents;  // In order; "-" is standard input.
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

// A run with `options`: each -d found by findDictionary() in the folders of
// dictionaryFolders(), or without -d defaultDictionary(); the personal list is -p, else
// personalListPath() of the first dictionary's name, loaded when it is there; added words
// go to it, never to a -d dictionary. Returns false when no -d is given and no default is
// found (the run is then to fail with NoDictionaryFound). Files are looked for on `system`.
bool optionRunConfig(const Options& options, const Environment& environment, Platform& system,
                     RunConfig* config);

}  // namespace spellcheck

#endif  // SPELLCHECK_APP_RUN_CONFIG_H_
