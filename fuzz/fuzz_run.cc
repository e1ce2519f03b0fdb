// One whole run in-process on bytes from the input: the word list, the document and the
// keyboard. Checks that the run ends, that the count equals the tokens reported, that
// every listed word was reported, that the word list only gained CR LF + word records of
// listed words, and that everything printed matches the plain model of a run.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console.h"
#include "console_texts.h"
#include "fuzz_check.h"
#include "memory_file.h"
#include "pipeline.h"
#include "reference_run.h"
#include "run_config.h"
#include "temp_dir.h"

using namespace spellcheck;  // NOLINT: a program of its own, outside the project's namespace

namespace {

using namespace texts;

bool startsWith(const std::string& text, std::size_t at, const std::string& prefix) {
  return text.compare(at, prefix.size(), prefix) == 0;
}

// Reads the listing that starts at `at`; returns its words and moves `at` past it.
std::vector<std::string> parseListing(const std::string& out, std::size_t& at) {
  std::vector<std::string> words;
  if (startsWith(out, at, EmptyListing)) {
    at += EmptyListing.size();
    return words;
  }
  check(startsWith(out, at, "< "), "listing opens");
  at += 2;
  // Words hold no spaces, and only the first can be empty.
  do {
    const std::size_t space = out.find(' ', at);
    check(space != std::string::npos, "listing word");
    words.push_back(out.substr(at, space - at));
    at = space + 1;
  } while (!startsWith(out, at, " >\n"));
  at += 3;
  return words;
}

void checkRun(const std::string& out, const std::optional<std::string>& dictBefore,
              const std::string& dictAfter) {
  std::size_t at = 0;
  if (!dictBefore) {
    check(startsWith(out, at, NoDictionary), "missing word list reported");
    at += NoDictionary.size();
  }
  // The report: tokens hold no spaces, so each ends where its "  is misspelled." begins.
  const std::string reportEnd = "  is misspelled.\n";
  const std::string countText = "Amount of misspelled words in doc: ";
  std::set<std::string> reported;
  long long reports = 0;
  while (!startsWith(out, at, countText)) {
    const std::size_t end = out.find(reportEnd, at);
    check(end != std::string::npos, "report line");
    reported.insert(out.substr(at, end - at));
    ++reports;
    at = end + reportEnd.size();
  }
  check(startsWith(out, at, count(reports)), "count equals the tokens reported");
  at += count(reports).size();

  // The review: every word listed was reported; every word that went into the word list
  // was listed just before, and only those did.
  check(startsWith(out, at, Question), "question");
  at += Question.size();
  std::vector<std::vector<std::string>> listedBeforeEachAdd;
  while (!startsWith(out, at, Farewell)) {
    const std::vector<std::string> listed = parseListing(out, at);
    for (const std::string& word : listed) check(reported.count(word) == 1, "listed was reported");
    check(startsWith(out, at, WordPrompt), "word prompt");
    at += WordPrompt.size();
    if (startsWith(out, at, NotFound)) {
      at += NotFound.size();
    } else {
      listedBeforeEachAdd.push_back(listed);  // A word was taken: it is in this listing.
    }
    check(startsWith(out, at, Again), "next question");
    at += Again.size();
  }
  check(at + Farewell.size() == out.size(), "farewell ends the output");

  const std::string before = dictBefore.value_or("");
  check(dictAfter.compare(0, before.size(), before) == 0, "old bytes kept");
  std::string rest = dictAfter.substr(before.size());
  std::size_t records = 0;
  while (!rest.empty()) {
    check(startsWith(rest, 0, "\r\n"), "record starts with CR LF");
    const std::size_t next = rest.find("\r\n", 2);
    const std::string word =
        rest.substr(2, next == std::string::npos ? std::string::npos : next - 2);
    check(records < listedBeforeEachAdd.size(), "a record for a word taken");
    const std::vector<std::string>& listed = listedBeforeEachAdd[records];
    check(std::find(listed.begin(), listed.end(), word) != listed.end(),
          "appended word was listed");
    ++records;
    rest = next == std::string::npos ? "" : rest.substr(next);
  }
  check(records == listedBeforeEachAdd.size(), "one record for each word taken");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  static TempDir* folder = new TempDir();  // One folder for the whole fuzzing session.
  const bool dictMissing = (data[0] & 1) != 0;
  std::size_t dictLength = data[1] | (data[2] << 8);
  std::size_t docLength = data[3] | (data[4] << 8);
  std::string rest(reinterpret_cast<const char*>(data) + 5, size - 5);
  dictLength = std::min(dictLength, rest.size());
  docLength = std::min(docLength, rest.size() - dictLength);
  std::optional<std::string> dict;
  if (!dictMissing) dict = rest.substr(0, dictLength);
  const std::string doc = rest.substr(dictLength, docLength);
  const std::string keyboardBytes = rest.substr(dictLength + docLength);

  unlink(folder->file("Dict.txt").c_str());
  if (dict) folder->write("Dict.txt", *dict);
  folder->write("Input.doc", doc);
  const int keyboard = memfd_create("keyboard", 0);
  check(write(keyboard, keyboardBytes.data(), keyboardBytes.size()) ==
            static_cast<ssize_t>(keyboardBytes.size()),
        "write keyboard");
  lseek(keyboard, 0, SEEK_SET);
  const int screenHandle = memfd_create("screen", 0);

  int status;
  {
    RunState state;
    Console console(keyboard, screenHandle);
    status = runPipeline(bareRunConfig(folder->path()), state, console);
  }
  const std::string out = fileBytes(screenHandle);
  close(screenHandle);
  close(keyboard);
  std::optional<std::string> dictAfter;
  if (access(folder->file("Dict.txt").c_str(), F_OK) == 0) dictAfter = folder->read("Dict.txt");

  check(status == 0, "exit status");
  checkRun(out, dict, dictAfter.value_or(""));
  const RunModel want = modelRun(dict, doc, keyboardBytes);
  check(out == want.out, "output as the model");
  check(dictAfter == want.dictAfter, "word list as the model");
  return 0;
}
