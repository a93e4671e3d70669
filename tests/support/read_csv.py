"""Reads a result file as a CSV reader would and prints its rows.

Usage: read_csv.py FILE [ENCODING]

The file is decoded strictly as ENCODING (default cp932; utf-8-sig for a
UTF-8 file with its byte-order mark). Every row is printed on one line as
its fields, each re-encoded in that encoding (utf-8 for utf-8-sig) and
written in hexadecimal, separated by commas (an empty field prints as
nothing).
"""
import csv
import sys


def main() -> int:
    encoding = sys.argv[2] if len(sys.argv) > 2 else "cp932"
    output = "utf-8" if encoding == "utf-8-sig" else encoding
    with open(sys.argv[1], encoding=encoding, errors="strict", newline="") as source:
        for row in csv.reader(source, strict=True):
            print(",".join(field.encode(output).hex() for field in row))
    return 0


if __name__ == "__main__":
    sys.exit(main())
