// How the outcome of a run becomes the program's exit status: one rule for each kind of
// run, and one place that applies it.
#ifndef SPELLCHECK_CONSOLE_EXIT_STATUS_H_
#define SPELLCHECK_CONSOLE_EXIT_STATUS_H_

#include "console.h"

namespace spellcheck {

enum class StatusRule {
  Bare,         // The bare run: 1 when its document could not be read whole, else 0.
  Findings,     // A report for a script: 2 on trouble, 1 when a word was reported, else 0.
  TroubleOnly,  // The list mode, pipe mode, --help and --version: 2 on trouble, else 0.
};

// What a run ended with.
struct Outcome {
  bool trouble = false;   // Something could not be read or written (told on standard error).
  bool reported = false;  // A word was reported.
};

// The exit status for `outcome` under `rule`, when everything reached the screen.
int exitStatus(StatusRule rule, const Outcome& outcome);

// Flushes `console` and gives the exit status: as exitStatus() says, or, when a write to
// the screen failed (after "spellcheck: write error: REASON" on standard error), 1 for
// the bare run and 2 for every other.
int finishRun(Console& console, StatusRule rule, const Outcome& outcome);

}  // namespace spellcheck

#endif  // SPELLCHECK_CONSOLE_EXIT_STATUS_H_
