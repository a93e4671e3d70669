#!/usr/bin/env python3
"""Writes regex/UnicodeTables.cpp, the compiled-in Unicode tables of the
pattern engine, from the Unicode Character Database.

Inputs: UnicodeData.txt (category, simple case mapping), Scripts.txt and
Blocks.txt from the database folder (Debian's unicode-data package installs
them in /usr/share/unicode), and regex/UnicodeProp.h for the property names
and their numbers. Standard library only; the output depends on nothing but
the inputs, so two runs give the same bytes.

Tables written:
  * stage 1: one page number per block of 128 code points (U+0000..U+10FFFF);
  * pages: 128 record numbers each, identical pages stored once;
  * records: category and script in one 16-bit value (category in the high
    byte, script in the low byte, both relative to the first of their range)
    and a signed simple case delta (code point minus its upper-case form for
    Ll, minus its lower-case form for Lu, 0 otherwise);
  * the general category of each category;
  * the first and last code point of each listed block, ascending;
  * the name of every property as the name look-up accepts it.

Usage: gen_unicode_tables.py [--ucd DIR] [--header FILE] [--output FILE]
"""

import argparse
import os
import re
import sys

PAGE_BITS = 7
PAGE_SIZE = 1 << PAGE_BITS
CODE_POINT_LIMIT = 0x110000


def fail(message):
    sys.exit("gen_unicode_tables.py: " + message)


def fold_name(name):
    """A name compared without spaces, hyphens, underscores or letter case."""
    return re.sub(r"[\s\-_]", "", name).lower()


def read_properties(header_path):
    """The (name, number) pairs of TUnicodeProperty, in number order."""
    with open(header_path, encoding="utf-8") as f:
        text = f.read()
    body = re.search(r"enum TUnicodeProperty\s*:\s*\w+\s*\{(.*?)\};", text, re.S)
    if not body:
        fail("no enum TUnicodeProperty in " + header_path)
    members = [(m.group(1), int(m.group(2)))
               for m in re.finditer(r"\bup(\w+)\s*=\s*(\d+)", body.group(1))]
    for expected, (name, number) in enumerate(members):
        if number != expected:
            fail("property up%s has number %d, expected %d" % (name, number, expected))
    return [name for name, _ in members]


def split_ranges(names):
    """The category, script and block names, by the fixed first members."""
    first_category = names.index("Cc")
    first_script = names.index("unKnown")
    first_block = names.index("InBasicLatin")
    return (names[:first_category], names[first_category:first_script],
            names[first_script:first_block], names[first_block:])


def read_ucd_version(path):
    with open(path, encoding="utf-8") as f:
        first = f.readline()
    m = re.match(r"#\s*\w+-(\d+\.\d+\.\d+)\.txt", first)
    if not m:
        fail("no version line in " + path)
    return m.group(1)


def data_lines(path):
    """The fields of every data line (comments stripped) of a UCD file."""
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                yield [field.strip() for field in line.split(";")]


def parse_range(text):
    if ".." in text:
        first, last = text.split("..")
        return int(first, 16), int(last, 16)
    return int(text, 16), int(text, 16)


def read_unicode_data(path):
    """Category and case delta per code point; unassigned code points are Cn."""
    category = ["Cn"] * CODE_POINT_LIMIT
    delta = [0] * CODE_POINT_LIMIT
    range_first = None
    for fields in data_lines(path):
        cp = int(fields[0], 16)
        name, cat = fields[1], fields[2]
        upper, lower = fields[12], fields[13]
        if name.endswith(", First>"):
            range_first = cp
            continue
        if name.endswith(", Last>"):
            if range_first is None:
                fail("range end without start at U+%04X" % cp)
            for c in range(range_first, cp + 1):
                category[c] = cat
            range_first = None
            continue
        category[cp] = cat
        if cat == "Ll" and upper:
            delta[cp] = cp - int(upper, 16)
        elif cat == "Lu" and lower:
            delta[cp] = cp - int(lower, 16)
    return category, delta


def read_scripts(path, script_names):
    """Script number (relative to unKnown) per code point, and the scripts of
    the file that the property list does not know."""
    numbers = {fold_name(name): i for i, name in enumerate(script_names)}
    script = [0] * CODE_POINT_LIMIT  # unKnown
    unlisted = set()
    for fields in data_lines(path):
        first, last = parse_range(fields[0])
        number = numbers.get(fold_name(fields[1]))
        if number is None:
            unlisted.add(fields[1])
            continue
        for c in range(first, last + 1):
            script[c] = number
    return script, sorted(unlisted)


def read_blocks(path, block_names):
    """The (first, last) range of every listed block, in list order."""
    ranges = {}
    for fields in data_lines(path):
        ranges[fold_name(fields[1])] = parse_range(fields[0])
    result = []
    for name in block_names:
        key = fold_name(name[2:])  # without "In"
        if key not in ranges:
            fail("block %s is not in %s" % (name, path))
        result.append(ranges[key])
    for (_, last), (next_first, _), name in zip(result, result[1:], block_names[1:]):
        if not last < next_first:
            fail("block %s does not follow its predecessor in code-point order" % name)
    return result


def build_tables(category, delta, script, category_names):
    category_numbers = {name: i for i, name in enumerate(category_names)}
    record_numbers = {}
    records = []
    page_numbers = {}
    pages = []
    stage1 = []
    for chunk in range(CODE_POINT_LIMIT >> PAGE_BITS):
        page = []
        for c in range(chunk << PAGE_BITS, (chunk + 1) << PAGE_BITS):
            record = ((category_numbers[category[c]] << 8) | script[c], delta[c])
            if record not in record_numbers:
                record_numbers[record] = len(records)
                records.append(record)
            page.append(record_numbers[record])
        page = tuple(page)
        if page not in page_numbers:
            page_numbers[page] = len(pages)
            pages.append(page)
        stage1.append(page_numbers[page])
    return stage1, pages, records


def general_category_of(category_name):
    return category_name[0]


def wrap(items, indent="    ", width=100):
    """Comma-separated items as lines of at most width columns."""
    lines = []
    line = indent
    for item in items:
        piece = item + ","
        if len(line) + len(piece) + 1 > width and line.strip():
            lines.append(line.rstrip())
            line = indent
        line += piece + " "
    if line.strip():
        lines.append(line.rstrip())
    return "\n".join(lines)


def render(version, names, stage1, pages, records, category_names, blocks):
    stage1_type = "uint8_t" if len(pages) <= 256 else "uint16_t"
    out = []
    out.append("// Generated by scripts/gen_unicode_tables.py from UnicodeData.txt, Scripts.txt")
    out.append("// and Blocks.txt of the Unicode Character Database %s. Do not edit;" % version)
    out.append("// run the script again instead.")
    out.append("// clang-format off")
    out.append("")
    out.append('#include "regex/UnicodeProp.h"')
    out.append("")
    out.append("namespace unicode_tables {")
    out.append("")
    out.append("static_assert(kStage1Size == %d);" % len(stage1))
    out.append("// A stage-1 entry must be able to number every page.")
    out.append("static_assert(sizeof(TStage1Entry) >= sizeof(%s));" % stage1_type)
    out.append("")
    out.append("const TStage1Entry kStage1[kStage1Size] = {")
    out.append(wrap(str(n) for n in stage1))
    out.append("};")
    out.append("")
    out.append("const uint16_t kPages[%d][kPageSize] = {" % len(pages))
    for number, page in enumerate(pages):
        out.append("  {  // page %d" % number)
        out.append(wrap(str(n) for n in page))
        out.append("  },")
    out.append("};")
    out.append("")
    out.append("const TUnicodeCharRecord kRecords[%d] = {" % len(records))
    out.append(wrap("{0x%04X, %d}" % record for record in records))
    out.append("};")
    out.append("")
    out.append("const TUnicodeProperty kGeneralCategories[kCategoryCount] = {")
    out.append(wrap("up" + general_category_of(name) for name in category_names))
    out.append("};")
    out.append("")
    out.append("const TUnicodeBlockRange kBlockRanges[kBlockCount] = {")
    out.append(wrap("{0x%04X, 0x%04X}" % block for block in blocks))
    out.append("};")
    out.append("")
    out.append("const std::string_view kPropertyNames[upPropertyCount] = {")
    out.append(wrap('"%s"' % ("L&" if name == "LC" else name) for name in names))
    out.append("};")
    out.append("")
    out.append("}  // namespace unicode_tables")
    out.append("")
    return "\n".join(out)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--ucd", default="/usr/share/unicode")
    parser.add_argument("--header", default=os.path.join(root, "regex", "UnicodeProp.h"))
    parser.add_argument("--output", default=os.path.join(root, "regex", "UnicodeTables.cpp"))
    args = parser.parse_args()

    names = read_properties(args.header)
    general_names, category_names, script_names, block_names = split_ranges(names)
    unicode_data = os.path.join(args.ucd, "UnicodeData.txt")
    scripts_file = os.path.join(args.ucd, "Scripts.txt")
    blocks_file = os.path.join(args.ucd, "Blocks.txt")
    version = read_ucd_version(scripts_file)
    if read_ucd_version(blocks_file) != version:
        fail("Scripts.txt and Blocks.txt are of different versions")

    category, delta = read_unicode_data(unicode_data)
    unknown_categories = set(category) - set(category_names)
    if unknown_categories:
        fail("categories not in the property list: " + ", ".join(sorted(unknown_categories)))
    for name in category_names:
        if general_category_of(name) not in general_names:
            fail("category %s has no general category" % name)
    script, unlisted = read_scripts(scripts_file, script_names)
    blocks = read_blocks(blocks_file, block_names)
    stage1, pages, records = build_tables(category, delta, script, category_names)

    with open(args.output, "w", encoding="utf-8", newline="\n") as f:
        f.write(render(version, names, stage1, pages, records, category_names, blocks))

    stage1_bytes = len(stage1) * (1 if len(pages) <= 256 else 2)
    print("Unicode %s: %d pages, %d records, %d blocks" %
          (version, len(pages), len(records), len(blocks)))
    print("bytes: stage 1 %d, pages %d, records %d" %
          (stage1_bytes, len(pages) * PAGE_SIZE * 2, len(records) * 8))
    if unlisted:
        print("scripts without a property (answer unKnown): " + ", ".join(unlisted))


if __name__ == "__main__":
    main()
