// Runs the built spellcheck program as a user would from a shell: in a given folder,
// with bytes piped to its standard input, capturing what it writes and how it ends.
#ifndef SPELLCHECK_TESTS_PROGRAM_RUNNER_H_
#define SPELLCHECK_TESTS_PROGRAM_RUNNER_H_

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace spellcheck {

struct ProgramRun {
  std::string out;      // Standard output, as written.
  std::string err;      // Standard error, as written.
  int exitStatus = -1;  // The exit status, or -1 when the program died of a signal.
  int signal = 0;       // The signal the program died of, or 0.
};

// The command that starts the program under test: the built binary, or the words of the
// environment variable SPELLCHECK_PROGRAM (for example "wine /path/spellcheck.exe").
std::vector<std::string> programCommand();

// The argument vector of `command` for exec: pointers into its strings, then null.
std::vector<char*> argumentVector(const std::vector<std::string>& command);

// In a child about to exec the program: every signal back at its default and none
// blocked, as a shell starts a program, whatever the test runner itself
// inherited (nohup ignores SIGHUP, for one). SIGPIPE is set to `pipeSignal`.
void startAsFromAShell(void (*pipeSignal)(int));

// True when the program under test is a Windows binary run through wine.
bool programIsWindows();

// What the program reads on its standard input.
struct ProgramInput {
  // Written in turn to a pipe, `gap` apart, which is then closed.
  std::vector<std::string> parts;
  std::chrono::milliseconds gap{0};
  // When given, part i is written only once the output has shown awaits[i] (after what
  // the previous part waited for), as a program driving this one through pipes would;
  // after five seconds without it, standard input is closed instead.
  std::vector<std::string> awaits;
  // When not empty, standard input is this file instead of a pipe; "<closed>" starts the
  // program with no standard input at all.
  std::string file;
  // Variables set in the program's environment, as "NAME=value", or unset, as "NAME".
  // Unless named here, DICTIONARY is "Dict.txt" (the folder's own list, as the default
  // dictionary) and XDG_DATA_HOME the folder's "data" (so personal lists land there).
  std::vector<std::string> environment;
  // Where standard output goes. Empty: a pipe, read into ProgramRun::out. A path: that
  // file, truncated. "<closed>": the program starts with no standard output at all.
  // "<gone>": a pipe whose reader has gone before the program starts.
  std::string output;
  // Whether the output pipe is non-blocking, as another program sharing it may make it.
  bool nonBlockingOutput = false;
  // When not empty, the pipe's reader goes away (its end is closed) as soon as the
  // output has shown this text.
  std::string leaveOutputAfter;
  // Whether the program starts with SIGPIPE ignored; otherwise it has its default action.
  bool pipeSignalIgnored = false;
  // When set, called once, with the program's process id, as soon as the output has
  // shown `whenShown`: to act while the program waits at that point.
  std::string whenShown;
  std::function<void(int pid)> then;
};

// Starts `command` in `folder` with `input.environment` applied, feeds its standard input,
// and waits for the end.
ProgramRun runProgram(const std::vector<std::string>& command, const std::string& folder,
                      const ProgramInput& input);

// Runs the program under test with `arguments`. For a Windows program, the CR LF line
// ends of both outputs read as LF, and the command interpreter's own pause prompt is
// removed.
ProgramRun runSpellcheck(const std::string& folder, const ProgramInput& input,
                         const std::vector<std::string>& arguments = {});
// The same, with `input` written to a pipe at once.
ProgramRun runSpellcheck(const std::string& folder, const std::string& input,
                         const std::vector<std::string>& arguments = {});

}  // namespace spellcheck

#endif  // SPELLCHECK_TESTS_PROGRAM_RUNNER_H_
