/*
 * Classifies the command line by its first argument alone and builds the texts for the help and
 * version requests. Nothing here prints or exits; the caller acts on the value it gets back.
 */
#include "command_line.h"

#include <cstring>

#ifndef SPELLCHECK_VERSION
#error "SPELLCHECK_VERSION is set by the build, from the project's version"
#endif

Request requestFrom(int argc, const char* const* argv) {
  // argc may be 0 or argv[1] null, and strcmp needs a real string. Later arguments are not looked
  // at: "foo --help" gives Run.
  if (argc < 2 || argv[1] == nullptr) return Request::Run;
  const char* first = argv[1];
  if (std::strcmp(first, "--help") == 0 || std::strcmp(first, "-h") == 0) return Request::Help;
  if (std::strcmp(first, "--version") == 0 || std::strcmp(first, "-V") == 0) {
    return Request::Version;
  }
  return Request::Run;
}

std::string usageText() {
  return "Usage: spellcheck [--help | --version]\n"
         "\n"
         "Checks the document Input.doc in the current directory against the word list\n"
         "Dict.txt there, one word per line. Prints each word of the document that the\n"
         "list lacks, one line per occurrence, and how many there were. Then offers a\n"
         "review: each reported word you type is appended to Dict.txt, so later runs\n"
         "accept it. Input.doc is only read. Other arguments are ignored.\n"
         "\n"
         "  -h, --help     print this text and exit\n"
         "  -V, --version  print the version and exit\n"
         "\n"
         "Exit status: 0 after a complete run; 1 when Input.doc cannot be opened or read.\n"
         "\n"
         "More in the manual: man spellcheck\n";
}

// The std::string on the left makes + join text; two string literals cannot be added.
std::string versionLine() { return std::string("spellcheck ") + SPELLCHECK_VERSION + "\n"; }
