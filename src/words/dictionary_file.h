// The word list file: one word per line (CR LF or LF), read at start and grown at its
// end when the user accepts a word.
#ifndef SPELLCHECK_DICTIONARY_FILE_H_
#define SPELLCHECK_DICTIONARY_FILE_H_

#include <functional>
#include <string>
#include <string_view>

#include "bounded_reader.h"
#include "platform.h"
#include "word_tree.h"

namespace spellcheck {

enum class LoadResult {
  Loaded,      // Every line was read.
  CannotOpen,  // The file is missing, unreadable or a folder; `into` is as it was.
  ReadError,   // Reading failed partway; the lines read whole before it were inserted.
};

// How a list's words are stored: the bare run's lists with their first byte lowered
// (`London` as `london`), the other runs' as written, for the case rules of isKnownWord().
enum class ListCase { FirstLowered, AsWritten };

// Inserts every line of the word list at `path` into `into`, stored as `listCase` says; an
// empty line is the empty word, and a byte-order mark at the start is not part of the
// first line. A line longer than 79 bytes is skipped. Reads through `lineBuffer`. When
// it gives CannotOpen or ReadError, `*err` (when given) says why, in the system's words,
// and after CannotOpen `*missing` (when given) tells whether nothing is there by that name.
LoadResult loadDictionary(const std::string& path, WordTree& into, LineBuffer& lineBuffer,
                          std::string* err = nullptr, bool* missing = nullptr,
                          ListCase listCase = ListCase::FirstLowered);
// The same for a word list already open as `file`: Loaded or ReadError.
LoadResult loadDictionary(BoundedReader& file, WordTree& into, LineBuffer& lineBuffer,
                          std::string* err = nullptr, ListCase listCase = ListCase::FirstLowered);

// Appends CR LF and then `word` at the end of the file at `path`, creating the file when
// it is missing, under a lock that other runs respect, and syncs it to the disk. Returns
// true when the whole record is on the disk; on false the file holds exactly the bytes
// it held before. When another program holds the lock, the append waits for it; after a
// short while it calls `waiting` once, which tells the user and returns whether to go on
// waiting. The word goes to the file that `path` names once the lock is had, even when
// the file was replaced or deleted during the wait. On false, *err (when not null) says
// why ("No space left on device").
bool appendWord(const std::string& path, std::string_view word,
                const std::function<bool()>& waiting = {}, std::string* err = nullptr);

// Whether `word` can be a line of a personal word list: not empty, at most MaxWordLength
// bytes, and holding no NUL byte, line end or whitespace. On false, *err (when not null)
// says why ("it holds whitespace").
bool isListableWord(std::string_view word, std::string* err);

// The bytes that append `word` as a record of a list ending in `tail` (its last bytes):
// `word` and a line end, LF unless the list's last line end is CR LF; first a line end
// when the list's last byte is none.
std::string listRecord(std::string_view tail, std::string_view word);

// Why a word cannot be added in a run that has no personal list (no -p, and no place for
// the user's own).
extern const char NoPersonalListReason[];

// Makes each missing folder on the way to the file `path`, from the top down.
bool makeFoldersOf(const std::string& path, std::string* err,
                   Platform& platform = systemPlatform());

// Appends `word` as a line of the personal word list at `path` (creating the file when it
// is missing): listRecord() of the file's last bytes as they are under the lock, in the
// locked, synced, all-or-nothing append of appendWord(), on `platform`. A word that is
// not isListableWord() is refused and nothing is written. On false, *err (when not null)
// says why.
bool appendListWord(const std::string& path, std::string_view word,
                    const std::function<bool()>& waiting = {}, std::string* err = nullptr,
                    Platform& platform = systemPlatform());

}  // namespace spellcheck

#endif  // SPELLCHECK_DICTIONARY_FILE_H_
