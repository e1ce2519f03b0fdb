// Finding the dictionaries of a run with options: a word list or a hunspell dictionary
// named by path or by name, the folders a name is searched in, the default when none is
// named, and the personal list that belongs to a dictionary.
#ifndef SPELLCHECK_APP_DICTIONARY_SEARCH_H_
#define SPELLCHECK_APP_DICTIONARY_SEARCH_H_

#include <functional>
#include <string>
#include <vector>

#include "platform.h"

namespace spellcheck {

// Reads a variable of the program's environment: its value, or null when it is not set.
// Tests hand one of their own.
using Environment = std::function<const char*(const char* name)>;

// The program's own environment (getenv).
Environment systemEnvironment();

// Which system's folders and separators the search uses.
#ifdef _WIN32
constexpr bool SearchAsWindows = true;
#else
constexpr bool SearchAsWindows = false;
#endif

// A dictionary found: a plain word list (one word a line) or a hunspell pair.
struct FoundDictionary {
  std::string name;      // "en_US"; a word list's file name without its extension.
  std::string wordList;  // The plain list's path; empty for a hunspell dictionary.
  std::string aff;       // The hunspell files; empty for a word list.
  std::string dic;
  bool isAffix() const { return wordList.empty(); }
};

// The folders a bare name is searched in, in order: each of $DICPATH (':'-separated, ';'
// on Windows; empty entries left out), the user's ($XDG_DATA_HOME/hunspell, else
// $HOME/.local/share/hunspell), then /usr/share/hunspell and /usr/share/myspell, or on
// Windows the program's own folder and %APPDATA%\hunspell. A folder named twice comes once.
std::vector<std::string> dictionaryFolders(const Environment& environment, Platform& system,
                                           bool windows = SearchAsWindows);

// Finds the dictionary `name` (a -d value): NAME.aff and NAME.dic when `name` ends in .aff
// or .dic (both must be there); an existing file of any other name, a word list; NAME.aff
// and NAME.dic beside each other; for a name without a folder in it, NAME.aff and NAME.dic
// in the first of `folders` that holds both. Otherwise the word list `name`, which then
// fails to load with the system's reason. A file is there when it can be opened for reading.
FoundDictionary findDictionary(const std::string& name, const std::vector<std::string>& folders,
                               Platform& system, bool windows = SearchAsWindows);

// The dictionary of a run that names none, the first of: $DICTIONARY (as findDictionary()
// takes a -d value); the locale's language (LC_ALL, LC_MESSAGES, LANG, the first set and not
// empty: "de_DE.UTF-8" is de_DE; C and POSIX name none) and then en_US, each as a hunspell
// dictionary in `folders`; the word list /usr/share/dict/words. False when there is none.
bool defaultDictionary(const Environment& environment, const std::vector<std::string>& folders,
                       Platform& system, FoundDictionary* found, bool windows = SearchAsWindows);

// What standard error says when defaultDictionary() finds none, with its line end.
extern const char NoDictionaryFound[];

// Every hunspell dictionary (NAME.aff beside NAME.dic) in `folders`, sorted by name, those
// of one name in the folders' order. A folder that cannot be listed holds none.
std::vector<FoundDictionary> listDictionaries(const std::vector<std::string>& folders,
                                              Platform& system, bool windows = SearchAsWindows);

// What -D prints: "Search path:", the folders one a line, "Dictionaries:", and a line
// "NAME PATH" for each of listDictionaries() (PATH without .aff or .dic).
std::string dictionaryListing(const std::vector<std::string>& folders, Platform& system,
                              bool windows = SearchAsWindows);

// Where the personal list of the dictionary `name` lives when -p names none:
// $XDG_DATA_HOME/spellcheck/NAME.txt, else $HOME/.local/share/spellcheck/NAME.txt
// (%APPDATA%\spellcheck\NAME.txt on Windows). "" when the environment names no place.
std::string personalListPath(const Environment& environment, const std::string& name,
                             bool windows = SearchAsWindows);

}  // namespace spellcheck

#endif  // SPELLCHECK_APP_DICTIONARY_SEARCH_H_
