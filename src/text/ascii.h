// The ASCII letters and their case, as the C library's "C" locale has them (the program
// never sets another): the one set of character helpers every folder uses.
#ifndef SPELLCHECK_TEXT_ASCII_H_
#define SPELLCHECK_TEXT_ASCII_H_

namespace spellcheck::ascii {

inline bool isUpper(char byte) { return byte >= 'A' && byte <= 'Z'; }
inline bool isLower(char byte) { return byte >= 'a' && byte <= 'z'; }
inline bool isLetter(char byte) { return static_cast<unsigned char>((byte | 0x20) - 'a') < 26; }

// What std::tolower and std::toupper give in the "C" locale, without a library call.
inline char toLower(char byte) {
  return isUpper(byte) ? static_cast<char>(byte - 'A' + 'a') : byte;
}
inline char toUpper(char byte) {
  return isLower(byte) ? static_cast<char>(byte - 'a' + 'A') : byte;
}

}  // namespace spellcheck::ascii

#endif  // SPELLCHECK_TEXT_ASCII_H_
