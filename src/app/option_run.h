// A run with options: the documents named on the command line (Input.doc when none is,
// standard input for -l), read as ordinary text, checked against a chosen word list and a
// personal one, reported for a script, a CI job or an editor, and then reviewed as the
// bare run reviews.
#ifndef SPELLCHECK_OPTION_RUN_H_
#define SPELLCHECK_OPTION_RUN_H_

#include "command_line.h"
#include "console.h"
#include "spell_check.h"

namespace spellcheck {

// Runs the check that `options` ask for, in `state` (fresh), talking to the user on
// `console`; file names are taken as given. Trouble (a word list or a document that
// cannot be read, a word that cannot be added) is told on standard error as
// "spellcheck: FILE: REASON". Returns the exit status: 2 on trouble or when the screen
// failed; else, with -l, 0; else 1 when a word was reported and 0 when none was.
// With -a, once the word lists are loaded, runs pipe mode on standard input instead (see
// pipe_mode.h) and returns its status.
int runWithOptions(const Options& options, RunState& state, Console& console);

}  // namespace spellcheck

#endif  // SPELLCHECK_OPTION_RUN_H_
