// The generated character tables behind unicode.h: general kinds, simple case mappings,
// full upper-casings, the 8-bit character sets and the wide characters. Only unicode.cc reads them;
// generate_tables.py writes their definitions at build time.
#ifndef SPELLCHECK_UNICODE_UNICODE_TABLES_H_
#define SPELLCHECK_UNICODE_UNICODE_TABLES_H_

#include <cstddef>
#include <cstdint>

namespace spellcheck::unicode::tables {

// What a run of code points shares: their kind and case mappings as differences.
struct Record {
  std::uint8_t kind;        // a Kind value
  std::int32_t lowerDelta;  // toLower(c) - c
  std::int32_t upperDelta;  // toUpper(c) - c
  std::int32_t titleDelta;  // toTitle(c) - c
  std::uint8_t flags;       // UpperFlag | LowerFlag
};
constexpr std::uint8_t UpperFlag = 1;  // has a lower mapping of its own, or is Lu
constexpr std::uint8_t LowerFlag = 2;  // has an upper mapping of its own, or is Ll

using BlockIndex = std::uint16_t;
using RecordIndex = std::uint8_t;

// Code point c < TableLimit has the record
// Records[Entries[(Blocks[c >> BlockShift] << BlockShift) + (c & mask)]]; from TableLimit
// on every code point has Records[0] (unassigned or private use).
extern const std::uint32_t BlockShift;
extern const std::uint32_t TableLimit;
extern const std::size_t RecordCount;
extern const Record Records[];
extern const BlockIndex Blocks[];
extern const RecordIndex Entries[];

// An upper-casing into more than one code point (ß -> SS); `length` of 2 or 3.
struct SpecialUpper {
  std::uint8_t length;
  char32_t code[3];
};
// The same two stages for the number in SpecialUppers (0: none) of c < SpecialLimit.
extern const std::uint32_t SpecialShift;
extern const std::uint32_t SpecialLimit;
extern const std::uint8_t SpecialBlocks[];
extern const std::uint8_t SpecialEntries[];
extern const SpecialUpper SpecialUppers[];

// An 8-bit character set: the code point of each byte, U+FFFD for bytes it leaves out.
struct Charset {
  const char* name;
  char32_t codes[256];
};
extern const Charset Charsets[];
extern const std::size_t CharsetCount;

// The code points a terminal shows in two columns (East_Asian_Width W and F), as sorted
// ranges that neither overlap nor touch.
struct WideRange {
  char32_t first;
  char32_t last;
};
extern const WideRange WideRanges[];
extern const std::size_t WideRangeCount;

}  // namespace spellcheck::unicode::tables

#endif  // SPELLCHECK_UNICODE_UNICODE_TABLES_H_
