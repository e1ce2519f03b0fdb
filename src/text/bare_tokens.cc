/*
 * Cuts a document at spaces into tokens, each lowered and trimmed in the line buffer it was read
 * into.
 */
#include "bare_tokens.h"

#include "ascii.h"

namespace spellcheck {

std::string_view normalizeToken(char* token) { return normalizeToken(token, lineLength(token)); }

std::string_view normalizeToken(char* token, std::size_t length) {
  if (length == 0) return std::string_view(token, 0);
  token[0] = ascii::toLower(token[0]);
  const char last = token[length - 1];
  // Only one ending goes: "Dog's," becomes "dog's", and "'s" alone becomes empty.
  if (last == '.' || last == ',' || last == '?' || last == '!') {
    length -= 1;
  } else if (last == 's' && length >= 2 && token[length - 2] == '\'') {
    length -= 2;
  }
  return std::string_view(token, length);
}

bool BareTokens::next(DocumentWord& word) {
  // After an overflow, reads store nothing until skipPast(); without it, empty tokens would follow
  // endlessly.
  if (skipPending_) {
    document_.skipPast(' ');
    skipPending_ = false;
  }
  if (document_.atEnd()) return false;
  const ReadResult result = document_.read(lineBuffer_, ' ');
  // Nothing passes through, giving the empty last token.
  if (result == ReadResult::Error) return false;
  skipPending_ = result == ReadResult::Overflow;
  const std::string_view token =
      normalizeToken(lineBuffer_.data(), document_.textLength(lineBuffer_));
  word.word = word.lookup = token;
  word.line = word.column = 0;
  return true;
}

}  // namespace spellcheck
