#include "program.h"

#include <string>

#include "command_line.h"
#include "console.h"
#include "correct_run.h"
#include "option_run.h"
#include "pipe_mode.h"
#include "platform.h"
#include "spell_check.h"

namespace spellcheck {

namespace {

// Prints `text` and gives the exit status: 2 when it could not be written in full.
int printOnly(Console& console, const std::string& text) {
  console.write(text);
  return console.finish(0, 2);
}

}  // namespace

int runProgram(int argc, char** argv) {
  platform::prepareStandardHandles();
  Console console(platform::StandardInput, platform::StandardOutput);
  const CommandLine line = parseCommandLine(argc, argv);
  switch (line.request) {
    case Request::Help:
      return printOnly(console, usageText());
    case Request::Version:
      return printOnly(console, versionLine());
    case Request::PipeVersion:
      return printOnly(console, pipeBanner());
    case Request::UsageError: {
      std::string ignored;
      platform::writeOutput(platform::StandardError, usageErrorText(line.error), ignored);
      return 2;
    }
    case Request::OptionRun:
    case Request::BareRun:
      break;
  }
  std::string noTerminal;
  if (line.request == Request::OptionRun && line.options.interactive &&
      !canCorrectHere(&noTerminal)) {
    std::string ignored;
    platform::writeOutput(platform::StandardError, usageErrorText(noTerminal), ignored);
    return 2;
  }
  RunState state;
  if (line.request == Request::OptionRun) return runWithOptions(line.options, state, console);
  return runSpellCheck(state, console, "");
}

}  // namespace spellcheck
