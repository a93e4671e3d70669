#!/usr/bin/env python3
"""Runs bench_regex_page_patterns and prints a markdown table: per page
pattern the CPU time of our engine (fresh object per search, as the harvest
uses it, and compiled once), the CPU time of PCRE2 and the ratio
ours / PCRE2, with a total row. CPU time rather than wall time, so that
other work on the machine does not skew the comparison.

Usage: bench_regex_table.py <path to bench_regex_page_patterns> [benchmark options...]
Options after the binary (e.g. --benchmark_min_time=1) go to the benchmark.
"""

import json
import subprocess
import sys

ENGINES = ("ours", "ours_compiled_once", "pcre2")
NS_PER_UNIT = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def run(binary, extra):
    result = subprocess.run(
        [binary, "--benchmark_format=json", *extra],
        stdout=subprocess.PIPE,
        check=False,
        text=True,
    )
    if result.returncode != 0:
        sys.exit(f"{binary} failed with exit code {result.returncode}")
    return json.loads(result.stdout)


def collect(report):
    """{pattern key: {"pattern": text, engine: CPU milliseconds}} in run order."""
    rows = {}
    for bench in report["benchmarks"]:
        if bench.get("run_type", "iteration") != "iteration":
            continue
        engine, _, key = bench["name"].partition("/")
        if engine not in ENGINES:
            continue
        row = rows.setdefault(key, {"pattern": bench.get("label", "")})
        row[engine] = bench["cpu_time"] * NS_PER_UNIT[bench["time_unit"]] / 1e6
    return rows


def ratio(ours, theirs):
    return f"{ours / theirs:.2f}" if theirs else "-"


def table(rows):
    lines = [
        "| pattern | page | ours (ms CPU) | ours, compiled once (ms CPU) | PCRE2 (ms CPU) | ratio ours / PCRE2 |",
        "|---|---|---:|---:|---:|---:|",
    ]
    totals = dict.fromkeys(ENGINES, 0.0)
    for key, row in rows.items():
        missing = [e for e in ENGINES if e not in row]
        if missing:
            sys.exit(f"{key}: no result for {', '.join(missing)}")
        for engine in ENGINES:
            totals[engine] += row[engine]
        page = key.split(".", 1)[0]
        lines.append(
            f"| `{row['pattern']}` | {page} | {row['ours']:.3f} | "
            f"{row['ours_compiled_once']:.3f} | {row['pcre2']:.3f} | "
            f"{ratio(row['ours'], row['pcre2'])} |"
        )
    lines.append(
        f"| **total** | | {totals['ours']:.3f} | {totals['ours_compiled_once']:.3f} | "
        f"{totals['pcre2']:.3f} | {ratio(totals['ours'], totals['pcre2'])} |"
    )
    return "\n".join(lines)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    print(table(collect(run(sys.argv[1], sys.argv[2:]))))


if __name__ == "__main__":
    main()
