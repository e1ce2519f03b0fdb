// Checks a document against the word list: splits it into tokens at spaces, normalises
// each token, and collects and reports those the word list lacks.
#ifndef SPELLCHECK_DOCUMENT_SCAN_H_
#define SPELLCHECK_DOCUMENT_SCAN_H_

#include <cstdint>
#include <string_view>

#include "bounded_reader.h"
#include "console.h"
#include "wordtree/word_tree.h"

// Normalises the zero-terminated token in `token`, in place: lowers its first byte, then
// drops one trailing '.', ',', '?' or '!', or else a trailing "'s". Returns the result,
// which lives in `token`'s bytes.
std::string_view normalizeToken(char* token);
// The same, for a token whose length, up to its first zero byte, is known.
std::string_view normalizeToken(char* token, std::size_t length);

// Reads `document` token by token through `lineBuffer`, up to its end. Each normalised
// token that `dictionary` lacks is added to `misspelled`, reported on `console` as
// "<token>  is misspelled.\n" and counted in `misspelledCount`. Of a token longer than 79
// bytes, the first 79 are checked and the rest is skipped. Returns false when a read
// error ended the document early: the tokens read whole before it were checked, and the
// one it cut was dropped.
bool scanDocument(BoundedReader& document, const WordTree& dictionary, WordTree& misspelled,
                  LineBuffer& lineBuffer, std::int64_t& misspelledCount, Console& console);

#endif  // SPELLCHECK_DOCUMENT_SCAN_H_
