// The few arguments the program answers: a usage text and its version. Any other
// argument is ignored, and the program runs its check as usual.
#ifndef SPELLCHECK_COMMAND_LINE_H_
#define SPELLCHECK_COMMAND_LINE_H_

#include <string>

enum class Request {
  Run,      // Check Input.doc against Dict.txt.
  Help,     // "--help" or "-h": print the usage text.
  Version,  // "--version" or "-V": print the version line.
};

// What the first argument asks for; Run when there is none or it is anything else.
Request requestFrom(int argc, const char* const* argv);

// The usage text for --help, ending in a line feed.
std::string usageText();

// The line printed by --version: "spellcheck X.Y.Z\n".
std::string versionLine();

#endif  // SPELLCHECK_COMMAND_LINE_H_
