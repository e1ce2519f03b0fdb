/*
 * Turns dictionary names and environment variables into file paths by probing the file system
 * through `Platform`; it loads nothing itself. The folder list is built first from the environment
 * and then handed to the lookups, so a named dictionary, the default one and the -D listing can
 * share one search order. A result is either a word list or an affix pair, told apart by whether
 * `wordList` is empty. The `windows` flag is passed down through the helpers, which lets either
 * system's path rules run on either system.
 */
#include "dictionary_search.h"

#include <algorithm>
#include <cstdlib>

namespace spellcheck {

namespace {

// A variable's value; "" when it is not set.
std::string variable(const Environment& environment, const char* name) {
  // An empty `Environment` counts as one with nothing set; calling an empty std::function would
  // throw.
  const char* value = environment ? environment(name) : nullptr;
  // The null check matters because a std::string cannot be built from null. Callers cannot tell an
  // unset variable from one set to nothing, and treat both as absent.
  return value != nullptr ? std::string(value) : std::string();
}

// Puts one separator between the two parts: "/usr/share/hunspell" and "en_US" give
// "/usr/share/hunspell/en_US", and a folder already ending in a separator gets no second one. A
// backslash counts as a separator on Windows alone, since elsewhere it is an ordinary character in
// a name.
std::string joined(const std::string& folder, const std::string& name, bool windows) {
  if (folder.empty()) return name;
  const char last = folder.back();
  if (last == '/' || (windows && last == '\\')) return folder + name;
  return folder + (windows ? "\\" : "/") + name;
}

// The size test comes first because the subtraction is unsigned and would wrap around for a text
// shorter than `end`.
bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool holdsFolder(const std::string& name, bool windows) {
  return name.find('/') != std::string::npos || (windows && name.find('\\') != std::string::npos);
}

// The file name of `path`, without its folder.
std::string fileName(const std::string& path, bool windows) {
  const std::size_t slash = path.find_last_of(windows ? "/\\" : "/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether a file (no folder) that can be read is at `path`.
bool isThere(Platform& system, const std::string& path) {
  // Opening is the test itself, so a file that exists but may not be read counts as absent. The
  // handle is closed at once; the loader opens the file again.
  int handle = -1;
  bool missing = false;
  if (!system.openForReading(path, &handle, &missing, nullptr)) return false;
  system.close(handle);
  return true;
}

// `base` is the path without an extension. `wordList` stays empty, which is what makes isAffix()
// true for the result.
FoundDictionary affixPair(const std::string& base, bool windows) {
  FoundDictionary found;
  found.name = fileName(base, windows);
  found.aff = base + ".aff";
  found.dic = base + ".dic";
  return found;
}

bool pairIsThere(Platform& system, const std::string& base) {
  return isThere(system, base + ".aff") && isThere(system, base + ".dic");
}

FoundDictionary wordList(const std::string& path, bool windows) {
  FoundDictionary found;
  found.wordList = path;
  found.name = fileName(path, windows);
  // Cuts at the last dot, so "words.en.txt" is named "words.en". A dot in first place is kept, as
  // cutting there would leave ".words" with no name at all.
  const std::size_t dot = found.name.rfind('.');
  if (dot != std::string::npos && dot > 0) found.name.resize(dot);
  return found;
}

// The hunspell dictionary `name` in the first of `folders` that holds it.
bool searchFolders(const std::string& name, const std::vector<std::string>& folders,
                   Platform& system, bool windows, FoundDictionary* found) {
  // A folder with just one half of the pair is passed over, and a later folder can still supply
  // both. `found` is left untouched when the search fails.
  for (const std::string& folder : folders) {
    const std::string base = joined(folder, name, windows);
    if (!pairIsThere(system, base)) continue;
    *found = affixPair(base, windows);
    found->name = name;
    return true;
  }
  return false;
}

// The language the locale names: "de_DE" of "de_DE.UTF-8" or "de_DE@euro"; "" for C,
// POSIX or none.
std::string localeLanguage(const Environment& environment) {
  // The first variable with a value decides, even when it names no language: LC_ALL=C with
  // LANG=de_DE.UTF-8 gives "", not "de_DE".
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string value = variable(environment, name);
    if (value.empty()) continue;
    // Cutting before the comparison makes "C.UTF-8" count as "C". With neither mark present,
    // find_first_of gives npos and substr keeps the whole value.
    value = value.substr(0, value.find_first_of(".@"));
    if (value == "C" || value == "POSIX") return std::string();
    return value;
  }
  return std::string();
}

}  // namespace

// The header's extern declaration gives this constant external linkage; a namespace-scope const
// without it would be private to its source file.
const char NoDictionaryFound[] =
    "spellcheck: no dictionary found: name one with -d, or install one (apt-get install "
    "hunspell-en-us or wamerican)\n";

Environment systemEnvironment() {
  // getenv's pointer belongs to the environment and can be invalidated by later changes to it, so
  // variable() copies the text straight away.
  return [](const char* name) -> const char* { return std::getenv(name); };
}

std::vector<std::string> dictionaryFolders(const Environment& environment, Platform& system,
                                           bool windows) {
  std::vector<std::string> folders;
  const std::string path = variable(environment, "DICPATH");
  const char separator = windows ? ';' : ':';
  // For "a::b" this takes "a" at 0, skips the empty entry at 2 and takes "b" at 3. The last entry
  // sets `end` to the size, so `start` becomes size + 1 and the loop ends.
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find(separator, start);
    if (end == std::string::npos) end = path.size();
    if (end > start) folders.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  const std::string data = variable(environment, "XDG_DATA_HOME");
  const std::string home = variable(environment, "HOME");
  // The user's data folder replaces the one under HOME; the two are not both searched.
  if (!data.empty()) {
    folders.push_back(joined(data, "hunspell", windows));
  } else if (!home.empty()) {
    folders.push_back(
        joined(home, windows ? ".local\\share\\hunspell" : ".local/share/hunspell", windows));
  }
  if (windows) {
    const std::string program = system.programFolder();
    if (!program.empty()) folders.push_back(program);
    const std::string appData = variable(environment, "APPDATA");
    if (!appData.empty()) folders.push_back(joined(appData, "hunspell", windows));
  } else {
    folders.push_back("/usr/share/hunspell");
    folders.push_back("/usr/share/myspell");
  }
  // A folder named twice is searched and listed once, where it first comes.
  std::vector<std::string> once;
  // A linear look-up instead of a sort keeps the order of first appearance, which decides whose
  // copy of a dictionary wins.
  for (const std::string& folder : folders) {
    if (std::find(once.begin(), once.end(), folder) == once.end()) once.push_back(folder);
  }
  return once;
}

// The order of the tests is the rule here: an explicit extension, then a readable file, then a
// pair at that path, then the folders. So a readable file called en_US in the current directory is
// taken as a word list before an installed en_US pair is looked for.
FoundDictionary findDictionary(const std::string& name, const std::vector<std::string>& folders,
                               Platform& system, bool windows) {
  for (const char* extension : {".aff", ".dic"}) {
    if (!endsWith(name, extension)) continue;
    // Both extensions are four characters long, so "de_DE.dic" leaves "de_DE" and leads to the
    // pair de_DE.aff and de_DE.dic.
    const std::string base = name.substr(0, name.size() - 4);
    // Both or neither: a lone half is no dictionary, and fails to load as the pair.
    return affixPair(base, windows);
  }
  if (isThere(system, name)) return wordList(name, windows);
  if (pairIsThere(system, name)) return affixPair(name, windows);
  FoundDictionary found;
  if (!name.empty() && !holdsFolder(name, windows) &&
      searchFolders(name, folders, system, windows, &found)) {
    return found;
  }
  return wordList(name, windows);
}

bool defaultDictionary(const Environment& environment, const std::vector<std::string>& folders,
                       Platform& system, FoundDictionary* found, bool windows) {
  const std::string named = variable(environment, "DICTIONARY");
  // A value in DICTIONARY settles the choice even when nothing is found for it. The failure then
  // shows at loading, instead of another dictionary being used silently.
  if (!named.empty()) {
    *found = findDictionary(named, folders, system, windows);
    return true;
  }
  const std::string language = localeLanguage(environment);
  if (!language.empty() && !holdsFolder(language, windows) &&
      searchFolders(language, folders, system, windows, found)) {
    return true;
  }
  if (searchFolders("en_US", folders, system, windows, found)) return true;
  const std::string words = "/usr/share/dict/words";
  if (!windows && isThere(system, words)) {
    *found = wordList(words, windows);
    return true;
  }
  return false;
}

std::vector<FoundDictionary> listDictionaries(const std::vector<std::string>& folders,
                                              Platform& system, bool windows) {
  std::vector<FoundDictionary> found;
  for (const std::string& folder : folders) {
    std::vector<std::string> names;
    if (!system.listFolder(folder, &names, nullptr)) continue;
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      // The size test drops a file called just ".dic", which would give a dictionary without a
      // name.
      if (!endsWith(name, ".dic") || name.size() <= 4) continue;
      const std::string base = joined(folder, name.substr(0, name.size() - 4), windows);
      if (!isThere(system, base + ".aff") || !isThere(system, base + ".dic")) continue;
      found.push_back(affixPair(base, windows));
    }
  }
  // Stability keeps equal names in folder order, so the first of them is the copy that
  // searchFolders() would pick.
  std::stable_sort(
      found.begin(), found.end(),
      [](const FoundDictionary& a, const FoundDictionary& b) { return a.name < b.name; });
  return found;
}

std::string dictionaryListing(const std::vector<std::string>& folders, Platform& system,
                              bool windows) {
  std::string text = "Search path:\n";
  for (const std::string& folder : folders) text += folder + "\n";
  text += "Dictionaries:\n";
  for (const FoundDictionary& found : listDictionaries(folders, system, windows)) {
    // Cutting four characters relies on `aff` being filled, which holds because listDictionaries()
    // returns affix pairs alone.
    text += found.name + " " + found.aff.substr(0, found.aff.size() - 4) + "\n";
  }
  return text;
}

// For "en_US" with HOME=/home/u and no XDG_DATA_HOME, the result is
// /home/u/.local/share/spellcheck/en_US.txt. On Windows HOME is not consulted. The path is only
// composed; nothing here checks or creates it.
std::string personalListPath(const Environment& environment, const std::string& name,
                             bool windows) {
  const std::string file = name + ".txt";
  const std::string data = variable(environment, "XDG_DATA_HOME");
  if (!data.empty()) return joined(joined(data, "spellcheck", windows), file, windows);
  if (windows) {
    const std::string appData = variable(environment, "APPDATA");
    if (!appData.empty()) return joined(joined(appData, "spellcheck", windows), file, windows);
    return std::string();
  }
  const std::string home = variable(environment, "HOME");
  if (home.empty()) return std::string();
  return joined(home, ".local/share/spellcheck/" + file, windows);
}

}  // namespace spellcheck
