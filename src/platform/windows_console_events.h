// The Windows console's control handler, which makes Ctrl-C, Ctrl-Break and a closed
// console wait while an append holds the ending signals. Declared for its test alone.
#ifndef SPELLCHECK_WINDOWS_CONSOLE_EVENTS_H_
#define SPELLCHECK_WINDOWS_CONSOLE_EVENTS_H_

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace spellcheck::windows {

// Runs on a thread of its own, as Windows calls it: returns only once no hold is held,
// and then FALSE, so that the next handler (the system's, which ends the program) takes
// the event. REQUIRES: a hold was made once (systemPlatform().holdEndingSignals()), which
// installs it.
BOOL WINAPI endOnceTheAppendIsOver(DWORD event);

}  // namespace spellcheck::windows

#endif  // SPELLCHECK_WINDOWS_CONSOLE_EVENTS_H_
