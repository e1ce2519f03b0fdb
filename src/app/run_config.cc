/*
 * Turns a request into the RunConfig that the pipeline carries out. One function fixes everything
 * but the folder and looks at no file; the other first finds the dictionaries on disk, then
 * derives the remaining settings from the options. The order in the second matters: the default
 * personal list takes its name from the first dictionary found, and the review and exit status
 * rule depend on the answer chosen before them.
 */
#include "run_config.h"

#include "eight_bit_text.h"
#include "unicode.h"

namespace spellcheck {

namespace {

// File names of the bare run, relative to the folder it works in.
constexpr const char* DictionaryFileName = "Dict.txt";
constexpr const char* DocumentFileName = "Input.doc";

// An empty folder must add no slash: "" gives "Dict.txt", where "/Dict.txt" would name a file in
// the root; "docs" gives "docs/Dict.txt".
std::string pathIn(const std::string& folder, const char* name) {
  return folder.empty() ? std::string(name) : folder + "/" + name;
}

}  // namespace

RunConfig bareRunConfig(const std::string& folder) {
  RunConfig config;
  config.reading = DocumentReading::BareTokens;
  config.lookup = LookupRule::Exact;
  config.wordLists = {{pathIn(folder, DictionaryFileName)}};
  // Words added in the run go back to the list they were checked against, so the next run knows
  // them.
  config.addTo = config.wordLists.front().path;
  config.addRecord = AddRecord::BareLine;
  config.documents = {pathIn(folder, DocumentFileName)};
  config.review = true;
  config.trouble = TroubleStyle::Bare;
  config.status = StatusRule::Bare;
  return config;
}

bool optionRunConfig(const Options& options, const Environment& environment, Platform& system,
                     RunConfig* result) {
  RunConfig& config = *result;
  // The lists below are only appended to, so whatever the caller's object held is cleared first,
  // even when the function then returns false.
  config = RunConfig();
  const std::vector<std::string> folders = dictionaryFolders(environment, system);
  std::vector<FoundDictionary> dictionaries;
  for (const std::string& name : options.dictionaries) {
    dictionaries.push_back(findDictionary(name, folders, system));
  }
  if (dictionaries.empty()) {
    FoundDictionary found;
    // Past this block there is at least one dictionary, which the front() call below relies on.
    if (!defaultDictionary(environment, folders, system, &found)) return false;
    dictionaries.push_back(found);
  }
  for (const FoundDictionary& found : dictionaries) {
    if (found.isAffix()) {
      config.affixDictionaries.push_back({found.aff, found.dic});
    } else {
      config.wordLists.push_back({found.wordList});
    }
  }
  config.addTo =
      options.personal.value_or(personalListPath(environment, dictionaries.front().name));
  // Folders are made only for the derived path; one given with -p is taken as it stands, and an
  // empty path means there is nowhere to add words.
  config.makeAddFolders = !options.personal && !config.addTo.empty();
  if (!config.addTo.empty()) config.wordLists.push_back({config.addTo, true});
  config.documents = options.files;
  if (config.documents.empty()) config.documents.push_back("-");
  config.mode = options.mode;
  if (!isUtf8Name(options.encoding)) config.charset = unicode::charsetTable(options.encoding);
  // In pipe mode -n asks for nroff, as ispell reads it.
  if (options.pipe && options.positions && config.mode.empty()) config.mode = "nroff";
  if (options.stdinName) config.stdinName = *options.stdinName;
  // The first match wins: interactive goes before pipe, and pipe before list.
  config.answer = options.interactive ? Answer::Correct
                  : options.pipe      ? Answer::Pipe
                  : options.list      ? Answer::List
                                      : Answer::Report;
  config.backup = options.backup;
  config.positions = options.positions;
  config.suggest = options.suggest;
  config.review = config.answer == Answer::Report && !options.check;
  for (const std::string& name : config.documents) {
    if (name == "-") config.review = false;  // Standard input holds no replies.
  }
  config.status = config.answer == Answer::Report ? StatusRule::Findings : StatusRule::TroubleOnly;
  return true;
}

}  // namespace spellcheck
