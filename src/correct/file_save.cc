#include "file_save.h"

namespace spellcheck {

namespace {

using file_replace::FileStamp;

// The folder of `path` ("." when it names none) and the name in it.
std::pair<std::string, std::string> split(const std::string& path) {
  const std::size_t slash = path.find_last_of(file_replace::FolderSeparators);
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? path.substr(0, 1) : path.substr(0, slash), path.substr(slash + 1)};
}

// A name for a temporary file beside `path`, kept out of listings by its leading dot.
std::string temporaryBeside(const std::string& path, const char* what) {
  const auto [folder, name] = split(path);
  return folder + "/." + name + ".spellcheck-" + std::to_string(file_replace::processNumber()) +
         what;
}

// Writes `bytes` under a temporary name beside `path` and renames it over `path`.
bool writeAndRename(const std::string& path, std::string_view bytes, const FileStamp& like,
                    const char* what, std::string* err) {
  const std::string temporary = temporaryBeside(path, what);
  file_replace::removeFile(temporary);  // Left by a run of this number that was killed.
  if (!file_replace::writeNewFile(temporary, bytes, like, err)) {
    *err = "cannot write in " + split(path).first + ": " + *err;
    return false;
  }
  if (!file_replace::renameReplacing(temporary, path, err)) {
    file_replace::removeFile(temporary);
    *err = "cannot rename a file in " + split(path).first + ": " + *err;
    return false;
  }
  return true;
}

}  // namespace

SaveOutcome saveCorrected(const std::string& path, const FileStamp& read, std::string_view original,
                          std::string_view corrected, bool backup, std::string* err) {
  const file_replace::EndingSignalsWait held;
  std::string target;
  if (!file_replace::resolveLinks(path, &target, err)) return SaveOutcome::Failed;
  const std::string folder = split(target).first;

  auto changedOnDisk = [&] {
    FileStamp now;
    std::string ignored;
    return !file_replace::stampOf(target, &now, &ignored) || !now.sameFileAndContents(read);
  };
  auto saveBeside = [&] {
    const std::string beside = path + ".spellcheck-new";
    if (!writeAndRename(beside, corrected, read, ".new.tmp", err)) return SaveOutcome::Failed;
    std::string ignored;
    file_replace::syncFolder(split(beside).first, &ignored);
    *err = beside;
    return SaveOutcome::SavedBeside;
  };
  if (changedOnDisk()) return saveBeside();
  if (!file_replace::mayWrite(target, err)) {
    *err = "cannot write " + target + ": " + *err;
    return SaveOutcome::Failed;
  }

  // The new text first, so that nothing else is touched when the folder takes no file.
  const std::string temporary = temporaryBeside(target, ".tmp");
  file_replace::removeFile(temporary);
  if (!file_replace::writeNewFile(temporary, corrected, read, err)) {
    *err = "cannot write in " + folder + ": " + *err;
    return SaveOutcome::Failed;
  }
  if (backup && !writeAndRename(path + ".bak", original, read, ".bak.tmp", err)) {
    file_replace::removeFile(temporary);
    return SaveOutcome::Failed;
  }
  // Looked at again just before the rename, so that a change made during the session is
  // not overwritten.
  if (changedOnDisk()) {
    file_replace::removeFile(temporary);
    return saveBeside();
  }
  if (!file_replace::renameReplacing(temporary, target, err)) {
    file_replace::removeFile(temporary);
    *err = "cannot replace " + target + ": " + *err;
    return SaveOutcome::Failed;
  }
  std::string reason;
  if (!file_replace::syncFolder(folder, &reason)) {
    *err = "saved, but the folder " + folder + " could not be synced: " + reason;
    return SaveOutcome::Failed;
  }
  if (backup && split(path + ".bak").first != folder) {
    file_replace::syncFolder(split(path + ".bak").first, &reason);
  }
  return SaveOutcome::Saved;
}

}  // namespace spellcheck
