#include "pipeline.h"

#include <charconv>
#include <memory>
#include <optional>
#include <vector>

#include "bare_tokens.h"
#include "bounded_reader.h"
#include "correct_run.h"
#include "dictionary_file.h"
#include "dictionary_suggester.h"
#include "known_word_cache.h"
#include "line_pieces.h"
#include "pipe_mode.h"
#include "platform.h"
#include "prose_document.h"
#include "reading.h"
#include "review_dialogue.h"
#include "suggester.h"
#include "version.h"

namespace spellcheck {

namespace {

// The most suggestions a report line gives.
constexpr std::size_t ReportSuggestions = 5;
// The most an answer of pipe mode gives.
constexpr std::size_t PipeSuggestions = 10;

// An open document and the reading of its words.
struct OpenDocument {
  std::unique_ptr<BoundedReader> bytes;  // For the bare tokens: owns the file.
  int handle = -1;                       // For the other readings; closed unless standard input.
  std::unique_ptr<WordReader> words;
};

class Pipeline {
 public:
  Pipeline(const RunConfig& config, RunState& state, Console& console, Platform& system)
      : config_(config),
        state_(state),
        console_(console),
        system_(system),
        suggester_(state.dictionary),
        dictionarySuggester_(state.words) {}

  int run();

 private:
  // Loads every word list into the run's words. Returns false when the run is to end.
  bool loadWordLists();
  // Loads the hunspell dictionaries. Returns false when the run is to end.
  bool loadAffixDictionaries();
  // Up to `max` suggestions: from the hunspell dictionaries' forms and their own when the
  // run has any, else from the word tree.
  std::vector<std::string> suggest(std::string_view word, std::size_t max);
  // Opens the document `name` and its reading; nothing after telling why it cannot be.
  std::optional<OpenDocument> open(const std::string& name);
  // Reports the unknown words of `name`. Returns false when the run is to end now.
  bool check(const std::string& name);
  void report(const std::string& name, const DocumentWord& found);
  // Tells of trouble with the file `name`: why it failed, in the system's words.
  void complain(const std::string& name, const std::string& reason);
  int finish() { return finishRun(console_, config_.status, outcome_); }

  const RunConfig& config_;
  RunState& state_;
  Console& console_;
  Platform& system_;
  Suggester suggester_;                      // Built at the first suggestion, if any.
  DictionarySuggester dictionarySuggester_;  // The same, for runs with hunspell dictionaries.
  // The documents' words looked up so far: the words do not change while they are checked
  // (words are added by the review, after every check).
  KnownWordCache verdicts_;
  bool noSuggestions_ = false;  // Memory ran out for them: none are looked for again.
  Outcome outcome_;
  int documentsRead_ = 0;  // Documents opened, whether or not read to their end.
};

int Pipeline::run() {
  if (!loadWordLists() || !loadAffixDictionaries()) return finish();
  if (config_.answer == Answer::Correct) {
    console_.flush();
    CorrectionRequest request;
    request.files = config_.documents;
    request.addPath = config_.addTo;
    request.makeAddFolders = config_.makeAddFolders;
    request.backup = config_.backup;
    request.mode = config_.mode;
    outcome_.trouble = correctFiles(request, state_.dictionary, &state_.words) != 0;
    return finish();
  }
  if (config_.answer == Answer::Pipe) {
    LinePieceReader input(platform::StandardInput, LinePieceReader::DefaultCapacity, system_);
    PipeSetup setup{state_.words,
                    config_.addTo,
                    [this](std::string_view word) { return suggest(word, PipeSuggestions); },
                    [this](std::string_view word) {
                      suggester_.add(word);
                      dictionarySuggester_.add(word);
                    },
                    config_.mode,
                    config_.makeAddFolders,
                    config_.charset};
    if (!runPipeMode(input, console_, setup, ProgramVersion)) outcome_.trouble = true;
    return finish();
  }

  for (const std::string& name : config_.documents) {
    if (!check(name)) return finish();
  }
  // A count over no document at all would pass for a clean one.
  if (config_.answer == Answer::Report && documentsRead_ > 0) {
    console_.write("Amount of misspelled words in doc: ");
    console_.write(std::to_string(state_.misspelledCount));
    console_.write("\n");
  }
  if (config_.review) {
    const ReviewTarget target{config_.addTo, config_.addRecord == AddRecord::ListLine,
                              config_.trouble == TroubleStyle::Options ? &state_.words : nullptr,
                              config_.makeAddFolders};
    if (!reviewMisspelled(state_.misspelled, target, console_, state_.lineBuffer, state_.answer,
                          state_.chosenWord) &&
        config_.trouble == TroubleStyle::Options) {
      outcome_.trouble = true;
    }
    if (console_.failed()) return finish();
    console_.write("\nExiting program\n");
    console_.pauseForKey();
  }
  return finish();
}

bool Pipeline::loadWordLists() {
  // The bare run keeps its lists' rule: the first byte lowered, each word then looked up
  // exactly. The other runs keep words as written, for the capitals rules of the lookup.
  const ListCase listCase =
      config_.lookup == LookupRule::Exact ? ListCase::FirstLowered : ListCase::AsWritten;
  if (listCase == ListCase::AsWritten) state_.dictionary.keepCapitalForms();
  for (const WordListFile& list : config_.wordLists) {
    std::string reason;
    bool missing = false;
    const LoadResult result = loadDictionary(list.path, state_.dictionary, state_.lineBuffer,
                                             &reason, &missing, listCase);
    if (result == LoadResult::Loaded) continue;
    if (config_.trouble == TroubleStyle::Bare) {
      // The run goes on with the words read before the trouble.
      console_.write(result == LoadResult::CannotOpen ? "ERROR: Unable to open file\n"
                                                      : "ERROR: Unable to read file\n");
      continue;
    }
    if (result == LoadResult::CannotOpen && missing && list.missingIsEmpty) continue;
    complain(list.path, reason);
    outcome_.trouble = true;
    return false;
  }
  return true;
}

bool Pipeline::loadAffixDictionaries() {
  for (const AffixFiles& files : config_.affixDictionaries) {
    std::string reason;
    std::unique_ptr<AffixDictionary> loaded = AffixDictionary::load(files.aff, files.dic, &reason);
    if (!loaded) {
      console_.complain("spellcheck: " + reason + "\n");
      outcome_.trouble = true;
      return false;
    }
    state_.words.addAffixDictionary(std::move(loaded));
  }
  return true;
}

std::vector<std::string> Pipeline::suggest(std::string_view word, std::size_t max) {
  if (noSuggestions_) return {};
  try {
    if (state_.words.hasAffixDictionaries()) return dictionarySuggester_.suggest(word, max);
    return suggester_.suggest(word, max);
  } catch (const std::bad_alloc&) {
    // Said once; the run goes on without suggestions, and ends with the status of trouble.
    noSuggestions_ = true;
    outcome_.trouble = true;
    console_.complain(NoMemoryForSuggestions);
    return {};
  }
}

std::optional<OpenDocument> Pipeline::open(const std::string& name) {
  OpenDocument document;
  if (config_.reading == DocumentReading::BareTokens) {
    std::optional<BoundedReader> opened = BoundedReader::open(name, nullptr, nullptr, system_);
    if (!opened) return std::nullopt;
    document.bytes = std::make_unique<BoundedReader>(std::move(*opened));
    document.words = std::make_unique<BareTokens>(*document.bytes, state_.lineBuffer);
    return document;
  }
  if (name == "-") {
    document.handle = platform::StandardInput;
  } else {
    bool missing = false;
    std::string reason;
    if (!system_.openForReading(name, &document.handle, &missing, &reason)) {
      complain(name, reason);
      return std::nullopt;
    }
  }
  const std::string& shownName = name == "-" ? config_.stdinName : name;
  document.words = std::make_unique<ProseDocument>(
      document.handle, readingFor(config_.mode, shownName),
      config_.positions ? ProseDocument::Positions::Counted : ProseDocument::Positions::NotCounted,
      ProseDocument::DefaultFetchSize, &state_.words.signs());
  return document;
}

bool Pipeline::check(const std::string& name) {
  std::optional<OpenDocument> document = open(name);
  if (!document) {
    outcome_.trouble = true;
    if (config_.trouble == TroubleStyle::Options) return true;
    console_.write("Could not open the file!!\n");
    return false;
  }
  ++documentsRead_;
  const std::string& shownName = name == "-" ? config_.stdinName : name;
  WordReader& words = *document->words;
  const auto lookUp = [this](std::string_view word) {
    return state_.words.knows(config_.lookup, word);
  };
  words.forEachWord([&](const DocumentWord& found) {
    if (!verdicts_.knows(found.lookup, lookUp)) report(shownName, found);
    return !console_.failed();
  });
  const bool readFailed = words.readFailed();
  const std::string failure = words.failure();
  document->words.reset();
  if (document->handle >= 0 && document->handle != platform::StandardInput) {
    system_.close(document->handle);
  }
  document->bytes.reset();  // The document is closed here.
  if (console_.failed()) return false;
  if (!readFailed) return true;
  outcome_.trouble = true;
  if (config_.trouble == TroubleStyle::Options) {
    complain(shownName, failure);
    return true;
  }
  // A count of part of the document would pass for the whole of it.
  console_.write("Could not read the file!!\n");
  return false;
}

void Pipeline::report(const std::string& name, const DocumentWord& found) {
  // Written piece by piece: the console gathers them, and a line built first would
  // copy every byte once more.
  outcome_.reported = true;
  if (config_.answer == Answer::List) {
    console_.write(found.word);
    console_.write("\n");
    return;
  }
  if (config_.positions) {
    char digits[24];
    console_.write(name);
    for (const std::size_t number : {found.line, found.column}) {
      digits[0] = ':';
      const std::to_chars_result end = std::to_chars(digits + 1, digits + sizeof digits, number);
      console_.write(std::string_view(digits, static_cast<std::size_t>(end.ptr - digits)));
    }
    console_.write(": ");
  }
  console_.write(found.word);
  if (!config_.suggest) {
    console_.write("  is misspelled.\n");
  } else {
    console_.write("  is misspelled.");
    const char* separator = " Suggestions: ";
    for (const std::string& suggestion : suggest(found.word, ReportSuggestions)) {
      console_.write(separator);
      console_.write(suggestion);
      separator = ", ";
    }
    console_.write("\n");
  }
  ++state_.misspelledCount;
  if (config_.review) state_.misspelled.insert(found.word);
}

void Pipeline::complain(const std::string& name, const std::string& reason) {
  console_.complain("spellcheck: " + name + ": " + reason + "\n");
}

}  // namespace

int runPipeline(const RunConfig& config, RunState& state, Console& console, Platform& system) {
  Pipeline pipeline(config, state, console, system);
  return pipeline.run();
}

}  // namespace spellcheck
