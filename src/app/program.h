// The whole program behind main(): reads the command line, runs what it asks for, and
// gives the exit status.
#ifndef SPELLCHECK_PROGRAM_H_
#define SPELLCHECK_PROGRAM_H_

namespace spellcheck {

int runProgram(int argc, char** argv);

}  // namespace spellcheck

#endif  // SPELLCHECK_PROGRAM_H_
