// Wraps a reading so that the URLs in its prose (https://..., http://..., ftp://..., www....
// at the start of a word) are not handed over: each becomes a gap. Used for the readings whose
// documents carry URLs in plain prose: comments, strings, manual pages, HTML text.
//
// Streaming: holds at most the 8 bytes of a URL's beginning across calls; the URL ends at a
// blank, a quote, a bracket, a gap or a stand-in that reads as a blank.
#ifndef SPELLCHECK_TEXT_URL_SKIPPING_H_
#define SPELLCHECK_TEXT_URL_SKIPPING_H_

#include <cstdint>
#include <memory>
#include <string_view>

#include "reading.h"
#include "reading_support.h"

namespace spellcheck {

class UrlSkippingReading : public Reading, private ProseSink {
 public:
  // REQUIRES: inner is not null.
  explicit UrlSkippingReading(std::unique_ptr<Reading> inner) : inner_(std::move(inner)) {}
  UrlSkippingReading(const UrlSkippingReading&) = delete;
  UrlSkippingReading& operator=(const UrlSkippingReading&) = delete;

  void read(std::string_view bytes, std::uint64_t at, ProseSink& prose) override;
  void finish(ProseSink& prose) override;

 private:
  // What the inner reading hands over, before it goes on to out_.
  void text(std::string_view bytes, std::uint64_t at) override;
  void standIn(std::string_view text, std::uint64_t at, std::uint64_t length) override;
  void gap() override;
  void flushHeld();

  // Invariants:
  // - out_ is the sink of the current read() or finish() call, null between calls.
  // - held_ holds the start of a possible URL (a prefix of one of the URL beginnings) from
  //   heldAt_; it is never longer than 8 bytes and is empty while skipping_.
  // - skipping_: the bytes handed over are inside a URL; wordBefore_: the last byte handed over
  //   was part of a word, so no URL may start at the next one.
  std::unique_ptr<Reading> inner_;
  ProseSink* out_ = nullptr;
  Held<8> held_;
  std::uint64_t heldAt_ = 0;
  bool skipping_ = false;
  bool wordBefore_ = false;
};

}  // namespace spellcheck

#endif  // SPELLCHECK_TEXT_URL_SKIPPING_H_
