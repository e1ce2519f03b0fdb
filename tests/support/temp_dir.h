// A fresh folder for one test, removed with everything in it afterwards, and small
// helpers to put bytes in its files and read them back.
#ifndef SPELLCHECK_TESTS_TEMP_DIR_H_
#define SPELLCHECK_TESTS_TEMP_DIR_H_

#include <string>

namespace spellcheck {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The path of `name` inside the folder.
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const;
  // The file's bytes, or "<missing>" when it cannot be read.
  std::string read(const std::string& name) const;

 private:
  std::string path_;
};

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

}  // namespace spellcheck

#endif  // SPELLCHECK_TESTS_TEMP_DIR_H_
