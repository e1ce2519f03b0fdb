/*
 * Makes a fresh folder for a test, reads and writes whole files in it, and deletes it with its
 * contents when the object goes. Bytes pass unchanged, since both directions open files in binary
 * mode.
 */
#include "temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace spellcheck {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "spellcheck-XXXXXX").string();
  // mkdtemp() replaces the six X's in place, so `pattern` holds the real path only after it
  // succeeds.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload reports a failed removal without throwing, which would end the program
  // from a destructor.
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  writeFile(file(name), bytes);
}

std::string TempDir::read(const std::string& name) const { return readFile(file(name)); }

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives this marker, while an empty one gives "".
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace spellcheck
