// Saving a corrected document over the original, all or nothing: the new text is written
// and synced beside the original under a temporary name, given the original's mode, and
// renamed over it, so that the name holds the old file whole or the new one whole at every
// moment, whatever signal or crash comes.
#ifndef SPELLCHECK_CORRECT_FILE_SAVE_H_
#define SPELLCHECK_CORRECT_FILE_SAVE_H_

#include <string>
#include <string_view>

#include "file_replace.h"

namespace spellcheck {

enum class SaveOutcome {
  Saved,        // The file holds the corrected text; FILE.bak the original, if asked for.
  SavedBeside,  // The file changed on disk since it was read: it is left as it is, and the
                // corrected text is in FILE.spellcheck-new.
  Failed,       // Nothing was changed; `err` says why.
};

// Saves `corrected` as the file `path`, which held `original` with stamp `read` when it
// was read. A symbolic link is followed: its target is rewritten and the link stays.
// With `backup`, `original` is kept as `path` + ".bak" (replacing an older one) before
// the file is replaced. Signals that would end the program wait until the save is over.
// A file this process may not write (a read-only one) is not replaced: Failed. `err` gets
// the reason for Failed, or the name of the file written for SavedBeside.
SaveOutcome saveCorrected(const std::string& path, const file_replace::FileStamp& read,
                          std::string_view original, std::string_view corrected, bool backup,
                          std::string* err);

}  // namespace spellcheck

#endif  // SPELLCHECK_CORRECT_FILE_SAVE_H_
