#include "run_config.h"

namespace spellcheck {

namespace {

// File names of the bare run, relative to the folder it works in.
constexpr const char* DictionaryFileName = "Dict.txt";
constexpr const char* DocumentFileName = "Input.doc";

std::string pathIn(const std::string& folder, const char* name) {
  return folder.empty() ? std::string(name) : folder + "/" + name;
}

}  // namespace

RunConfig bareRunConfig(const std::string& folder) {
  RunConfig config;
  config.reading = DocumentReading::BareTokens;
  config.lookup = LookupRule::Exact;
  config.wordLists = {{pathIn(folder, DictionaryFileName)}};
  config.addTo = config.wordLists.front().path;
  config.documents = {pathIn(folder, DocumentFileName)};
  config.review = true;
  config.trouble = TroubleStyle::Bare;
  config.status = StatusRule::Bare;
  return config;
}

RunConfig optionRunConfig(const Options& options) {
  RunConfig config;
  const std::vector<std::string> dictionaries = options.dictionaries.empty()
                                                    ? std::vector<std::string>{DictionaryFileName}
                                                    : options.dictionaries;
  for (const std::string& path : dictionaries) config.wordLists.push_back({path});
  if (options.personal) config.wordLists.push_back({*options.personal, true});
  config.addTo = options.personal.value_or(dictionaries.front());
  config.documents = options.files;
  if (config.documents.empty()) config.documents.push_back("-");
  config.mode = options.mode;
  // In pipe mode -n asks for nroff, as ispell reads it.
  if (options.pipe && options.positions && config.mode.empty()) config.mode = "nroff";
  if (options.stdinName) config.stdinName = *options.stdinName;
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
  return config;
}

}  // namespace spellcheck
