// The one flow of every run: the word lists loaded, then the documents' bytes read into
// words with their positions, each word looked up, the unknown ones reported, and then
// the review, or, in pipe mode, the answers to an editor.
#ifndef SPELLCHECK_APP_PIPELINE_H_
#define SPELLCHECK_APP_PIPELINE_H_

#include <cstdint>
#include <string>

#include "console.h"
#include "line_buffer.h"
#include "platform.h"
#include "run_config.h"
#include "run_dictionary.h"
#include "word_tree.h"

namespace spellcheck {

// Everything that lives for the whole run.
struct RunState {
  WordTree dictionary;               // The word lists' words, and those added in the run.
  RunDictionary words{dictionary};   // That tree and the run's hunspell dictionaries.
  WordTree misspelled;               // Each distinct unknown word, for the review.
  LineBuffer lineBuffer{};           // Every bounded read of the run goes through it.
  std::int64_t misspelledCount = 0;  // Unknown word occurrences, repeats included.
  std::string answer;                // The last yes/no reply, upper-cased first byte.
  std::string chosenWord;            // The last word typed in the review.
};

// Carries out `config` in `state` (fresh), talking to the user on `console`. Trouble is
// told as config.trouble says. Returns the exit status by config.status.
// The documents are opened, read and closed through `system`.
int runPipeline(const RunConfig& config, RunState& state, Console& console,
                Platform& system = systemPlatform());

}  // namespace spellcheck

#endif  // SPELLCHECK_APP_PIPELINE_H_
