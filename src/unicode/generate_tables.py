#!/usr/bin/env python3
"""Writes the character tables of the unicode module as one C++ source file.

Usage: generate_tables.py UNICODE_DATA_DIR OUTPUT.cc

Reads UnicodeData.txt (general categories, simple case mappings) and SpecialCasing.txt
(unconditional full upper-casing) from UNICODE_DATA_DIR, and builds the 8-bit character
sets from Python's own codecs. The tables are two-stage: a code point's high bits pick a
block, its low bits the entry in that block, and identical blocks are stored once.
"""

import codecs
import os
import sys

MAX_CODE = 0x110000

# Kind values, in the order of `enum class Kind` in unicode.h.
KIND_OTHER, KIND_LETTER, KIND_MARK, KIND_DIGIT, KIND_NUMBER, KIND_SPACE, \
    KIND_PUNCTUATION, KIND_SYMBOL, KIND_CONTROL = range(9)

# Flags of a record, as unicode.cc reads them.
FLAG_UPPER = 1  # has a lower mapping distinct from itself, or is Lu
FLAG_LOWER = 2  # has an upper mapping distinct from itself, or is Ll

# The 8-bit sets: the name unicode.cc matches (as .aff files spell them) and Python's codec.
CHARSETS = [("ISO8859-%d" % n, "iso8859_%d" % n) for n in range(1, 17)] + [
    ("KOI8-R", "koi8_r"),
    ("KOI8-U", "koi8_u"),
    ("microsoft-cp1251", "cp1251"),
]


def kind_of_category(cat):
    if cat[0] == "L":
        return KIND_LETTER
    if cat[0] == "M":
        return KIND_MARK
    if cat == "Nd":
        return KIND_DIGIT
    if cat in ("Nl", "No"):
        return KIND_NUMBER
    if cat in ("Zs", "Zl", "Zp"):
        return KIND_SPACE
    if cat[0] == "P":
        return KIND_PUNCTUATION
    if cat[0] == "S":
        return KIND_SYMBOL
    if cat == "Cc":
        return KIND_CONTROL
    return KIND_OTHER


def read_unicode_data(path):
    """Returns {code: (category, upper, lower, title)} with ranges expanded."""
    chars = {}
    range_start = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            if len(fields) < 15:
                continue
            code = int(fields[0], 16)
            name, cat = fields[1], fields[2]
            upper = int(fields[12], 16) if fields[12] else code
            lower = int(fields[13], 16) if fields[13] else code
            title = int(fields[14], 16) if fields[14] else upper
            if name.endswith(", First>"):
                range_start = code
                continue
            if name.endswith(", Last>") and range_start is not None:
                for c in range(range_start, code + 1):
                    chars[c] = (cat, c, c, c)
                range_start = None
                continue
            chars[code] = (cat, upper, lower, title)
    return chars


def read_special_upper(path):
    """Returns {code: [code points]} for unconditional full upper-casings of 2+ code points."""
    special = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = [x.strip() for x in line.split(";")]
            # code; lower; title; upper; [condition;]
            if len(fields) >= 5 and fields[4]:
                continue  # conditional (language or context): not applied
            code = int(fields[0], 16)
            upper = [int(x, 16) for x in fields[3].split()]
            if len(upper) > 1:
                special[code] = upper
    return special


def read_wide_ranges(path):
    """The code points East_Asian_Width gives as W or F (two columns), as merged ranges."""
    codes = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            span, width = [part.strip() for part in line.split(";")[:2]]
            if width not in ("W", "F"):
                continue
            first, _, last = span.partition("..")
            codes.append((int(first, 16), int(last or first, 16)))
    codes.sort()
    merged = []
    for first, last in codes:
        if merged and first <= merged[-1][1] + 1:
            merged[-1] = (merged[-1][0], max(merged[-1][1], last))
        else:
            merged.append((first, last))
    return merged


def best_split(values):
    """Chooses the block size that makes the two stages smallest; returns its shift."""
    best = None
    for shift in range(4, 10):
        size = 1 << shift
        blocks = {}
        count = (len(values) + size - 1) >> shift
        for b in range(count):
            block = tuple(values[b * size:(b + 1) * size])
            blocks.setdefault(block, len(blocks))
        total = count * 2 + len(blocks) * size
        if best is None or total < best[0]:
            best = (total, shift)
    return best[1]


def two_stage(values, shift):
    size = 1 << shift
    blocks = {}
    index = []
    for b in range(0, len(values), size):
        block = tuple(values[b:b + size])
        if block not in blocks:
            blocks[block] = len(blocks)
        index.append(blocks[block])
    data = []
    for block, _ in sorted(blocks.items(), key=lambda kv: kv[1]):
        data.extend(block)
    return index, data


def c_array(ctype, name, values, per_line=16):
    lines = ["const %s %s[%d] = {" % (ctype, name, len(values))]
    for i in range(0, len(values), per_line):
        lines.append("    " + ", ".join(str(v) for v in values[i:i + per_line]) + ",")
    lines.append("};")
    return "\n".join(lines)


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("usage: generate_tables.py UNICODE_DATA_DIR OUTPUT.cc\n")
        return 2
    data_dir, output = sys.argv[1], sys.argv[2]
    chars = read_unicode_data(os.path.join(data_dir, "UnicodeData.txt"))
    wide = read_wide_ranges(os.path.join(data_dir, "EastAsianWidth.txt"))
    special = read_special_upper(os.path.join(data_dir, "SpecialCasing.txt"))

    special_codes = sorted(special)
    special_index = {c: i + 1 for i, c in enumerate(special_codes)}  # 0: none

    records = {}
    record_list = []
    default = (KIND_OTHER, 0, 0, 0, 0)
    records[default] = 0
    record_list.append(default)
    per_code = [0] * MAX_CODE
    for code, (cat, upper, lower, title) in chars.items():
        flags = 0
        if lower != code or cat == "Lu":
            flags |= FLAG_UPPER
        if upper != code or cat == "Ll":
            flags |= FLAG_LOWER
        record = (kind_of_category(cat), lower - code, upper - code, title - code, flags)
        if record not in records:
            records[record] = len(record_list)
            record_list.append(record)
        per_code[code] = records[record]

    # Past the last code point with a record of its own everything is unassigned or
    # private use: the lookup answers the default record there without a table.
    limit = max(c for c in range(MAX_CODE) if per_code[c] != 0) + 1
    shift = best_split(per_code[:limit])
    size = 1 << shift
    limit = (limit + size - 1) // size * size
    index, data = two_stage(per_code[:limit], shift)
    # unicode_tables.h declares one byte per entry and two per block number.
    assert len(record_list) <= 256, "more records than a byte can number"
    assert max(index) < 65536

    out = []
    out.append("// Generated by generate_tables.py from UnicodeData.txt, SpecialCasing.txt,")
    out.append("// EastAsianWidth.txt and")
    out.append("// Python's codecs. Do not edit: the build writes it anew.")
    out.append('#include "unicode_tables.h"')
    out.append("")
    out.append("namespace spellcheck::unicode::tables {")
    out.append("")
    out.append("const std::uint32_t BlockShift = %d;" % shift)
    out.append("const std::uint32_t TableLimit = 0x%X;" % limit)
    out.append("const std::size_t RecordCount = %d;" % len(record_list))
    out.append("")
    out.append("const Record Records[%d] = {" % len(record_list))
    for r in record_list:
        out.append("    {%d, %d, %d, %d, %d}," % r)
    out.append("};")
    out.append("")
    out.append(c_array("BlockIndex", "Blocks", index))
    out.append("")
    out.append(c_array("RecordIndex", "Entries", data, 32))
    out.append("")
    # Which full upper-casing a code point has, two-stage as well (0: none).
    special_per_code = [0] * (max(special_codes) + 1)
    for c in special_codes:
        special_per_code[c] = special_index[c]
    special_shift = best_split(special_per_code)
    special_size = 1 << special_shift
    special_limit = (len(special_per_code) + special_size - 1) // special_size * special_size
    special_per_code += [0] * (special_limit - len(special_per_code))
    special_blocks, special_data = two_stage(special_per_code, special_shift)
    assert len(special_codes) < 256 and max(special_blocks) < 256
    out.append("const std::uint32_t SpecialShift = %d;" % special_shift)
    out.append("const std::uint32_t SpecialLimit = 0x%X;" % special_limit)
    out.append(c_array("std::uint8_t", "SpecialBlocks", special_blocks, 32))
    out.append(c_array("std::uint8_t", "SpecialEntries", special_data, 32))
    out.append("")
    # Full upper-casings: entry 0 is unused (record field 0 means none).
    out.append("const SpecialUpper SpecialUppers[%d] = {" % (len(special_codes) + 1))
    out.append("    {0, {0, 0, 0}},")
    for c in special_codes:
        u = special[c] + [0] * (3 - len(special[c]))
        out.append("    {%d, {0x%X, 0x%X, 0x%X}}," % (len(special[c]), u[0], u[1], u[2]))
    out.append("};")
    out.append("")
    rows = []
    for name, codec in CHARSETS:
        try:
            codecs.lookup(codec)
        except LookupError:
            continue  # ISO8859-12 was never finished
        row = []
        for b in range(256):
            try:
                row.append(ord(bytes([b]).decode(codec)))
            except UnicodeDecodeError:
                row.append(0xFFFD)
        rows.append((name, row))
    out.append("const Charset Charsets[%d] = {" % len(rows))
    for name, row in rows:
        out.append('    {"%s", {' % name)
        for i in range(0, 256, 16):
            out.append("        " + ", ".join("0x%04X" % v for v in row[i:i + 16]) + ",")
        out.append("    }},")
    out.append("};")
    out.append("const std::size_t CharsetCount = sizeof(Charsets) / sizeof(Charsets[0]);")
    out.append("")
    out.append("const WideRange WideRanges[%d] = {" % len(wide))
    for first, last in wide:
        out.append("    {0x%X, 0x%X}," % (first, last))
    out.append("};")
    out.append("const std::size_t WideRangeCount = %d;" % len(wide))
    out.append("")
    out.append("}  // namespace spellcheck::unicode::tables")
    out.append("")

    # Write to a temporary file first so an interrupted build leaves no half table.
    tmp = output + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write("\n".join(out))
    os.replace(tmp, output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
