// A test fixture that runs the program on a pseudo-terminal of its own, as a person at a
// console meets it, and reads what the program shows there (POSIX only).
#ifndef SPELLCHECK_TESTS_PSEUDO_TERMINAL_H_
#define SPELLCHECK_TESTS_PSEUDO_TERMINAL_H_

#ifndef _WIN32

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "program_runner.h"
#include "temp_dir.h"

namespace spellcheck {

class PseudoTerminalTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  // Starts `command` on a new terminal of 24 lines of 80 columns, in the test's folder,
  // as a shell starts it, with DICTIONARY and XDG_DATA_HOME as program_runner.h sets them;
  // `inChild`, when given, runs in the child just before the program.
  void startOnTerminal(const std::vector<std::string>& command,
                       const std::function<void()>& inChild = {}) {
    pending_.clear();
    std::vector<char*> argv = argumentVector(command);
    struct winsize size = {24, 80, 0, 0};
    child_ = forkpty(&master_, nullptr, nullptr, &size);
    ASSERT_GE(child_, 0);
    if (child_ > 0) fcntl(master_, F_SETFD, FD_CLOEXEC);  // Not for later programs.
    if (child_ == 0) {
      startAsFromAShell(SIG_DFL);
      if (chdir(dir_.path().c_str()) != 0) _exit(126);
      // As every program test runs it: the folder's own list as the default dictionary,
      // and personal lists in the folder, never in the user's own.
      setenv("DICTIONARY", "Dict.txt", 1);
      setenv("XDG_DATA_HOME", (dir_.path() + "/data").c_str(), 1);
      if (inChild) inChild();
      execvp(argv[0], argv.data());
      _exit(127);
    }
  }

  // Reads the terminal until `text` has appeared in what was read since the last call;
  // returns all of that. Fails the test after ten seconds without it.
  std::string waitFor(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pending_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "no '" << text << "' in '" << pending_ << "'";
        return pending_;
      }
      if (!readSome(100)) break;
    }
    const std::size_t end = pending_.find(text);
    if (end == std::string::npos) {
      ADD_FAILURE() << "the program ended without '" << text << "'; it wrote '" << pending_ << "'";
      return pending_;
    }
    std::string seen = pending_.substr(0, end + text.size());
    pending_.erase(0, end + text.size());
    return seen;
  }

  // Reads what arrives within `milliseconds`; false once the terminal has closed. Of a
  // screen flood, the last 64 KiB are kept.
  bool readSome(int milliseconds) {
    pollfd fd = {master_, POLLIN, 0};
    if (poll(&fd, 1, milliseconds) <= 0) return true;
    char chunk[65536];
    const ssize_t got = read(master_, chunk, sizeof chunk);
    if (got <= 0) return false;
    pending_.append(chunk, static_cast<std::size_t>(got));
    if (pending_.size() > (1 << 20)) pending_.erase(0, pending_.size() - (1 << 16));
    return true;
  }

  // Types `keys` on the terminal.
  void type(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  TempDir dir_;
  pid_t child_ = -1;
  int master_ = -1;
  std::string pending_;  // Read from the terminal and not yet matched.
};

}  // namespace spellcheck

#endif  // _WIN32

#endif  // SPELLCHECK_TESTS_PSEUDO_TERMINAL_H_
