#include "program.h"

#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "console.h"
#include "correct_run.h"
#include "dictionary_search.h"
#include "exit_status.h"
#include "pipe_mode.h"
#include "pipeline.h"
#include "platform.h"
#include "run_config.h"
#include "version.h"

namespace spellcheck {

namespace {

constexpr std::string_view OutOfMemory = "spellcheck: not enough memory\n";

// Prints `text` and gives the exit status: 2 when it could not be written in full.
int printOnly(Console& console, const std::string& text) {
  console.write(text);
  return finishRun(console, StatusRule::TroubleOnly, Outcome{});
}

}  // namespace

int runProgram(int argc, char** argv) {
  Platform& system = systemPlatform();
  system.prepareStandardHandles();
  Console console(platform::StandardInput, platform::StandardOutput, platform::StandardError,
                  system);
  const CommandLine line = parseCommandLine(argc, argv);
  RunConfig config;
  switch (line.request) {
    case Request::Help:
      return printOnly(console, usageText());
    case Request::Version:
      return printOnly(console, versionLine());
    case Request::PipeVersion:
      return printOnly(console, pipeBanner(ProgramVersion));
    case Request::UsageError:
      console.complain(usageErrorText(line.error));
      return exitStatus(StatusRule::TroubleOnly, Outcome{true, false});
    case Request::ListDictionaries: {
      const std::vector<std::string> folders = dictionaryFolders(systemEnvironment(), system);
      return printOnly(console, dictionaryListing(folders, system));
    }
    case Request::OptionRun:
      if (!optionRunConfig(line.options, systemEnvironment(), system, &config)) {
        console.complain(NoDictionaryFound);
        return exitStatus(StatusRule::TroubleOnly, Outcome{true, false});
      }
      break;
    case Request::BareRun:
      config = bareRunConfig("");
      break;
  }
  std::string noTerminal;
  if (line.request == Request::OptionRun && line.options.interactive &&
      !canCorrectHere(&noTerminal)) {
    console.complain(usageErrorText(noTerminal));
    return exitStatus(StatusRule::TroubleOnly, Outcome{true, false});
  }
  try {
    RunState state;
    return runPipeline(config, state, console, system);
  } catch (const std::bad_alloc&) {
    // Whatever ran out (a word list too large for the memory left, say), the run ends here
    // and says why, with what it had found so far written out.
    console.complain(OutOfMemory);
    return exitStatus(StatusRule::TroubleOnly, Outcome{true, false});
  }
}

}  // namespace spellcheck
