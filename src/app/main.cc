// spellcheck: checks documents against a word list, reports the words the list lacks,
// and lets the user add them to it. With no argument, Input.doc against Dict.txt in the
// current directory.
#include "program.h"

int main(int argc, char** argv) { return spellcheck::runProgram(argc, argv); }
