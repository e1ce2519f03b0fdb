// The program's own console texts, as the end-to-end tests expect them.
#ifndef SPELLCHECK_TESTS_CONSOLE_TEXTS_H_
#define SPELLCHECK_TESTS_CONSOLE_TEXTS_H_

#include <string>

namespace spellcheck {

namespace texts {

// Line ends are plain "\n", the form runSpellcheck promises for a Windows program too. The prompts
// end in a space without a line end, because the reply follows on the same line.
inline const std::string Question =
    "Do you wish to examin the misspelled word and choose which ones should be added to the "
    "dictionary? ";
inline const std::string WordPrompt = "Enter the word you wish to add from the above list: ";
inline const std::string Again = "Would you like to add anymore words? ";
// The bell comes after the line end, so it is the last byte of the message and part of what is
// expected.
inline const std::string NotFound = "\nERROR: word entered was not found\n\a";
inline const std::string NotAdded = "\nERROR: word could not be added to the dictionary\n\a";
inline const std::string Farewell = "\nExiting program\n";
inline const std::string NoDictionary = "ERROR: Unable to open file\n";
inline const std::string NoDocument = "Could not open the file!!\n";
inline const std::string EmptyListing = "< -NO MISPELLED WORDS- >\n";

// Two spaces follow the token: "helo" gives "helo  is misspelled." and a line end.
inline std::string misspelled(const std::string& token) { return token + "  is misspelled.\n"; }
inline std::string count(long long n) {
  return "Amount of misspelled words in doc: " + std::to_string(n) + "\n";
}

}  // namespace texts

}  // namespace spellcheck

#endif  // SPELLCHECK_TESTS_CONSOLE_TEXTS_H_
