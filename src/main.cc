// spellcheck: checks Input.doc against the word list Dict.txt in the current directory,
// reports the words the list lacks, and lets the user add them to it.
#include <cstdio>

#include "console.h"
#include "platform.h"
#include "spell_check.h"

int main() {
  platform::prepareStandardInput();
  Console console(platform::StandardInput, stdout);
  // Never freed: the process ends right after the run, and releasing a large word list
  // node by node would only delay that.
  static RunState* const state = new RunState();
  return runSpellCheck(*state, console, "");
}
