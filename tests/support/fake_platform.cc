/*
 * Keeps files, folders, locks, output and a clock in memory, so that code written for the platform
 * interface can run without a real disk or real waiting. The interface calls, sizeHint apart,
 * first go through strikes(), which logs and counts them and says whether a planned fault hits; a
 * call that can fail then returns before it touches any file. Handles share their File objects
 * with the path table, so a path can be given a new file while an older handle stays on the old
 * one. Sleeping moves the clock that timed locks are measured against.
 */
#include "fake_platform.h"

#include <algorithm>

namespace spellcheck {

namespace {

// Gives false in every case, so a caller can set the reason and return in one statement; a null
// `err` drops the reason.
bool fail(std::string* err, const std::string& reason) {
  if (err != nullptr) *err = reason;
  return false;
}

const char BadHandle[] = "Bad file descriptor";

}  // namespace

const char* callName(Call call) {
  switch (call) {
    case Call::OpenForReading:
      return "openForReading";
    case Call::Read:
      return "read";
    case Call::Close:
      return "close";
    case Call::OpenForAppending:
      return "openForAppending";
    case Call::ReadAt:
      return "readAt";
    case Call::TryLock:
      return "tryLock";
    case Call::Lock:
      return "lock";
    case Call::IdentifyFile:
      return "identifyFile";
    case Call::IdentifyPath:
      return "identifyPath";
    case Call::FileLength:
      return "fileLength";
    case Call::Write:
      return "write";
    case Call::Sync:
      return "sync";
    case Call::Truncate:
      return "truncate";
    case Call::SyncFolder:
      return "syncFolderOf";
    case Call::Hold:
      return "hold";
    case Call::Release:
      return "release";
    case Call::Sleep:
      return "sleep";
    case Call::WriteOutput:
      return "writeOutput";
    case Call::ListFolder:
      return "listFolder";
    case Call::MakeFolder:
      return "makeFolder";
  }
  return "?";
}

// While one of these lives, holds_ is above zero and strikes() marks each logged call as made
// under a hold. It keeps a reference, so the platform must outlive it.
class FakePlatform::Hold : public EndingSignalsHold {
 public:
  explicit Hold(FakePlatform& platform) : platform_(platform) {
    // Logged before the count goes up, as the release is logged after it goes down, so an
    // outermost hold's own two events are marked as outside it.
    platform_.strikes(Call::Hold, nullptr);
    ++platform_.holds_;
  }
  ~Hold() override {
    --platform_.holds_;
    platform_.strikes(Call::Release, nullptr);
  }

 private:
  FakePlatform& platform_;
};

// Makes a new file with a new node even when the path exists: this replaces the file rather than
// rewriting it, and handles already open keep the old bytes.
void FakePlatform::setFile(const std::string& path, const std::string& bytes) {
  auto file = std::make_shared<File>();
  file->bytes = bytes;
  file->node = nextNode_++;
  files_[path] = file;
}

bool FakePlatform::hasFile(const std::string& path) const { return files_.count(path) != 0; }

std::string FakePlatform::contents(const std::string& path) const {
  const auto found = files_.find(path);
  return found == files_.end() ? std::string() : found->second->bytes;
}

void FakePlatform::makeNotRegular(const std::string& path) { files_.at(path)->regular = false; }

// A folder exists when it was made or when something lies beneath it: the file "a/b/c" is enough
// for "a" and "a/b". The added slash keeps "ab/c" from counting as inside "a".
bool FakePlatform::hasFolder(const std::string& path) const {
  if (folders_.count(path) != 0) return true;
  const std::string inside = path + "/";
  for (const auto& file : files_) {
    if (file.first.compare(0, inside.size(), inside) == 0) return true;
  }
  for (const std::string& folder : folders_) {
    if (folder.compare(0, inside.size(), inside) == 0) return true;
  }
  return false;
}

// `at` counts calls of that kind from 1, including those made before the fault was planned: with
// Call::Write and 2, the second write fails.
void FakePlatform::failCall(Call call, int at, const std::string& reason) {
  faults_.push_back({call, at, reason});
}

// A negative time never runs out by the clock; such a lock ends when lock() waits for it. The path
// must already have a file, or at() throws.
void FakePlatform::holdLockElsewhere(const std::string& path, int untilMilliseconds) {
  File& file = *files_.at(path);
  file.lockedElsewhere = true;
  file.elsewhereUntil = untilMilliseconds;
}

std::string FakePlatform::screen(int handle) const {
  const auto found = screens_.find(handle);
  return found == screens_.end() ? std::string() : found->second;
}

bool FakePlatform::strikes(Call call, std::string* err) {
  events_.push_back({call, holds_ > 0});
  // The count goes up whether or not a fault hits, so a retry after a failure has the next number
  // and can succeed.
  const int count = ++calls_[call];
  for (const Fault& fault : faults_) {
    if (fault.call != call || fault.at != count) continue;
    fired_ = true;
    fail(err, fault.reason);
    return true;
  }
  return false;
}

FakePlatform::Open* FakePlatform::opened(int handle) {
  const auto found = handles_.find(handle);
  return found == handles_.end() ? nullptr : &found->second;
}

bool FakePlatform::openForReading(const std::string& path, int* handle, bool* missing,
                                  std::string* err) {
  *missing = false;
  // `missing` is already false here, so a planned fault can be told from a file that is not there.
  if (strikes(Call::OpenForReading, err)) return false;
  const auto found = files_.find(path);
  if (found == files_.end()) {
    *missing = true;
    return fail(err, "No such file or directory");
  }
  *handle = nextHandle_++;
  handles_[*handle] = Open{found->second, path};
  return true;
}

bool FakePlatform::read(int handle, char* out, std::size_t capacity, std::size_t* got,
                        std::string* err) {
  if (strikes(Call::Read, err)) return false;
  Open* open = opened(handle);
  if (open == nullptr) return fail(err, BadHandle);
  const std::string& bytes = open->file->bytes;
  // The file may have been truncated since the last read. With the position at 10 and 4 bytes left
  // in the file, this gives 4 and the read succeeds with 0 bytes, which is the end of the file.
  const std::size_t from = std::min(open->readAt, bytes.size());
  *got = std::min(capacity, bytes.size() - from);
  std::copy_n(bytes.data() + from, *got, out);
  open->readAt = from + *got;
  return true;
}

void FakePlatform::close(int handle) {
  // A fault planned for close is logged and counted, but the handle is closed all the same.
  strikes(Call::Close, nullptr);
  Open* open = opened(handle);
  if (open == nullptr) return;
  // Only the handle that took the lock gives it up; closing another handle on the same file leaves
  // it locked.
  if (open->locked) open->file->lockedHere = false;
  handles_.erase(handle);
}

// Neither logged nor open to planned faults; an unknown handle gives 0.
std::size_t FakePlatform::sizeHint(int handle) {
  Open* open = opened(handle);
  return open == nullptr ? 0 : open->file->bytes.size();
}

bool FakePlatform::openForAppending(const std::string& path, bool readable, int* handle,
                                    bool* created, std::string* err) {
  *created = false;
  if (strikes(Call::OpenForAppending, err)) return false;
  if (!hasFile(path)) {
    setFile(path, "");
    *created = true;
  }
  *handle = nextHandle_++;
  handles_[*handle] = Open{files_.at(path), path};
  handles_[*handle].readable = readable;
  return true;
}

// Marks the lock on both handle and file, then may play another program replacing the file at that
// moment. The path gets a new file with the same bytes while the handle holds the lock on the old
// one, so identifyFile and identifyPath disagree. With replacements_ at 2, the next two locks
// taken this way are on replaced files and the third is not.
void FakePlatform::lockTaken(Open& open) {
  open.locked = true;
  open.file->lockedHere = true;
  if (replacements_ > 0 && files_.at(open.path) == open.file) {
    --replacements_;
    setFile(open.path, open.file->bytes);
  }
}

bool FakePlatform::readAt(int handle, std::uint64_t offset, char* out, std::size_t capacity,
                          std::size_t* got, std::string* err) {
  if (strikes(Call::ReadAt, err)) return false;
  Open* open = opened(handle);
  if (open == nullptr || !open->readable) return fail(err, BadHandle);
  const std::string& bytes = open->file->bytes;
  const std::size_t from = static_cast<std::size_t>(std::min<std::uint64_t>(offset, bytes.size()));
  *got = std::min(capacity, bytes.size() - from);
  std::copy_n(bytes.data() + from, *got, out);
  return true;
}

bool FakePlatform::tryLock(int handle, bool* locked, std::string* err) {
  *locked = false;
  if (strikes(Call::TryLock, err)) return false;
  Open* open = opened(handle);
  if (open == nullptr) return fail(err, BadHandle);
  File& file = *open->file;
  // The other program's lock runs out when someone tries it, not during the sleep. Held until 50
  // with sleeps of 20, it still holds at 40 and is gone at 60.
  if (file.lockedElsewhere && file.elsewhereUntil >= 0 && clock_ >= file.elsewhereUntil) {
    file.lockedElsewhere = false;
  }
  // A busy lock is not an error: the call succeeds with `locked` false. A lock taken through any
  // handle here counts as busy too, even this same one.
  if (file.lockedElsewhere || file.lockedHere) return true;
  *locked = true;
  lockTaken(*open);
  return true;
}

bool FakePlatform::lock(int handle, std::string* err) {
  if (strikes(Call::Lock, err)) return false;
  Open* open = opened(handle);
  if (open == nullptr) return fail(err, BadHandle);
  // Nobody else could release this lock while the caller waits, so it is reported instead of
  // waiting for ever.
  if (open->file->lockedHere) return fail(err, "Resource deadlock avoided");
  open->file->lockedElsewhere = false;  // The other program lets go at last.
  lockTaken(*open);
  return true;
}

bool FakePlatform::identifyFile(int handle, FileIdentity* identity, bool* regular,
                                std::string* err) {
  if (strikes(Call::IdentifyFile, err)) return false;
  Open* open = opened(handle);
  if (open == nullptr) return fail(err, BadHandle);
  *identity = {1, open->file->node};
  *regular = open->file->regular;
  return true;
}

bool FakePlatform::identifyPath(const std::string& path, FileIdentity* identity, std::string* err) {
  if (strikes(Call::IdentifyPath, err)) return false;
  const auto found = files_.find(path);
  if (found == files_.end()) return fail(err, "No such file or directory");
  *identity = {1, found->second->node};
  return true;
}

bool FakePlatform::fileLength(int handle, std::uint64_t* length, std::string* err) {
  if (strikes(Call::FileLength, err)) return false;
  Open* open = opened(handle);
  if (open == nullptr) return fail(err, BadHandle);
  *length = open->file->bytes.size();
  return true;
}

bool FakePlatform::write(int handle, std::string_view bytes, std::size_t* wrote, std::string* err) {
  if (strikes(Call::Write, err)) return false;
  Open* open = opened(handle);
  if (open == nullptr) return fail(err, BadHandle);
  *wrote = shortWrites_ ? std::max<std::size_t>(1, bytes.size() / 2) : bytes.size();
  open->file->bytes.append(bytes.substr(0, *wrote));
  return true;
}

bool FakePlatform::sync(int handle, std::string* err) {
  if (strikes(Call::Sync, err)) return false;
  return opened(handle) != nullptr || fail(err, BadHandle);
}

bool FakePlatform::truncate(int handle, std::uint64_t length, std::string* err) {
  if (strikes(Call::Truncate, err)) return false;
  Open* open = opened(handle);
  if (open == nullptr) return fail(err, BadHandle);
  // A length beyond the end makes the file longer, filled with zero bytes.
  open->file->bytes.resize(static_cast<std::size_t>(length));
  return true;
}

bool FakePlatform::syncFolderOf(const std::string&, std::string* err) {
  return !strikes(Call::SyncFolder, err);
}

bool FakePlatform::listFolder(const std::string& path, std::vector<std::string>* names,
                              std::string* err) {
  if (strikes(Call::ListFolder, err)) return false;
  if (!hasFolder(path)) return fail(err, "No such file or directory");
  const std::string inside = path + "/";
  std::set<std::string> found;
  // Keeps the first name below the folder: for "a", both "a/b/c" and "a/b/d" give "b". The set
  // then lists it once, in sorted order.
  const auto take = [&](const std::string& name) {
    if (name.compare(0, inside.size(), inside) != 0) return;
    const std::string rest = name.substr(inside.size());
    found.insert(rest.substr(0, rest.find('/')));
  };
  for (const auto& file : files_) take(file.first);
  for (const std::string& folder : folders_) take(folder);
  names->assign(found.begin(), found.end());
  return true;
}

bool FakePlatform::makeFolder(const std::string& path, std::string* err) {
  if (strikes(Call::MakeFolder, err)) return false;
  const std::size_t slash = path.rfind('/');
  // The parent must exist, except for a relative name without a slash or one directly under the
  // root. Making a folder again succeeds and changes nothing.
  if (slash != std::string::npos && slash > 0 && !hasFolder(path.substr(0, slash))) {
    return fail(err, "No such file or directory");
  }
  folders_.insert(path);
  return true;
}

std::unique_ptr<EndingSignalsHold> FakePlatform::holdEndingSignals() {
  return std::make_unique<Hold>(*this);
}

void FakePlatform::sleepMilliseconds(int milliseconds) {
  strikes(Call::Sleep, nullptr);
  clock_ += milliseconds;
}

bool FakePlatform::writeOutput(int handle, std::string_view bytes, std::string* err) {
  if (strikes(Call::WriteOutput, err)) return false;
  // Output handles are not looked up among the open files; each number simply gathers its own text
  // for screen().
  screens_[handle].append(bytes);
  return true;
}

}  // namespace spellcheck
