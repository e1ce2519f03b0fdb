// A libFuzzer target for the readings: the first byte chooses the mode and the piece sizes,
// the rest is the document. It is read whole and in pieces; aborts when an offset handed over
// leaves the document or goes backwards, or when the two readings hand over different prose
// (adjacent text merged). The sanitizers and -rss_limit_mb check the rest.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "reading.h"

namespace {

// Checks the offsets and writes what it is handed to one string, text merged across calls.
class CheckingSink : public spellcheck::ProseSink {
 public:
  explicit CheckingSink(std::uint64_t size) : size_(size) {}
  void text(std::string_view bytes, std::uint64_t at) override {
    check(at, bytes.size());
    if (!(lastText_ && at == textEnd_)) log_ += "\nt" + std::to_string(at) + ":";
    log_.append(bytes);
    lastText_ = true;
    textEnd_ = at + bytes.size();
  }
  void standIn(std::string_view text, std::uint64_t at, std::uint64_t length) override {
    check(at, length);
    log_ += "\ns" + std::to_string(at) + "+" + std::to_string(length) + ":";
    log_.append(text);
    lastText_ = false;
  }
  void gap() override {
    log_ += "\ng";
    lastText_ = false;
  }
  const std::string& log() const { return log_; }

 private:
  void check(std::uint64_t at, std::uint64_t length) {
    if (at < last_ || at + length > size_) std::abort();
    last_ = at + length;
  }
  std::uint64_t size_;
  std::uint64_t last_ = 0;
  std::string log_;
  bool lastText_ = false;
  std::uint64_t textEnd_ = 0;
};

const char* const kModes[] = {"markdown",   "html",        "xml",        "tex",
                              "nroff",      "code:c",      "code:cpp",   "code:java",
                              "code:js",    "code:go",     "code:rust",  "code:cs",
                              "code:shell", "code:python", "code:cmake", "code:yaml"};

std::string readAll(const char* mode, std::string_view doc, std::size_t piece) {
  std::unique_ptr<spellcheck::Reading> reading = spellcheck::makeReading(mode);
  CheckingSink sink(doc.size());
  for (std::size_t at = 0; at < doc.size(); at += piece)
    reading->read(doc.substr(at, piece), at, sink);
  reading->finish(sink);
  return sink.log();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned choice = data[0];
  const char* mode = kModes[choice % 16];
  std::string_view doc(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t piece = 1 + (choice >> 4) * 3;  // 1 to 46 bytes.
  std::string whole = readAll(mode, doc, doc.size() + 1);
  if (readAll(mode, doc, piece) != whole) std::abort();
  return 0;
}
