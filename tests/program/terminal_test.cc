// Runs the program on a pseudo-terminal, as a person at a console meets it: the screen
// is cleared before each listing, and the key wait takes one key unechoed and leaves the
// terminal's line mode as it was, also when Ctrl-C ends the program during the wait.
#include <gtest/gtest.h>

#include "held_lock.h"
#include "program_runner.h"
#include "pseudo_terminal.h"
#include "temp_dir.h"

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace spellcheck {

namespace {

const char Clear[] = "\x1b[H\x1b[2J";
const char PausePrompt[] = "Press any key to continue . . . ";

class TerminalTest : public PseudoTerminalTest {
 protected:
  void SetUp() override {
    if (programIsWindows()) GTEST_SKIP() << "wine offers no POSIX terminal to the program";
    dir_.write("Dict.txt", "the\r\n");
    dir_.write("Input.doc", "helo wrold");
  }

  void start() { start(programCommand()); }

  void start(const std::vector<std::string>& command) { startOnTerminal(command); }

  // Declines the review and waits for the farewell's key prompt.
  void reachFarewellKeyWait() {
    waitFor("dictionary? ");
    type("n\r");
    waitFor(PausePrompt);
  }

  // Answers "n" to the review's last question, presses a key at the farewell, and waits
  // for the program to end; returns its wait status.
  int leaveAfterTheReview() {
    waitFor("words? ");
    type("n\r");
    waitFor(PausePrompt);
    type("x");
    return finish();
  }

  // Waits up to two seconds for the terminal to be in key mode.
  bool becomesKeyMode() {
    for (int i = 0; i < 200 && !keyMode(); ++i) readSome(10);
    return keyMode();
  }

  // Whether the terminal is in its usual line mode with echo.
  bool lineModeWithEcho() {
    termios mode;
    EXPECT_EQ(tcgetattr(master_, &mode), 0);
    return (mode.c_lflag & ICANON) != 0 && (mode.c_lflag & ECHO) != 0;
  }

  bool keyMode() {
    termios mode;
    EXPECT_EQ(tcgetattr(master_, &mode), 0);
    return (mode.c_lflag & ICANON) == 0 && (mode.c_lflag & ECHO) == 0;
  }

  // Waits for the program to end; returns its wait status.
  // Fails the test, and ends the program, when it is still running after a minute.
  int finish() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (readSome(100) && std::chrono::steady_clock::now() < deadline) {
    }
    int status = 0;
    while (waitpid(child_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the program did not end; it wrote '" << pending_ << "'";
        kill(child_, SIGKILL);
        waitpid(child_, &status, 0);
        break;
      }
      readSome(100);
    }
    child_ = -1;
    return status;
  }
};

TEST_F(TerminalTest, ClearsTheScreenAndWaitsForOneUnechoedKey) {
  start();
  waitFor("dictionary? ");
  EXPECT_TRUE(lineModeWithEcho());
  type("y\r");
  std::string screen = waitFor("list: ");
  EXPECT_NE(screen.find(std::string(Clear) + "< helo wrold  >\r\n"), std::string::npos) << screen;

  type("zzz\r");
  screen = waitFor(PausePrompt);
  EXPECT_NE(screen.find("\r\nERROR: word entered was not found\r\n\a"), std::string::npos);
  // The program waits in key mode and shows nothing more until a key comes.
  readSome(300);
  EXPECT_EQ(pending_, "");
  EXPECT_TRUE(keyMode());
  type("k");
  screen = waitFor("Would you like to add anymore words? ");
  EXPECT_EQ(screen, "\r\nWould you like to add anymore words? ");  // The key is not echoed.
  EXPECT_TRUE(lineModeWithEcho());

  // The next replies are read whole.
  type("y\r");
  screen = waitFor("list: ");
  EXPECT_NE(screen.find(std::string(Clear) + "< helo wrold  >\r\n"), std::string::npos) << screen;
  type("helo\r");
  waitFor("words? ");
  type("n\r");
  waitFor(std::string("\r\nExiting program\r\n") + PausePrompt);
  EXPECT_TRUE(keyMode());
  type("x");
  const int status = finish();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(dir_.read("Dict.txt"), "the\r\n\r\nhelo");
  // The terminal is as the program found it.
  EXPECT_TRUE(lineModeWithEcho());
}

TEST_F(TerminalTest, WordThatCannotBeAddedIsReportedAndWaitsForAKey) {
  std::filesystem::remove(dir_.file("Dict.txt"));
  std::filesystem::create_directory(dir_.file("Dict.txt"));
  start();
  waitFor("dictionary? ");
  type("y\r");
  waitFor("list: ");
  type("helo\r");
  std::string screen = waitFor(PausePrompt);
  EXPECT_NE(screen.find("\r\nERROR: word could not be added to the dictionary\r\n\a"),
            std::string::npos)
      << screen;
  type("k");
  waitFor("words? ");
  type("y\r");
  screen = waitFor("list: ");
  EXPECT_NE(screen.find(std::string(Clear) + "< helo wrold  >\r\n"), std::string::npos) << screen;
  type("zzz\r");
  waitFor(PausePrompt);
  type("k");
  const int status = leaveAfterTheReview();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(std::filesystem::is_directory(dir_.file("Dict.txt")));
  EXPECT_TRUE(lineModeWithEcho());
}

TEST_F(TerminalTest, CtrlCDuringTheKeyWaitRestoresLineMode) {
  start();
  reachFarewellKeyWait();
  EXPECT_TRUE(keyMode());
  type("\x03");  // Ctrl-C: the terminal sends the interrupt signal.
  const int status = finish();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  EXPECT_TRUE(lineModeWithEcho());
}

// An arrow key sends three bytes, an accented letter two: each is one key, and nothing of
// it is left in front of the next reply.
TEST_F(TerminalTest, KeyWaitTakesEveryByteOfOneKeyPress) {
  const struct {
    const char* name;
    const char* bytes;
  } keys[] = {
      {"arrow up", "\x1b[A"},        {"ctrl-right", "\x1b[1;5C"}, {"F1", "\x1bOP"},
      {"escape alone", "\x1b"},      {"e acute", "\xc3\xa9"},     {"euro sign", "\xe2\x82\xac"},
      {"emoji", "\xf0\x9f\x98\x80"}, {"plain letter", "k"},
  };
  for (const auto& key : keys) {
    SCOPED_TRACE(key.name);
    start();
    waitFor("dictionary? ");
    type("y\r");
    waitFor("list: ");
    type("zzz\r");
    waitFor(PausePrompt);
    ASSERT_TRUE(becomesKeyMode());
    type(key.bytes);
    waitFor("Would you like to add anymore words? ");
    type("y\r");
    std::string screen = waitFor("list: ");
    EXPECT_NE(screen.find("< helo wrold  >"), std::string::npos) << screen;
    type("helo\r");
    const int status = leaveAfterTheReview();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(dir_.read("Dict.txt"), "the\r\n\r\nhelo");
    dir_.write("Dict.txt", "the\r\n");
  }
}

// Every signal that ends a process by default: the terminal is back in line mode with
// echo before the program ends.
TEST_F(TerminalTest, EndingSignalsDuringTheKeyWaitRestoreLineMode) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE,
                     SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ}) {
    SCOPED_TRACE(strsignal(signal));
    start();
    reachFarewellKeyWait();
    ASSERT_TRUE(becomesKeyMode());
    kill(child_, signal);
    const int status = finish();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_TRUE(lineModeWithEcho());
    close(master_);
    master_ = -1;
  }
}

// Ctrl-Z at the key wait under a job-control shell that leaves the terminal as a stopped
// program left it (dash): the shell gets line mode with echo back, and after fg the wait
// is in key mode again and takes one key.
TEST_F(TerminalTest, CtrlZAndFgDuringTheKeyWait) {
  if (access("/bin/dash", X_OK) != 0) GTEST_SKIP() << "needs dash";
  if (programCommand()[0].find("valgrind") != std::string::npos) {
    GTEST_SKIP() << "valgrind does not stop for Ctrl-Z as the program does";
  }
  setenv("PS1", "$ ", 1);
  start({"/bin/dash", "-i"});
  waitFor("$ ");
  std::string commandLine;
  for (const std::string& word : programCommand()) commandLine += word + " ";
  type(commandLine + "\r");
  reachFarewellKeyWait();
  ASSERT_TRUE(becomesKeyMode());
  type("\x1a");  // Ctrl-Z: the terminal sends the stop signal.
  waitFor("Stopped");
  waitFor("$ ");
  EXPECT_TRUE(lineModeWithEcho());
  type("fg\r");
  EXPECT_TRUE(becomesKeyMode());
  type("#");  // One key, no Enter.
  const std::string screen = waitFor("$ ");
  EXPECT_EQ(screen.find('#'), std::string::npos) << screen;  // Not echoed.
  EXPECT_TRUE(lineModeWithEcho());
  type("echo status=$?\r");
  waitFor("status=0");
  type("exit\r");
  finish();
}

// On a terminal the end of input (Ctrl-D) is not for good: typing goes on after it. Once
// a reply has met the end, every later reply is empty at once, without waiting.
TEST_F(TerminalTest, EndOfInputAtAPromptEndsTheRepliesForGood) {
  start();
  waitFor("dictionary? ");
  type("y\x04\x04");                          // "y" without a line end, then the end of input.
  std::string screen = waitFor(PausePrompt);  // The word prompt took an empty reply.
  EXPECT_NE(screen.find("list: \r\nERROR: word entered was not found"), std::string::npos)
      << screen;
  type("k");
  waitFor("Would you like to add anymore words? ");
  screen = waitFor(PausePrompt);  // No reply is waited for: the farewell follows.
  EXPECT_NE(screen.find("Exiting program"), std::string::npos) << screen;
  type("k");
  const int status = finish();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(dir_.read("Dict.txt"), "the\r\n");
}

// While another program holds the lock on the word list, the program says so and waits,
// and Ctrl-C, a closed terminal or a termination still end it at once: the list is as
// it was and the terminal in line mode with echo.
TEST_F(TerminalTest, EndingSignalsDuringTheLockWaitEndTheProgramAtOnce) {
  for (int signal : {SIGINT, SIGHUP, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    HeldLock lock(dir_.file("Dict.txt"));
    start();
    waitFor("dictionary? ");
    type("y\r");
    waitFor("list: ");
    type("helo\r");
    waitFor("Another program is using Dict.txt; waiting until it is done.\r\n");
    EXPECT_TRUE(lineModeWithEcho());
    if (signal == SIGINT) {
      type("\x03");  // Ctrl-C: the terminal sends the interrupt signal.
    } else {
      kill(child_, signal);
    }
    const int status = finish();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_TRUE(lineModeWithEcho());
    EXPECT_EQ(dir_.read("Dict.txt"), "the\r\n");
    close(master_);
    master_ = -1;
  }
}

TEST_F(TerminalTest, TerminationDuringTheKeyWaitRestoresLineMode) {
  start();
  waitFor("dictionary? ");
  type("y\r");
  waitFor("list: ");
  type("nope\r");
  waitFor(PausePrompt);
  EXPECT_TRUE(keyMode());
  kill(child_, SIGTERM);
  const int status = finish();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_TRUE(lineModeWithEcho());
}

}  // namespace
#endif  // _WIN32

}  // namespace spellcheck
