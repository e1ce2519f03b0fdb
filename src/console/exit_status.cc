/*
 * Maps a run's outcome to its exit status, then lets the console replace it if output failed.
 */
#include "exit_status.h"

namespace spellcheck {

int exitStatus(StatusRule rule, const Outcome& outcome) {
  switch (rule) {
    case StatusRule::Bare:
      return outcome.trouble ? 1 : 0;
    case StatusRule::Findings:
      // Trouble outranks findings: with both set, the status is 2.
      return outcome.trouble ? 2 : outcome.reported ? 1 : 0;
    case StatusRule::TroubleOnly:
      return outcome.trouble ? 2 : 0;
  }
  return 2;
}

int finishRun(Console& console, StatusRule rule, const Outcome& outcome) {
  return console.finish(exitStatus(rule, outcome), rule == StatusRule::Bare ? 1 : 2);
}

}  // namespace spellcheck
