// A platform that keeps its files in memory, for in-process tests of what runs on a
// Platform: it can fail the n-th call of any operation, shorten writes, have another
// program hold a file's lock, replace a file under the lock, and it logs every call with
// whether the ending signals were held at the time.
#ifndef SPELLCHECK_TESTS_FAKE_PLATFORM_H_
#define SPELLCHECK_TESTS_FAKE_PLATFORM_H_

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform.h"

namespace spellcheck {

enum class Call {
  OpenForReading,
  Read,
  Close,
  OpenForAppending,
  ReadAt,
  TryLock,
  Lock,
  IdentifyFile,
  IdentifyPath,
  FileLength,
  Write,
  Sync,
  Truncate,
  SyncFolder,
  Hold,     // A hold of the ending signals begins.
  Release,  // It ends.
  Sleep,
  WriteOutput,
  ListFolder,
  MakeFolder,
};
const char* callName(Call call);

class FakePlatform : public Platform {
 public:
  // One logged call; `held` tells whether a hold of the ending signals was on.
  struct Event {
    Call call;
    bool held;
  };

  // The files, by name.
  void setFile(const std::string& path, const std::string& bytes);
  bool hasFile(const std::string& path) const;
  std::string contents(const std::string& path) const;  // "" when missing.
  void makeNotRegular(const std::string& path);         // A FIFO, say.
  // Folders: a file's path names its folder before its last '/'; a folder is there when
  // made, or when a file lies in it.
  bool hasFolder(const std::string& path) const;

  // The `at`-th call of `call` (counted from 1) fails with `reason`. Adds to the faults
  // set before.
  void failCall(Call call, int at, const std::string& reason);
  // Each write moves half of its bytes (at least one).
  void shortenWrites() { shortWrites_ = true; }
  // Another program holds the lock on the file at `path` until the clock reaches
  // `untilMilliseconds`, or, when that is negative, until lock() waits for it.
  void holdLockElsewhere(const std::string& path, int untilMilliseconds);
  // The next `times` locks taken find the file at their path replaced by a new one with
  // the same bytes, as an editor that saves by renaming would leave it.
  void replaceUnderLock(int times) { replacements_ = times; }

  bool faultFired() const { return fired_; }  // Whether any fault set has happened.
  int clock() const { return clock_; }        // Milliseconds slept.
  bool holding() const { return holds_ > 0; }
  int openHandles() const { return static_cast<int>(handles_.size()); }
  const std::vector<Event>& events() const { return events_; }
  std::string screen(int handle) const;  // All writeOutput() gave it.

  bool openForReading(const std::string& path, int* handle, bool* missing,
                      std::string* err) override;
  bool read(int handle, char* out, std::size_t capacity, std::size_t* got,
            std::string* err) override;
  void close(int handle) override;
  std::size_t sizeHint(int handle) override;
  bool openForAppending(const std::string& path, bool readable, int* handle, bool* created,
                        std::string* err) override;
  bool readAt(int handle, std::uint64_t offset, char* out, std::size_t capacity, std::size_t* got,
              std::string* err) override;
  bool tryLock(int handle, bool* locked, std::string* err) override;
  bool lock(int handle, std::string* err) override;
  bool identifyFile(int handle, FileIdentity* identity, bool* regular, std::string* err) override;
  bool identifyPath(const std::string& path, FileIdentity* identity, std::string* err) override;
  bool fileLength(int handle, std::uint64_t* length, std::string* err) override;
  bool write(int handle, std::string_view bytes, std::size_t* wrote, std::string* err) override;
  bool sync(int handle, std::string* err) override;
  bool truncate(int handle, std::uint64_t length, std::string* err) override;
  bool syncFolderOf(const std::string& path, std::string* err) override;
  bool listFolder(const std::string& path, std::vector<std::string>* names,
                  std::string* err) override;
  bool makeFolder(const std::string& path, std::string* err) override;
  std::string programFolder() override { return "/program"; }
  std::unique_ptr<EndingSignalsHold> holdEndingSignals() override;
  void sleepMilliseconds(int milliseconds) override;
  void prepareStandardHandles() override {}
  bool isTerminal(int) override { return false; }
  bool writeOutput(int handle, std::string_view bytes, std::string* err) override;
  bool clearScreen(int, std::string*) override { return true; }
  bool pauseForKey(int, int, std::string*) override { return true; }

 private:
  struct File {
    std::string bytes;
    std::uint64_t node = 0;
    bool regular = true;
    bool lockedHere = false;
    bool lockedElsewhere = false;
    int elsewhereUntil = -1;  // When the other program lets go; negative: once waited for.
  };
  struct Open {
    std::shared_ptr<File> file;
    std::string path;
    std::size_t readAt = 0;
    bool locked = false;
    bool readable = true;  // False for a handle opened for appending alone.
  };
  class Hold;

  // Logs the call and says whether it is the one to fail (then *err is set).
  bool strikes(Call call, std::string* err);
  Open* opened(int handle);
  void lockTaken(Open& open);

  // Invariants: every handle in handles_ names a File that is also the one at its path or
  // one replaced since; a File's lockedHere is true exactly while one Open holds its lock.
  std::map<std::string, std::shared_ptr<File>> files_;
  std::map<int, Open> handles_;
  std::set<std::string> folders_;  // Made by makeFolder().
  std::map<int, std::string> screens_;
  std::map<Call, int> calls_;  // How many of each so far.
  struct Fault {
    Call call;
    int at;
    std::string reason;
  };
  std::vector<Fault> faults_;
  bool fired_ = false;
  bool shortWrites_ = false;
  int replacements_ = 0;
  int nextHandle_ = 3;
  std::uint64_t nextNode_ = 1;
  int clock_ = 0;
  int holds_ = 0;
  std::vector<Event> events_;
};

}  // namespace spellcheck

#endif  // SPELLCHECK_TESTS_FAKE_PLATFORM_H_
