// spellcheck: checks Input.doc against the word list Dict.txt in the current directory,
// reports the words the list lacks, and lets the user add them to it.
#include <cstdio>
#include <string>

#include "command_line.h"
#include "console.h"
#include "platform.h"
#include "spell_check.h"

namespace {

// Prints `text` and gives the exit status: 1 when it could not be written in full.
int printOnly(const std::string& text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  return std::fflush(stdout) == 0 && written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  switch (requestFrom(argc, argv)) {
    case Request::Help:
      return printOnly(usageText());
    case Request::Version:
      return printOnly(versionLine());
    case Request::Run:
      break;
  }
  platform::prepareStandardInput();
  Console console(platform::StandardInput, stdout);
  // Never freed: the process ends right after the run, and releasing a large word list
  // node by node would only delay that.
  static RunState* const state = new RunState();
  return runSpellCheck(*state, console, "");
}
