#include "review_dialogue.h"

#include <cctype>

#include "ascii.h"
#include "dictionary_file.h"

namespace spellcheck {

bool askYes(Console& console, LineBuffer& lineBuffer, std::string& answer) {
  console.readLine(lineBuffer);
  answer.assign(1, ascii::toUpper(lineBuffer[0]));
  return answer == "Y";
}

bool tellLockWait(Console& console, const std::string& dictionaryPath) {
  console.write("\nAnother program is using " + dictionaryPath + "; waiting until it is done.\n");
  console.flush();
  return !console.failed();
}

namespace {

// Appends `word` as `target` says; on false, *err says why.
bool keep(const ReviewTarget& target, const std::string& word, Console& console, std::string* err) {
  const auto waiting = [&] { return tellLockWait(console, target.path); };
  if (!target.listLines) return appendWord(target.path, word, waiting, err);
  if (target.path.empty()) {
    *err = NoPersonalListReason;
    return false;
  }
  if (target.makeFolders && !makeFoldersOf(target.path, err)) return false;
  return appendListWord(target.path, word, waiting, err);
}

}  // namespace

bool reviewMisspelled(WordTree& misspelled, const ReviewTarget& target, Console& console,
                      LineBuffer& lineBuffer, std::string& answer, std::string& chosenWord) {
  bool allAdded = true;
  console.write(
      "Do you wish to examin the misspelled word and choose which ones should be added to the "
      "dictionary? ");
  while (askYes(console, lineBuffer, answer)) {
    console.clearScreen();
    misspelled.print([&console](std::string_view piece) { console.write(piece); });
    console.write("Enter the word you wish to add from the above list: ");
    console.readLine(lineBuffer);
    // A screen that has failed ends the review: no word is added for a prompt nobody saw,
    // nor after one.
    if (console.failed()) return allAdded;
    chosenWord.assign(lineBuffer.data());

    if (!misspelled.search(chosenWord)) {
      console.write("\nERROR: word entered was not found\n\a");
      console.pauseForKey();
    } else if (std::string reason; !keep(target, chosenWord, console, &reason)) {
      // The word stays listed, so the user can see it was not kept and try again.
      allAdded = false;
      if (target.listLines) {
        const std::string file = target.path.empty() ? "" : target.path + ": ";
        console.complain("spellcheck: " + file + "cannot add '" + chosenWord + "': " + reason +
                         "\n");
      }
      console.write("\nERROR: word could not be added to the dictionary\n\a");
      console.pauseForKey();
    } else {
      if (target.words != nullptr) {
        // The bare run's list holds words with their first byte lowered; a personal
        // list's run holds them as written.
        std::string stored = chosenWord;
        if (!target.listLines) stored[0] = ascii::toLower(stored[0]);
        target.words->add(stored, chosenWord);
      }
      misspelled.remove(chosenWord);
    }
    console.write("Would you like to add anymore words? ");
  }
  return allAdded;
}

}  // namespace spellcheck
