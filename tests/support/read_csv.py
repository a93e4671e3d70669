"""Reads a result file as a CSV reader would and prints its rows.

Usage: read_csv.py FILE

The file is decoded strictly as code page 932. Every row is printed on one
line as its fields, each re-encoded in code page 932 and written in
hexadecimal, separated by commas (an empty field prints as nothing).
"""
import csv
import sys


def main() -> int:
    with open(sys.argv[1], encoding="cp932", errors="strict", newline="") as source:
        for row in csv.reader(source, strict=True):
            print(",".join(field.encode("cp932").hex() for field in row))
    return 0


if __name__ == "__main__":
    sys.exit(main())
