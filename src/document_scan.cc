#include "document_scan.h"

std::string_view normalizeToken(char* token) { return normalizeToken(token, lineLength(token)); }

std::string_view normalizeToken(char* token, std::size_t length) {
  if (length == 0) return std::string_view(token, 0);
  token[0] = lowerCase(token[0]);
  const char last = token[length - 1];
  if (last == '.' || last == ',' || last == '?' || last == '!') {
    length -= 1;
  } else if (last == 's' && length >= 2 && token[length - 2] == '\'') {
    length -= 2;
  }
  return std::string_view(token, length);
}

bool scanDocument(BoundedReader& document, const WordTree& dictionary, WordTree& misspelled,
                  LineBuffer& lineBuffer, std::int64_t& misspelledCount, Console& console) {
  // The space is the only separator, so a line end stays inside the token it joins. A
  // document that ends in a space, or is empty, ends with one empty token.
  while (!document.atEnd()) {
    const ReadResult result = document.read(lineBuffer, ' ');
    if (result == ReadResult::Error) break;
    const std::string_view token =
        normalizeToken(lineBuffer.data(), document.textLength(lineBuffer));
    if (!dictionary.search(token)) {
      misspelled.insert(token);
      console.write(token);
      console.write("  is misspelled.\n");
      ++misspelledCount;
    }
    if (result == ReadResult::Overflow) document.skipPast(' ');
  }
  return !document.readFailed();
}
