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

bool reviewMisspelled(WordTree& misspelled, const std::string& dictionaryPath, Console& console,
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
    } else if (!appendWord(dictionaryPath, chosenWord,
                           [&] { return tellLockWait(console, dictionaryPath); })) {
      // The word stays listed, so the user can see it was not kept and try again.
      allAdded = false;
      console.write("\nERROR: word could not be added to the dictionary\n\a");
      console.pauseForKey();
    } else {
      misspelled.remove(chosenWord);
    }
    console.write("Would you like to add anymore words? ");
  }
  return allAdded;
}

}  // namespace spellcheck
