#include "correction_screen.h"

#include <algorithm>
#include <vector>

#include "raw_keys.h"
#include "unicode.h"

namespace spellcheck {

namespace {

constexpr std::size_t MinWidth = 20;
constexpr const char* Cut = "...";
constexpr std::size_t CutWidth = 3;
// "  123  " before each line of the document.
constexpr std::size_t Gutter = 8;

// The length of the character that starts at bytes[at]: a whole valid UTF-8 sequence, or
// one byte.
std::size_t unitLength(std::string_view bytes, std::size_t at) {
  const unsigned char lead = static_cast<unsigned char>(bytes[at]);
  std::size_t length = 1;
  unsigned char low = 0x80, high = 0xbf;  // The range of the second byte.
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;  // No surrogates.
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 1;
  }
  if (at + length > bytes.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = static_cast<unsigned char>(bytes[at + i]);
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xbf)) return 1;
  }
  return length;
}

// One character of the document: its bytes, and the columns it takes as shown.
struct Unit {
  std::string_view bytes;
  std::size_t columns;
};

// The columns of `units` together.
std::size_t columnsOf(const std::vector<Unit>& units) {
  std::size_t columns = 0;
  for (const Unit& unit : units) columns += unit.columns;
  return columns;
}

// One character as shown.
void appendUnit(std::string& out, std::string_view unit) {
  const unsigned char lead = static_cast<unsigned char>(unit[0]);
  if (unit.size() == 1) {
    if (lead == '\t') {
      out += ' ';
    } else if (lead < 0x20 || lead >= 0x7f) {
      out += '?';
    } else {
      out += unit[0];
    }
  } else if (lead == 0xc2 && static_cast<unsigned char>(unit[1]) < 0xa0) {
    out += '?';  // The C1 controls, which some terminals obey.
  } else {
    out.append(unit);
  }
}

// The characters of `bytes`: a wide one (a CJK ideograph, say) takes two columns, every
// other one, and each byte shown as '?', one.
std::vector<Unit> unitsOf(std::string_view bytes) {
  std::vector<Unit> units;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = unitLength(bytes, at);
    const std::size_t columns =
        length == 1 ? 1 : unicode::columnsOf(unicode::decodeUtf8(bytes, at).code);
    units.push_back(Unit{bytes.substr(at, length), columns});
    at += length;
  }
  return units;
}

// How many of `units`, from the first, fit in `columns`.
std::size_t fittingFromTheStart(const std::vector<Unit>& units, std::size_t columns) {
  std::size_t used = 0;
  std::size_t count = 0;
  while (count < units.size() && used + units[count].columns <= columns) {
    used += units[count].columns;
    ++count;
  }
  return count;
}

// How many of `units`, from the last, fit in `columns`.
std::size_t fittingFromTheEnd(const std::vector<Unit>& units, std::size_t columns) {
  std::size_t used = 0;
  std::size_t count = 0;
  while (count < units.size() && used + units[units.size() - 1 - count].columns <= columns) {
    used += units[units.size() - 1 - count].columns;
    ++count;
  }
  return count;
}

// The line of `text` that holds offset `at`: [start, end), its line end left out.
std::pair<std::size_t, std::size_t> lineAround(std::string_view text, std::size_t at) {
  const std::size_t before = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
  const std::size_t start = before == std::string_view::npos ? 0 : before + 1;
  std::size_t end = text.find('\n', at);
  if (end == std::string_view::npos) end = text.size();
  if (end > start && text[end - 1] == '\r') --end;
  // A byte-order mark at the very start is no part of the first line.
  if (start == 0 && text.substr(0, 3) == "\xef\xbb\xbf" && at >= 3)
    return {3, std::max<std::size_t>(end, 3)};
  return {start, end};
}

void appendNumber(std::string& out, std::size_t number) { out += std::to_string(number); }

// "  123  " for line `number`, or spaces when there is none.
void appendGutter(std::string& out, std::size_t number) {
  std::string digits = std::to_string(number);
  if (digits.size() < Gutter - 3) digits.insert(0, Gutter - 3 - digits.size(), ' ');
  out += "  " + digits + " ";
}

// A line of the document other than the word's, from its start, cut to `columns`.
void appendPlainLine(std::string& out, std::string_view line, std::size_t columns) {
  // No more bytes than the most columns could take are looked at.
  const std::vector<Unit> units = unitsOf(line.substr(0, columns * 4 + 4));
  const bool cut = columnsOf(units) > columns || line.size() > columns * 4 + 4;
  const std::size_t shown = cut ? fittingFromTheStart(units, columns - CutWidth) : units.size();
  for (std::size_t i = 0; i < shown; ++i) appendUnit(out, units[i].bytes);
  if (cut) out += Cut;
}

}  // namespace

std::string shownText(std::string_view bytes, std::size_t columns) {
  std::string out;
  const std::vector<Unit> units = unitsOf(bytes);
  // The end of what is typed matters most: its last characters are shown.
  const std::size_t first = units.size() - fittingFromTheEnd(units, columns);
  for (std::size_t i = first; i < units.size(); ++i) appendUnit(out, units[i].bytes);
  return out;
}

std::string correctionScreen(const ScreenState& state) {
  const std::size_t width = std::max(state.width, MinWidth);
  const std::size_t columns = width - Gutter;
  const std::string_view text = state.text;
  std::string out;

  out.append(shownText(state.file, width / 2));
  out += ':';
  appendNumber(out, state.place.line);
  out += ':';
  appendNumber(out, state.place.column);
  out += "   ";
  appendNumber(out, state.left);
  out += state.left == 1 ? " more unknown word" : " more unknown words";
  out += state.counting ? " so far\n\n" : "\n\n";

  const std::size_t wordStart = std::min(state.place.offset, text.size());
  const std::size_t wordEnd = std::min(wordStart + state.place.length, text.size());
  const auto [start, end] = lineAround(text, wordStart);
  if (start > 0) {
    const auto [previousStart, previousEnd] = lineAround(text, start - 1);
    appendGutter(out, state.place.line - 1);
    appendPlainLine(out, text.substr(previousStart, previousEnd - previousStart), columns);
    out += '\n';
  }

  // The word's line: the word whole when it fits, and as much around it as fits, the
  // text before it getting half of what is left and more when the rest is short.
  appendGutter(out, state.place.line);
  std::vector<Unit> word = unitsOf(state.word);
  word.resize(fittingFromTheStart(word, columns));
  const std::size_t room = columns - columnsOf(word);
  const std::size_t reach = room * 4 + 4;  // No more bytes are looked at on either side.
  const std::size_t beforeFrom = wordStart - std::min(wordStart - start, reach);
  std::vector<Unit> before = unitsOf(text.substr(beforeFrom, wordStart - beforeFrom));
  const bool beforeCut = beforeFrom > start;
  const std::size_t afterEnd = std::max(wordEnd, std::min(end, wordEnd + reach));
  std::vector<Unit> after = unitsOf(text.substr(wordEnd, afterEnd - wordEnd));
  const bool afterCut = afterEnd < end;
  const std::size_t beforeColumns = columnsOf(before);
  const std::size_t afterColumns = columnsOf(after);
  std::size_t afterRoom = std::min(afterColumns + (afterCut ? CutWidth : 0), room / 2);
  std::size_t beforeRoom = std::min(beforeColumns + (beforeCut ? CutWidth : 0), room - afterRoom);
  afterRoom = std::min(afterColumns + (afterCut ? CutWidth : 0), room - beforeRoom);
  if (beforeColumns > beforeRoom || beforeCut) {
    out += Cut;
    const std::size_t keep = beforeRoom > CutWidth ? beforeRoom - CutWidth : 0;
    before.erase(before.begin(), before.end() - static_cast<std::ptrdiff_t>(
                                                    fittingFromTheEnd(before, keep)));
  }
  for (const Unit& unit : before) appendUnit(out, unit.bytes);
  out += state.highlight == Highlight::ReverseVideo ? ReverseVideoOn : "[[";
  for (const Unit& unit : word) appendUnit(out, unit.bytes);
  out += state.highlight == Highlight::ReverseVideo ? ReverseVideoOff : "]]";
  const bool cutAfter = afterColumns > afterRoom || afterCut;
  if (cutAfter) {
    after.resize(afterRoom > CutWidth ? fittingFromTheStart(after, afterRoom - CutWidth) : 0);
  }
  for (const Unit& unit : after) appendUnit(out, unit.bytes);
  if (cutAfter) out += Cut;
  out += '\n';

  std::size_t next = text.find('\n', wordEnd);
  if (next != std::string_view::npos && next + 1 < text.size()) {
    const auto [nextStart, nextEnd] = lineAround(text, next + 1);
    appendGutter(out, state.place.line + 1);
    appendPlainLine(out, text.substr(nextStart, nextEnd - nextStart), columns);
    out += '\n';
  }
  out += '\n';

  // The suggestions, as many to a line as fit.
  if (state.suggesting) {
    out += "Looking for suggestions...\n";
  } else if (state.suggestions.empty()) {
    out += "No suggestions.\n";
  } else {
    std::size_t used = 0;
    const std::size_t shown = std::min<std::size_t>(state.suggestions.size(), 10);
    for (std::size_t i = 0; i < shown; ++i) {
      std::string item = std::to_string(i) + " " + shownText(state.suggestions[i], width - 4);
      const std::size_t itemWidth = columnsOf(unitsOf(item));
      if (used > 0 && used + 2 + itemWidth > width) {
        out += '\n';
        used = 0;
      }
      if (used > 0) {
        out += "  ";
        used += 2;
      }
      out += item;
      used += itemWidth;
    }
    out += '\n';
  }
  out += '\n';
  if (!state.message.empty()) out += state.message + "\n\n";

  if (state.keys) {
    out +=
        "0-9    replace the word with that suggestion\n"
        "r      type a replacement (Enter: done, Escape: cancel)\n"
        "R      type a replacement for this and every later one\n"
        "space  leave it as it is\n"
        "a      accept it for the rest of the run\n"
        "i      add it to the personal word list\n"
        "u      add it in lower case\n"
        "b      back to the last decision\n"
        "x      save what is decided and exit\n"
        "q      quit without saving\n"
        "?      these keys\n";
  } else {
    out +=
        "0-9 replace  r type  R type for all  space skip  a accept  i add  u add lower\n"
        "b back  x save and exit  q quit  ? keys\n";
  }
  return out;
}

}  // namespace spellcheck
