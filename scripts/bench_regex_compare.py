#!/usr/bin/env python3
"""Compares two runs of one pattern-engine benchmark (JSON output of
bench_regex_* with --benchmark_repetitions=N), made before and after a
change, and prints a markdown table: per pattern the median CPU time of
ours (the fresh object per search where the program measures it, else the
compiled-once one) and of PCRE2's interpreter in each run, the ratio ours /
PCRE2 of each run, and the change of that ratio (after / before; above 1:
slower after the change). A geometric-mean row closes the table. Ratios to
PCRE2 measured in the same process keep the comparison fair on a machine
whose load changes between the runs.

Usage: bench_regex_compare.py <before.json> <after.json>
"""

import json
import math
import statistics
import sys

NS_PER_UNIT = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def medians(path):
    """{pattern key: {engine: median ms}} and {pattern key: label}."""
    with open(path, encoding="utf-8") as source:
        report = json.load(source)
    times, labels = {}, {}
    for bench in report["benchmarks"]:
        if bench.get("run_type", "iteration") != "iteration" or bench.get("error_occurred"):
            continue
        engine, _, key = bench["name"].partition("/")
        key = key.split("/repeats:")[0]
        ms = bench["cpu_time"] * NS_PER_UNIT[bench["time_unit"]] / 1e6
        times.setdefault(key, {}).setdefault(engine, []).append(ms)
        if engine.startswith("ours"):
            labels.setdefault(key, bench.get("label", key))
    return {k: {e: statistics.median(v) for e, v in row.items()} for k, row in times.items()}, labels


def ours(row):
    return row.get("ours", row.get("ours_compiled_once"))


def geometric_mean(values):
    return math.exp(sum(math.log(v) for v in values) / len(values)) if values else float("nan")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    before, labels = medians(sys.argv[1])
    after, _ = medians(sys.argv[2])
    print("| pattern | ours before (ms) | PCRE2 before (ms) | ours after (ms) | PCRE2 after (ms) "
          "| ratio before | ratio after | after / before |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|")
    olds, news, changes = [], [], []
    for key, row in before.items():
        new = after.get(key, {})
        if None in (ours(row), row.get("pcre2"), ours(new), new.get("pcre2")):
            continue
        old_ratio = ours(row) / row["pcre2"]
        new_ratio = ours(new) / new["pcre2"]
        olds.append(old_ratio)
        news.append(new_ratio)
        changes.append(new_ratio / old_ratio)
        label = "`" + labels[key].replace("|", "\\|") + "`"
        print(f"| {label} | {ours(row):.3f} | {row['pcre2']:.3f} | {ours(new):.3f} | "
              f"{new['pcre2']:.3f} | {old_ratio:.3f} | {new_ratio:.3f} | {changes[-1]:.3f} |")
    print(f"| **geometric mean** | | | | | {geometric_mean(olds):.3f} | {geometric_mean(news):.3f} "
          f"| {geometric_mean(changes):.3f} |")


if __name__ == "__main__":
    main()
