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

namespace spellcheck {

std::vector<std::string> programCommand() {
  const char* custom = std::getenv("SPELLCHECK_PROGRAM");
  if (custom == nullptr || *custom == '\0') return {SPELLCHECK_BINARY};
  std::vector<std::string> words;
  std::istringstream split(custom);
  for (std::string word; split >> word;) words.push_back(word);
  return words;
}

std::vector<char*> argumentVector(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  return argv;
}

void startAsFromAShell(void (*pipeSignal)(int)) {
  for (int each = 1; each < NSIG; ++each) signal(each, SIG_DFL);  // SIGKILL, SIGSTOP: no-ops.
  signal(SIGPIPE, pipeSignal);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

bool programIsWindows() {
  const std::vector<std::string> command = programCommand();
  const std::string& last = command.back();
  return last.size() >= 4 && last.compare(last.size() - 4, 4, ".exe") == 0;
}

namespace {

std::string absoluteFolder(const std::string& folder) {
  if (!folder.empty() && folder.front() == '/') return folder;
  char here[4096];
  if (getcwd(here, sizeof here) == nullptr) return folder;
  return folder.empty() ? std::string(here) : std::string(here) + "/" + folder;
}

void makePipe(int ends[2]) {
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
}

}  // namespace

ProgramRun runProgram(const std::vector<std::string>& command, const std::string& folder,
                      const ProgramInput& input) {
  int in[2], out[2], err[2];
  const bool closed = input.file == "<closed>";
  if (input.file.empty()) {
    makePipe(in);
  } else if (closed) {
    in[0] = in[1] = -1;
  } else {
    in[0] = open(input.file.c_str(), O_RDONLY | O_CLOEXEC);
    if (in[0] < 0) throw std::runtime_error("cannot open " + input.file);
    in[1] = -1;
  }
  const bool noOutput = input.output == "<closed>";
  if (input.output.empty() || input.output == "<gone>") {
    makePipe(out);
    if (input.nonBlockingOutput) fcntl(out[1], F_SETFL, fcntl(out[1], F_GETFL) | O_NONBLOCK);
    if (!input.output.empty()) {
      close(out[0]);  // Writes now fail: EPIPE, or SIGPIPE.
      out[0] = -1;
    }
  } else if (noOutput) {
    out[0] = out[1] = -1;
  } else {
    out[0] = -1;
    out[1] = open(input.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out[1] < 0) throw std::runtime_error("cannot open " + input.output);
  }
  makePipe(err);
  std::vector<char*> argv = argumentVector(command);
  // The environment is made before the fork: between fork and exec the child may not
  // allocate, since another thread may have held the allocator's lock.
  // A test's "NAME" alone unsets NAME; "NAME=value" sets it. Unless a test says otherwise,
  // the dictionary is the folder's Dict.txt and the personal lists live in the folder's
  // data/, whatever the machine has installed.
  std::vector<std::string> variables;
  std::vector<std::string> named;  // Each name the test sets or unsets, with its '='.
  for (const std::string& variable : input.environment) {
    const std::size_t equals = variable.find('=');
    named.push_back(variable.substr(0, equals) + "=");
    if (equals != std::string::npos) variables.push_back(variable);
  }
  const auto isNamed = [&named](const std::string& variable) {
    for (const std::string& name : named) {
      if (variable.compare(0, name.size(), name) == 0) return true;
    }
    return false;
  };
  for (const std::string& variable :
       {std::string("DICTIONARY=Dict.txt"), "XDG_DATA_HOME=" + absoluteFolder(folder) + "/data"}) {
    if (!isNamed(variable)) variables.push_back(variable);
  }
  variables.push_back("WINEDEBUG=-all");  // Keeps wine's own diagnostics off standard error.
  for (char** variable = environ; *variable != nullptr; ++variable) {
    // Later copies of a name lose to the first.
    if (!isNamed(*variable)) variables.push_back(*variable);
  }
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);

  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    if (closed) {
      close(0);
    } else {
      dup2(in[0], 0);
    }
    if (noOutput) {
      close(1);
    } else {
      dup2(out[1], 1);
    }
    dup2(err[1], 2);
    startAsFromAShell(input.pipeSignalIgnored ? SIG_IGN : SIG_DFL);
    if (chdir(folder.c_str()) != 0) _exit(126);
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  if (in[0] >= 0) close(in[0]);
  if (out[1] >= 0) close(out[1]);
  close(err[1]);

  // Feed the input and drain both outputs together, so no pipe fills up and stalls.
  ProgramRun run;
  signal(SIGPIPE, SIG_IGN);  // The program may end without reading all of its input.
  int inFd = in[1];
  std::size_t part = 0, fed = 0;  // The next byte to write is input.parts[part][fed].
  auto skipWritten = [&] {
    while (part < input.parts.size() && fed == input.parts[part].size()) {
      ++part;
      fed = 0;
    }
  };
  skipWritten();
  using Clock = std::chrono::steady_clock;
  Clock::time_point nextPartAt = Clock::now();
  Clock::time_point awaitStart = Clock::now();
  std::size_t awaitFrom = 0;  // Where in the output the next awaited text may start.
  std::size_t awaited = static_cast<std::size_t>(-1);  // The part whose text has shown.
  if (inFd >= 0 && part == input.parts.size()) {
    close(inFd);
    inFd = -1;
  }
  int outFd = out[0], errFd = err[0];
  bool acted = false;  // Whether input.then has been called.
  int status = 0;
  bool exited = false;
  // Reads until the program has ended and its output is drained. Processes it started
  // may keep the pipes open after it ends (wine's helpers do), so the end of the program,
  // not the end of the pipes, ends the loop.
  while (!exited || outFd >= 0 || errFd >= 0) {
    if (!exited) {
      pid_t done;
      while ((done = waitpid(child, &status, WNOHANG)) < 0 && errno == EINTR) {
      }
      if (done == child) {
        exited = true;
        if (inFd >= 0) {
          close(inFd);
          inFd = -1;
        }
        // Whatever is left in the pipes can now be read without waiting.
        for (int fd : {outFd, errFd}) {
          if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        }
      }
    }
    bool partDue = Clock::now() >= nextPartAt;
    if (partDue && inFd >= 0 && part < input.awaits.size() && part != awaited) {
      const std::size_t shown = run.out.find(input.awaits[part], awaitFrom);
      if (shown != std::string::npos) {
        awaitFrom = shown + input.awaits[part].size();
        awaited = part;
        awaitStart = Clock::now();
      } else if (Clock::now() - awaitStart > std::chrono::seconds(5)) {
        close(inFd);  // The prompt never came: the program must see the end of its input.
        inFd = -1;
      } else {
        partDue = false;
      }
    }
    pollfd fds[3] = {{partDue ? inFd : -1, POLLOUT, 0}, {outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    if (poll(fds, 3, exited ? 0 : 20) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("poll failed");
    }
    if (inFd >= 0 && fds[0].revents != 0) {
      const std::string& bytes = input.parts[part];
      const ssize_t wrote = write(inFd, bytes.data() + fed, bytes.size() - fed);
      if (wrote > 0) fed += static_cast<std::size_t>(wrote);
      if (fed == bytes.size()) nextPartAt = Clock::now() + input.gap;
      skipWritten();
      if (wrote < 0 || part == input.parts.size()) {
        close(inFd);
        inFd = -1;
      }
    }
    int* readers[2] = {&outFd, &errFd};
    std::string* sinks[2] = {&run.out, &run.err};
    for (int i = 0; i < 2; ++i) {
      if (*readers[i] < 0 || (!exited && fds[i + 1].revents == 0)) continue;
      char chunk[65536];
      const ssize_t got = read(*readers[i], chunk, sizeof chunk);
      if (got > 0) {
        sinks[i]->append(chunk, static_cast<std::size_t>(got));
        if (i == 0 && !input.leaveOutputAfter.empty() &&
            run.out.find(input.leaveOutputAfter) != std::string::npos) {
          close(outFd);  // The reader goes away.
          outFd = -1;
        }
        if (i == 0 && !acted && input.then && run.out.find(input.whenShown) != std::string::npos) {
          acted = true;
          input.then(child);
        }
      } else if (got == 0 || errno != EINTR) {
        close(*readers[i]);  // The end, or nothing more now that the program has ended.
        *readers[i] = -1;
      }
    }
  }
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return run;
}

namespace {

std::string replaceAll(const std::string& text, const std::string& from, const std::string& to) {
  std::string result;
  result.reserve(text.size());
  std::size_t at = 0;
  for (std::size_t found; (found = text.find(from, at)) != std::string::npos;
       at = found + from.size()) {
    result.append(text, at, found - at).append(to);
  }
  return result.append(text, at, std::string::npos);
}

}  // namespace

ProgramRun runSpellcheck(const std::string& folder, const std::string& input,
                         const std::vector<std::string>& arguments) {
  ProgramInput piped;
  piped.parts = {input};
  return runSpellcheck(folder, piped, arguments);
}

ProgramRun runSpellcheck(const std::string& folder, const ProgramInput& input,
                         const std::vector<std::string>& arguments) {
  std::vector<std::string> command = programCommand();
  command.insert(command.end(), arguments.begin(), arguments.end());
  ProgramRun run = runProgram(command, folder, input);
  if (programIsWindows()) {
    run.out = replaceAll(replaceAll(run.out, "\r\n", "\n"), "Press any key to continue... ", "");
    run.err = replaceAll(run.err, "\r\n", "\n");
  }
  return run;
}

}  // namespace spellcheck
