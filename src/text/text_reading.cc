#include "text_reading.h"

namespace spellcheck {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

void TextReading::read(std::string_view bytes, std::uint64_t at, ProseSink& prose) {
  if (started_) {
    if (!bytes.empty()) prose.text(bytes, at);
    return;
  }
  if (heldCount_ == 0 && at != 0) {
    // Not the start of the document: no mark to look for.
    started_ = true;
    if (!bytes.empty()) prose.text(bytes, at);
    return;
  }
  std::size_t i = 0;
  while (i < bytes.size() && heldCount_ + i < ByteOrderMark.size()) {
    if (bytes[i] != ByteOrderMark[heldCount_ + i]) {
      // Not a mark: what was held is prose like the rest.
      started_ = true;
      if (heldCount_ > 0) prose.text(std::string_view(held_, heldCount_), 0);
      heldCount_ = 0;
      prose.text(bytes, at);
      return;
    }
    ++i;
  }
  if (heldCount_ + i == ByteOrderMark.size()) {
    started_ = true;
    heldCount_ = 0;
    prose.gap();
    if (i < bytes.size()) prose.text(bytes.substr(i), at + i);
    return;
  }
  // The whole of `bytes` starts the mark; wait for the rest.
  for (char byte : bytes) held_[heldCount_++] = byte;
}

void TextReading::finish(ProseSink& prose) {
  if (!started_ && heldCount_ > 0) prose.text(std::string_view(held_, heldCount_), 0);
  started_ = false;
  heldCount_ = 0;
}

}  // namespace spellcheck
