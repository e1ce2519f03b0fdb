/*
 * Starts a command as a child process with a pipe in place of each standard stream, and collects
 * what it writes and how it exits. One poll loop serves the three pipes until both outputs have
 * reached their end, and only then is the child waited for. The command comes from the environment
 * or from the built-in path.
 */
#include "program_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

std::vector<std::string> programCommand() {
  const char* custom = std::getenv("SPELLCHECK_PROGRAM");
  if (custom == nullptr || *custom == '\0') return {SPELLCHECK_BINARY};
  std::vector<std::string> words;
  std::istringstream split(custom);
  // Splits at white space alone, with no quoting, so a path that contains a space becomes two
  // words.
  for (std::string word; split >> word;) words.push_back(word);
  return words;
}

bool programIsWindows() {
  const std::vector<std::string> command = programCommand();
  const std::string& last = command.back();
  // The last word decides, so "wine /path/spellcheck.exe" counts as Windows. The length test comes
  // first because size() - 4 would wrap around for a shorter word.
  return last.size() >= 4 && last.compare(last.size() - 4, 4, ".exe") == 0;
}

namespace {

void makePipe(int ends[2]) {
  // With O_CLOEXEC the child's spare pipe ends close at exec, while the dup2 copies at 0, 1 and 2
  // stay open. Otherwise the program would itself hold the write end of its input and never see it
  // end.
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
}

}  // namespace

ProgramRun runProgram(const std::vector<std::string>& command, const std::string& folder,
                      const std::string& input) {
  int in[2], out[2], err[2];
  makePipe(in);
  makePipe(out);
  makePipe(err);
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    if (chdir(folder.c_str()) != 0) _exit(126);
    execvp(argv[0], argv.data());
    // _exit, not exit, so that the child neither flushes stdio buffers copied from the parent nor
    // runs its exit handlers.
    _exit(127);
  }
  // The parent has to drop its copies of the child's ends: while it held a write end itself, the
  // reads below would never meet the end of the output.
  close(in[0]);
  close(out[1]);
  close(err[1]);

  // Feed the input and drain both outputs together, so no pipe fills up and stalls.
  ProgramRun run;
  std::size_t fed = 0;
  signal(SIGPIPE, SIG_IGN);  // The program may end without reading all of its input.
  int inFd = in[1];
  if (input.empty()) {
    close(inFd);
    inFd = -1;
  }
  int outFd = out[0], errFd = err[0];
  while (inFd >= 0 || outFd >= 0 || errFd >= 0) {
    // poll skips negative descriptors and gives them no events, so a finished stream keeps its
    // slot as -1.
    pollfd fds[3] = {{inFd, POLLOUT, 0}, {outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    if (poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("poll failed");
    }
    if (inFd >= 0 && fds[0].revents != 0) {
      const ssize_t wrote = write(inFd, input.data() + fed, input.size() - fed);
      if (wrote > 0) fed += static_cast<std::size_t>(wrote);
      // A failed write, such as to a program that has stopped reading, just ends the feeding; the
      // outputs are still drained.
      if (wrote < 0 || fed == input.size()) {
        close(inFd);
        inFd = -1;
      }
    }
    int* readers[2] = {&outFd, &errFd};
    std::string* sinks[2] = {&run.out, &run.err};
    for (int i = 0; i < 2; ++i) {
      if (*readers[i] < 0 || fds[i + 1].revents == 0) continue;
      char chunk[65536];
      const ssize_t got = read(*readers[i], chunk, sizeof chunk);
      if (got > 0) {
        sinks[i]->append(chunk, static_cast<std::size_t>(got));
      } else {
        close(*readers[i]);
        *readers[i] = -1;
      }
    }
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

ProgramRun runSpellcheck(const std::string& folder, const std::string& input) {
  return runProgram(programCommand(), folder, input);
}
