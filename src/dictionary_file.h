// The word list file: one word per line (CR LF or LF), read at start and grown at its
// end when the user accepts a word.
#ifndef SPELLCHECK_DICTIONARY_FILE_H_
#define SPELLCHECK_DICTIONARY_FILE_H_

#include <string>
#include <string_view>

#include "bounded_reader.h"
#include "wordtree/word_tree.h"

// Inserts every line of the word list at `path` into `into`, its first byte lowered; an
// empty line is the empty word. A line longer than 79 bytes is skipped. Reads through
// `lineBuffer`. Returns false, leaving `into` as it was, when the file cannot be opened.
bool loadDictionary(const std::string& path, WordTree& into, LineBuffer& lineBuffer);

// Appends CR LF and then `word` at the end of the file at `path`, creating the file when
// it is missing. Returns true only when the file was opened, written and closed without
// error.
bool appendWord(const std::string& path, std::string_view word);

#endif  // SPELLCHECK_DICTIONARY_FILE_H_
