// The few file steps that saving a corrected document needs from the operating system,
// one file per platform (file_replace_posix.cc, file_replace_windows.cc). The order of
// the steps, which makes the save all or nothing, is written once above them, in
// file_save.cc.
#ifndef SPELLCHECK_CORRECT_FILE_REPLACE_H_
#define SPELLCHECK_CORRECT_FILE_REPLACE_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace spellcheck {

namespace file_replace {

// What tells a file from itself changed or replaced: its size, its last change and its
// identity on the disk (device and inode, or volume and file index).
struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // In nanoseconds, or the platform's own unit.
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  std::uint32_t mode = 0;  // Permission bits, given to the new file.
  std::uint32_t owner = 0;
  std::uint32_t group = 0;

  bool sameFileAndContents(const FileStamp& other) const {
    return size == other.size && modified == other.modified && device == other.device &&
           file == other.file;
  }
};

// The bytes that separate folders in a path: "/", and on Windows "\\" too.
extern const char* const FolderSeparators;

// The file a path names once every symbolic link is followed, or `path` itself when it
// names no link. Returns false, with `err` set, when a link leads nowhere.
bool resolveLinks(const std::string& path, std::string* resolved, std::string* err);

// Reads the whole regular file at `path` into `bytes`, and its stamp as it was read.
// Returns false, with `err` set ("Is a directory"), when it cannot be read.
bool readWholeFile(const std::string& path, std::string* bytes, FileStamp* stamp, std::string* err);

// The stamp of the file at `path` now. Returns false, with `err` set, when there is none.
bool stampOf(const std::string& path, FileStamp* stamp, std::string* err);

// Whether this process may write the existing file `path` (its permissions, or on Windows
// its read-only attribute, allow it): a file it may not write is not replaced either.
// Returns false, with `err` set ("Permission denied"), when it may not.
bool mayWrite(const std::string& path, std::string* err);

// Creates the file `path`, which must not exist, with `bytes`, the permission bits of
// `like` (and its owner and group where the system lets this process give them), and
// syncs it to the disk. Returns false, with `err` set, when any step fails; the file is
// then removed.
bool writeNewFile(const std::string& path, std::string_view bytes, const FileStamp& like,
                  std::string* err);

// Renames `from` over `to` in one step, replacing it: at every moment `to` names either
// the old file or the new one, whole. Returns false, with `err` set, when it cannot.
bool renameReplacing(const std::string& from, const std::string& to, std::string* err);

// Makes the names in `folder` durable (fsync on POSIX; nothing to do on Windows, where
// renaming through to the disk does it). Returns false, with `err` set, when it fails.
bool syncFolder(const std::string& folder, std::string* err);

// Removes the file `path`, if it is there; failure is not told.
void removeFile(const std::string& path);

// A number to tell this process's temporary files from another's.
std::uint64_t processNumber();

// While one lives, the signals that would end the program (Ctrl-C and the like) wait,
// and take effect when it ends: a save is not cut in its middle by them.
class EndingSignalsWait {
 public:
  EndingSignalsWait();
  ~EndingSignalsWait();
  EndingSignalsWait(const EndingSignalsWait&) = delete;
  EndingSignalsWait& operator=(const EndingSignalsWait&) = delete;

 private:
  alignas(16) unsigned char saved_[256];  // The platform's record of what was held before.
};

}  // namespace file_replace

}  // namespace spellcheck

#endif  // SPELLCHECK_CORRECT_FILE_REPLACE_H_
