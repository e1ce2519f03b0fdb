// Runs `spellcheck -i` on a pseudo-terminal, as a person correcting files meets it: one
// key a word, the files saved over the originals at the end, the terminal as it was at
// every way out, and the original whole whatever happens during the save.
#include <gtest/gtest.h>

#include "program_runner.h"
#include "pseudo_terminal.h"
#include "temp_dir.h"

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SPELLCHECK_TESTS_UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SPELLCHECK_TESTS_UNDER_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef SPELLCHECK_TESTS_UNDER_ADDRESS_SANITIZER
#define SPELLCHECK_TESTS_UNDER_ADDRESS_SANITIZER 0
#endif

namespace spellcheck {

namespace {

// The end of every screen of the session.
const char ScreenEnd[] = "? keys\r\n";

class CorrectTerminalTest : public PseudoTerminalTest {
 protected:
  void SetUp() override {
    if (programIsWindows()) GTEST_SKIP() << "wine offers no POSIX terminal to the program";
    dir_.write("words", "the\ncat\nsat\non\nmat\nmessage\nhello\n");
  }

  // Starts the program with `arguments` on a new terminal, in the test's folder. When
  // `output` is given, standard output goes to that file instead. With `asNobody`, a
  // program started by root runs as the user nobody, for whom permissions count.
  void start(const std::vector<std::string>& arguments, const std::string& output = "",
             bool asNobody = false) {
    std::vector<std::string> command = programCommand();
    command.insert(command.end(), arguments.begin(), arguments.end());
    startOnTerminal(command, [&] {
      if (!output.empty()) {
        const int file = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (file < 0 || dup2(file, 1) < 0) _exit(126);
      }
      if (asNobody && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
    });
  }

  // Waits for a screen that asks `word` and answers it with `keys`. Screens of earlier
  // words (the prompts of a typed replacement among them) are passed over.
  // While the suggestions are looked for, the screen says so and is drawn again once
  // they are found: the keys wait for that, so that every test meets them.
  // Returns the screen answered.
  std::string answer(const std::string& word, const std::string& keys) {
    const std::string seenBefore = waitFor("\x1b[7m" + word + "\x1b[27m");
    std::string screen = waitFor(ScreenEnd);
    while (screen.find("Looking for suggestions") != std::string::npos &&
           screen.find("Replace with") == std::string::npos) {
      screen = waitFor(ScreenEnd);
    }
    screen = seenBefore + screen;
    type(keys);
    return screen;
  }

  bool lineModeWithEcho() {
    termios mode;
    EXPECT_EQ(tcgetattr(master_, &mode), 0);
    return (mode.c_lflag & ICANON) != 0 && (mode.c_lflag & ECHO) != 0;
  }

  // Waits for the program to end; returns its wait status, and its peak memory in KiB in
  // `peakKiB` when asked.
  int finish(long* peakKiB = nullptr) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    struct rusage usage = {};
    for (;;) {
      readSome(20);
      const pid_t ended = wait4(child_, &status, WNOHANG, &usage);
      if (ended == child_) break;
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the program did not end; it wrote '" << pending_ << "'";
        kill(child_, SIGKILL);
        waitpid(child_, &status, 0);
        break;
      }
    }
    while (readSome(50) && !pending_.empty() && pollOnce()) {
    }
    if (peakKiB != nullptr) *peakKiB = usage.ru_maxrss;
    child_ = -1;
    return status;
  }

  bool pollOnce() {
    pollfd fd = {master_, POLLIN, 0};
    return poll(&fd, 1, 0) > 0;
  }

  static bool exitedWith(int status, int code) {
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
  }
};

TEST_F(CorrectTerminalTest, ReplaceByNumberByTypedWordAndEveryOccurrence) {
  dir_.write("doc.txt", "Teh cat sta on teh mat.\nmesage, mesage!\n");
  start({"-d", "words", "-i", "doc.txt"});
  const std::string first = answer("Teh", "0");  // The first suggestion, with the capital.
  EXPECT_NE(first.find("doc.txt:1:1   4 more unknown words"), std::string::npos) << first;
  answer("sta",
         "rsta\x7f\x7f"
         "at\r");  // Typed, with line editing.
  answer("teh", "rthe\r");
  answer("mesage", "Rmessage\r");  // The second is replaced too, and not asked.
  const int status = finish();
  EXPECT_TRUE(exitedWith(status, 0)) << status << pending_;
  EXPECT_EQ(dir_.read("doc.txt"), "The cat sat on the mat.\nmessage, message!\n");
  EXPECT_EQ(dir_.read("doc.txt.bak"), "Teh cat sta on teh mat.\nmesage, mesage!\n");
  EXPECT_TRUE(lineModeWithEcho());
}

TEST_F(CorrectTerminalTest, SkipAcceptAddAndBack) {
  dir_.write("doc.txt", "zorp blen zorp Quux blen quux\n");
  dir_.write("mine", "");
  start({"-d", "words", "-p", "mine", "-i", "doc.txt", "--no-backup"});
  answer("zorp", "a");        // Accepted: not asked again.
  answer("blen", " ");        // Skipped here only.
  answer("Quux", "u");        // Added in lower case: quux is known from now on.
  answer("blen", "b");        // Back to Quux...
  answer("Quux", "rQuix\r");  // ...which stays in the list, but is replaced here.
  answer("Quix", " ");        // Unknown too, so asked again.
  answer("blen", "i");
  const int status = finish();
  EXPECT_TRUE(exitedWith(status, 0)) << status << pending_;
  EXPECT_EQ(dir_.read("doc.txt"), "zorp blen zorp Quix blen quux\n");
  EXPECT_EQ(dir_.read("doc.txt.bak"), "<missing>");
  EXPECT_EQ(dir_.read("mine"), "quux\nblen\n");  // A word a line, each line ended.
}

// Without -p, `i` adds to the user's own list for the dictionary, its folders made; a
// replacement typed that no list line can hold is refused, with the reason, and nothing is
// written.
TEST_F(CorrectTerminalTest, AddedWordsGoToTheUsersOwnListOrAreRefusedWithTheReason) {
  dir_.write("doc.txt", "zorp blen\n");
  start({"-d", "words", "-i", "doc.txt"});
  answer("zorp", "i");
  answer("blen", "rtwo wrds\r");
  answer("two wrds", "i");
  const std::string refused = answer("two wrds", "x");  // Asked again, with the reason.
  const int status = finish();
  EXPECT_TRUE(exitedWith(status, 0)) << status << pending_;
  EXPECT_EQ(dir_.read("data/spellcheck/words.txt"), "zorp\n");
  EXPECT_NE(refused.find("cannot add 'two wrds': it holds whitespace"), std::string::npos)
      << refused;
  EXPECT_EQ(dir_.read("doc.txt"), "zorp two wrds\n");
}

TEST_F(CorrectTerminalTest, SaveAndExitLeavesTheRestAsItWas) {
  dir_.write("a.txt", "teh sta teh\n");
  dir_.write("b.txt", "teh\n");
  start({"-d", "words", "-i", "a.txt", "b.txt"});
  answer("teh", "rthe\r");
  answer("sta", "x");
  const int status = finish();
  EXPECT_TRUE(exitedWith(status, 0)) << status;
  EXPECT_EQ(dir_.read("a.txt"), "the sta teh\n");
  EXPECT_EQ(dir_.read("b.txt"), "teh\n");
  EXPECT_EQ(dir_.read("b.txt.bak"), "<missing>");
}

// A FILE that cannot be read is told, and the next one is corrected; the status tells of it.
TEST_F(CorrectTerminalTest, MissingFileIsToldAndTheNextIsCorrected) {
  dir_.write("b.txt", "teh\n");
  start({"-d", "words", "-i", "a.txt", "b.txt"});
  const std::string first = answer("teh", "rthe\r");
  EXPECT_NE(first.find("spellcheck: a.txt: No such file or directory\r\n"), std::string::npos)
      << first;
  const int status = finish();
  EXPECT_TRUE(exitedWith(status, 2)) << status;
  EXPECT_EQ(dir_.read("b.txt"), "the\n");
  EXPECT_EQ(dir_.read("a.txt"), "<missing>");
}

TEST_F(CorrectTerminalTest, QuitWithoutSaving) {
  const struct {
    const char* name;
    bool change;
  } cases[] = {{"nothing changed: no question", false}, {"after a change: asked first", true}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    dir_.write("doc.txt", "teh sta\n");
    start({"-d", "words", "-i", "doc.txt"});
    if (row.change) {
      answer("teh", "rthe\r");
      answer("sta", "q");
      waitFor("Quit without saving the changes to doc.txt? (y/n)");
      type("n");  // Not yet: the word is asked again.
      answer("sta", "q");
      waitFor("(y/n)");
      type("y");
    } else {
      answer("teh", "q");
    }
    const int status = finish();
    EXPECT_TRUE(exitedWith(status, 0)) << status << pending_;
    EXPECT_EQ(dir_.read("doc.txt"), "teh sta\n");
    EXPECT_EQ(dir_.read("doc.txt.bak"), "<missing>");
    EXPECT_TRUE(lineModeWithEcho());
    close(master_);
    master_ = -1;
  }
}

// The suggestions of a big list are looked for beside the session. Quitting, or reaching
// the last word, while they still are is a clean end: the search is waited for, and the
// answer it makes lands nowhere freed. (With a message on the screen, "Looking for
// suggestions" is not shown, and the key comes at once.)
TEST_F(CorrectTerminalTest, EndBeforeTheSuggestionsAreFoundIsClean) {
  std::string words = "the\n";
  for (int i = 0; i < 300000; ++i) words += "w" + std::to_string(i) + "\n";
  dir_.write("big", words);
  for (const char* keys : {"q", "rthe\r"}) {
    SCOPED_TRACE(keys);
    dir_.write("b.txt", "teh\n");
    start({"-d", "big", "-i", "a.txt", "b.txt"});
    waitFor("\x1b[7mteh\x1b[27m");
    waitFor(ScreenEnd);
    type(keys);
    const int status = finish();
    EXPECT_TRUE(exitedWith(status, 2)) << status << pending_;  // a.txt is missing.
    EXPECT_EQ(dir_.read("b.txt"), keys[0] == 'q' ? "teh\n" : "the\n");
    close(master_);
    master_ = -1;
  }
}

// Ctrl-C, and every other signal that ends a process by default, during the session: the
// terminal is back in line mode with echo before the program ends, and the file is whole.
TEST_F(CorrectTerminalTest, EndingSignalsLeaveTheFileAndTheTerminalAsTheyWere) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM}) {
    SCOPED_TRACE(strsignal(signal));
    dir_.write("doc.txt", "teh sta\n");
    start({"-d", "words", "-i", "doc.txt"});
    answer("teh", "rthe\r");
    if (signal == SIGINT) {
      answer("sta", "\x03");  // Ctrl-C: the terminal sends the interrupt signal.
    } else {
      answer("sta", "");
      kill(child_, signal);
    }
    const int status = finish();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_TRUE(lineModeWithEcho());
    EXPECT_EQ(dir_.read("doc.txt"), "teh sta\n");
    EXPECT_EQ(dir_.read("doc.txt.bak"), "<missing>");
    close(master_);
    master_ = -1;
  }
}

// Ctrl-Z under a job-control shell: the shell gets line mode with echo back, and after fg
// the session goes on in key mode, the screen drawn again.
TEST_F(CorrectTerminalTest, CtrlZAndFgGoOnInKeyMode) {
  if (access("/bin/dash", X_OK) != 0) GTEST_SKIP() << "needs dash";
  dir_.write("doc.txt", "teh sta\n");
  setenv("PS1", "$ ", 1);
  pending_.clear();
  std::vector<char*> argv = argumentVector({"/bin/dash", "-i"});
  child_ = forkpty(&master_, nullptr, nullptr, nullptr);
  ASSERT_GE(child_, 0);
  if (child_ == 0) {
    startAsFromAShell(SIG_DFL);
    if (chdir(dir_.path().c_str()) != 0) _exit(126);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  waitFor("$ ");
  std::string commandLine;
  for (const std::string& word : programCommand()) commandLine += word + " ";
  type(commandLine + "-d words -i doc.txt\r");
  answer("teh", "\x1a");
  waitFor("$ ");
  EXPECT_TRUE(lineModeWithEcho());
  type("fg\r");
  answer("teh", "rthe\r");
  answer("sta", " ");
  waitFor("$ ");
  type("echo status=$?\r");
  waitFor("status=0");
  EXPECT_EQ(dir_.read("doc.txt"), "the sta\n");
  type("exit\r");
  finish();
}

// Killed at any moment of the save, the file is the old one whole or the new one whole,
// and once it is the new one, FILE.bak is the old one whole.
TEST_F(CorrectTerminalTest, KillDuringTheSaveLeavesOneWholeFile) {
  std::string old;
  while (old.size() < (4 << 20)) old += "the cat sat on the mat\n";
  old += "teh\n";
  const std::string corrected = old.substr(0, old.size() - 4) + "the\n";
  // How long the save takes, from the last answer to the end: the kills fall within it.
  dir_.write("doc.txt", old);
  start({"-d", "words", "-i", "doc.txt", "--no-backup"});
  answer("teh", "rthe");
  waitFor("the_");
  const auto before = std::chrono::steady_clock::now();
  type("\r");
  finish();
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - before)
                        .count();
  close(master_);
  master_ = -1;
  std::mt19937 random(7);
  int sawOld = 0, sawNew = 0;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    dir_.write("doc.txt", old);
    std::filesystem::remove(dir_.file("doc.txt.bak"));
    start({"-d", "words", "-i", "doc.txt"});
    answer("teh", "rthe");
    waitFor("the_");
    type("\r");
    std::this_thread::sleep_for(std::chrono::microseconds(random() % (took + 1)));
    kill(child_, SIGKILL);
    finish();
    const std::string now = dir_.read("doc.txt");
    ASSERT_TRUE(now == old || now == corrected) << now.size();
    if (now == corrected) {
      ++sawNew;
      EXPECT_EQ(dir_.read("doc.txt.bak"), old);
    } else {
      ++sawOld;
    }
    close(master_);
    master_ = -1;
  }
  std::cout << "killed before the rename " << sawOld << " times, after it " << sawNew << "\n";
}

TEST_F(CorrectTerminalTest, FileChangedDuringTheSessionIsNotOverwritten) {
  dir_.write("doc.txt", "teh sta\n");
  start({"-d", "words", "-i", "doc.txt"});
  answer("teh", "rthe\r");
  waitFor("\x1b[7msta");
  waitFor(ScreenEnd);
  dir_.write("doc.txt", "someone else's words\n");
  type(" ");
  const std::string rest = waitFor("spellcheck-new");
  EXPECT_NE(rest.find("spellcheck: doc.txt: changed on disk"), std::string::npos) << rest;
  const int status = finish();
  EXPECT_TRUE(exitedWith(status, 2)) << status;
  EXPECT_EQ(dir_.read("doc.txt"), "someone else's words\n");
  EXPECT_EQ(dir_.read("doc.txt.spellcheck-new"), "the sta\n");
}

TEST_F(CorrectTerminalTest, ReadOnlyFolderSaysWhyAndLeavesTheFile) {
  dir_.write("doc.txt", "teh\n");
  chmod(dir_.file("doc.txt").c_str(), 0666);  // The file may be written; its folder not.
  chmod(dir_.path().c_str(), 0555);
  start({"-d", "words", "-i", "doc.txt"}, "", true);
  answer("teh", "rthe\r");
  const std::string rest = waitFor("left as it was");
  EXPECT_NE(rest.find("spellcheck: doc.txt: cannot write in .: Permission denied"),
            std::string::npos)
      << rest;
  const int status = finish();
  chmod(dir_.path().c_str(), 0755);
  EXPECT_TRUE(exitedWith(status, 2)) << status;
  EXPECT_EQ(dir_.read("doc.txt"), "teh\n");
}

// Line ends, a byte-order mark, invalid UTF-8 and the mode stay as they were; through a
// symbolic link the target is rewritten.
TEST_F(CorrectTerminalTest, EveryOtherByteModeAndLinkStay) {
  const std::string old = "\xef\xbb\xbfteh\r\n\xff\xfe cat \xc3(\r\nsta\r\n";
  std::filesystem::create_directory(dir_.file("real"));
  dir_.write("real/doc.txt", old);
  chmod(dir_.file("real/doc.txt").c_str(), 0640);
  std::filesystem::create_symlink("real/doc.txt", dir_.file("doc.txt"));
  start({"-d", "words", "-i", "doc.txt"});
  const std::string first = answer("teh", "rthe\r");
  EXPECT_NE(first.find("doc.txt:1:1 "), std::string::npos) << first;
  // Invalid UTF-8 splits words as a symbol does: the bytes between are no word to ask.
  answer("sta", "rsat\r");
  const int status = finish();
  EXPECT_TRUE(exitedWith(status, 0)) << status << pending_;
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.file("doc.txt")));
  EXPECT_EQ(dir_.read("real/doc.txt"), "\xef\xbb\xbfthe\r\n\xff\xfe cat \xc3(\r\nsat\r\n");
  EXPECT_EQ(dir_.read("doc.txt.bak"), old);
  struct stat info;
  ASSERT_EQ(stat(dir_.file("real/doc.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(CorrectTerminalTest, WithoutATerminalItIsAUsageError) {
  dir_.write("doc.txt", "teh\n");
  const ProgramRun piped = runSpellcheck(dir_.path(), "", {"-d", "words", "-i", "doc.txt"});
  EXPECT_EQ(piped.exitStatus, 2);
  EXPECT_EQ(piped.err.substr(0, piped.err.find('\n')),
            "spellcheck: -i needs a terminal: standard input is not one");
  EXPECT_EQ(piped.out, "");
  start({"-d", "words", "-i", "doc.txt"}, dir_.file("out"));
  const std::string said = waitFor("information.");
  EXPECT_NE(said.find("spellcheck: -i needs a terminal: standard output is not one"),
            std::string::npos)
      << said;
  EXPECT_TRUE(exitedWith(finish(), 2));
  EXPECT_EQ(dir_.read("doc.txt"), "teh\n");
}

// 100,000 unknown words, a space typed for each as fast as the terminal takes them: the
// session ends, with the file as it was, in memory that does not grow with the answers
// beyond a few dozen bytes a word (against the same session over 10 words).
// A word of letters only for each number, none of them in a word list: zqa, zqb, ...
std::string lettersFor(int number) {
  std::string word = "zq";
  do {
    word += static_cast<char>('a' + number % 26);
    number /= 26;
  } while (number > 0);
  return word;
}

TEST_F(CorrectTerminalTest, HundredThousandWordsAnsweredByAScript) {
  long peakKiB[2] = {0, 0};
  const int counts[2] = {10, 100000};
  for (int run = 0; run < 2; ++run) {
    std::string text;
    for (int i = 0; i < counts[run]; ++i) {
      text += lettersFor(i) + (i % 10 == 9 ? "\n" : " ");
    }
    dir_.write("doc.txt", text);
    start({"-d", "words", "-i", "doc.txt"});
    answer(lettersFor(0), "");
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    const std::string spaces(std::min(1000, counts[run]), ' ');
    for (int sent = 0; sent < counts[run]; sent += static_cast<int>(spaces.size())) {
      std::size_t done = 0;
      while (done < spaces.size()) {
        pollfd fd = {master_, POLLOUT, 0};
        poll(&fd, 1, 10);
        const ssize_t wrote = write(master_, spaces.data() + done, spaces.size() - done);
        if (wrote > 0) done += static_cast<std::size_t>(wrote);
        readSome(0);
      }
    }
    const int status = finish(&peakKiB[run]);
    EXPECT_TRUE(exitedWith(status, 0)) << status;
    EXPECT_EQ(dir_.read("doc.txt"), text);
    EXPECT_EQ(dir_.read("doc.txt.bak"), "<missing>");  // Nothing changed: nothing written.
    close(master_);
    master_ = -1;
  }
  // 1.3 MB of text, read whole, and its places and decisions: well under 40 MiB more.
  // AddressSanitizer's shadow memory and its quarantine of freed blocks make the peak no
  // measure of the program's own memory, so its builds only print it.
#if !SPELLCHECK_TESTS_UNDER_ADDRESS_SANITIZER
  EXPECT_LT(peakKiB[1] - peakKiB[0], 40 * 1024) << "peak memory in KiB";
#endif
  std::cout << "peak memory " << peakKiB[0] << " KiB for 10 words, " << peakKiB[1]
            << " KiB for 100,000\n";
}

}  // namespace

}  // namespace spellcheck

#endif  // _WIN32
