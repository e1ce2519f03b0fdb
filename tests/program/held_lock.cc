#include "held_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace spellcheck {

HeldLock::HeldLock(const std::string& path) {
  int ready[2], release[2];
  if (pipe2(ready, O_CLOEXEC) != 0 || pipe2(release, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // Only calls that are safe between fork and exec in a program with threads.
    close(ready[0]);
    close(release[1]);  // So that the parent's close is the end of the pipe.
    const int file = open(path.c_str(), O_RDWR | O_CLOEXEC);
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (file < 0 || flock(file, LOCK_EX) != 0 || fcntl(file, F_SETLKW, &whole) != 0) _exit(1);
    char byte = 'x';
    if (write(ready[1], &byte, 1) != 1) _exit(1);
    // A test that never lets go fails, but does not hang: the lock goes after a minute.
    struct pollfd released = {release[0], POLLIN, 0};
    poll(&released, 1, 60 * 1000);
    _exit(0);
  }
  close(ready[1]);
  close(release[0]);
  release_ = release[1];
  char byte;
  const bool held = read(ready[0], &byte, 1) == 1;
  close(ready[0]);
  if (!held) {
    letGo();
    throw std::runtime_error("the lock on " + path + " could not be taken");
  }
}

HeldLock::~HeldLock() { letGo(); }

void HeldLock::letGo() {
  if (pid_ < 0) return;
  close(release_);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

}  // namespace spellcheck
