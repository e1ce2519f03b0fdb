// Another program holding the lock on a file, as a second run or an editor would: a child
// process that takes it and keeps it until let go.
#ifndef SPELLCHECK_TESTS_HELD_LOCK_H_
#define SPELLCHECK_TESTS_HELD_LOCK_H_

#include <string>

namespace spellcheck {

class HeldLock {
 public:
  // Returns once a child process holds an exclusive lock on the file at `path`, which
  // must exist: a flock, as runs of the program on POSIX take, and a record lock over the
  // whole file, which is what wine's LockFileEx meets. The child lets go by itself after
  // a minute.
  explicit HeldLock(const std::string& path);
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  // Lets go, unless done already.
  ~HeldLock();

  // Ends the child, which gives up the lock, and waits for it to be gone.
  void letGo();

 private:
  int pid_ = -1;
  int release_ = -1;  // Closing it tells the child to end.
};

}  // namespace spellcheck

#endif  // SPELLCHECK_TESTS_HELD_LOCK_H_
