// A real full disk for the tests: a 12 KiB tmpfs mounted on a new folder, and unmounted
// when it goes. Mounting needs root; without it the disk is not mounted.
#ifndef SPELLCHECK_TESTS_SMALL_DISK_H_
#define SPELLCHECK_TESTS_SMALL_DISK_H_

#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace spellcheck {

class SmallDisk {
 public:
  // Makes the folder `path` and mounts the disk there, when it can.
  explicit SmallDisk(const std::string& path) : path_(path) {
    std::filesystem::create_directory(path_);
    mounted_ = geteuid() == 0 && mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=12k") == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }

 private:
  std::string path_;
  bool mounted_ = false;
};

}  // namespace spellcheck

#endif  // SPELLCHECK_TESTS_SMALL_DISK_H_
