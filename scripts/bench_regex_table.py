#!/usr/bin/env python3
"""Runs one of the pattern-engine benchmarks (bench_regex_search,
bench_regex_page_patterns, bench_regex_classes, bench_regex_extended) and
prints a markdown table: per pattern the CPU time of each engine the program
measures (ours: a fresh object per search as the harvest uses it;
ours_compiled_once; pcre2, PCRE2's interpreter; pcre2_jit, PCRE2's JIT),
the ratios ours / PCRE2 interpreter and ours / PCRE2 JIT (our time being the
fresh object's where the program measures it), a total row over the
patterns every engine ran and a row with the geometric mean of each ratio
over the patterns that have it. CPU time rather than wall
time, so that other work on the machine does not skew the comparison. A
benchmark the program skipped shows its reason in place of a time; a PCRE2
pattern written differently from ours is shown in its own column.

Usage: bench_regex_table.py <path to the benchmark program> [benchmark options...]
Options after the program (e.g. --benchmark_min_time=1) go to the benchmark.
"""

import json
import math
import subprocess
import sys

ENGINES = ("ours", "ours_compiled_once", "pcre2", "pcre2_jit")
HEADINGS = {
    "ours": "ours (ms CPU)",
    "ours_compiled_once": "ours, compiled once (ms CPU)",
    "pcre2": "PCRE2 (ms CPU)",
    "pcre2_jit": "PCRE2 JIT (ms CPU)",
}
# The baselines each ratio column divides our time by.
BASELINES = (("pcre2", "ours / PCRE2"), ("pcre2_jit", "ours / JIT"))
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
    """{pattern key: {engine: {"label", "ms" or "skipped"}}} in run order."""
    rows = {}
    for bench in report["benchmarks"]:
        if bench.get("run_type", "iteration") != "iteration":
            continue
        engine, _, key = bench["name"].partition("/")
        if engine not in ENGINES:
            continue
        result = {"label": bench.get("label", "")}
        if bench.get("error_occurred") or bench.get("skipped"):
            result["skipped"] = bench.get("error_message") or bench.get("skip_message", "")
        else:
            result["ms"] = bench["cpu_time"] * NS_PER_UNIT[bench["time_unit"]] / 1e6
        rows.setdefault(key, {})[engine] = result
    return rows


def ratio(ours, theirs):
    return ours / theirs if ours is not None and theirs else None


def shown(value):
    return f"{value:.2f}" if value is not None else "-"


def geometric_mean(values):
    return math.exp(sum(math.log(v) for v in values) / len(values)) if values else None


def ours_time(times):
    """Our time for the ratio: the fresh object's where measured, else the
    compiled-once one's."""
    return times["ours"] if "ours" in times else times.get("ours_compiled_once")


def cell(result):
    if result is None:
        return "-"
    if "skipped" in result:
        return "skipped: " + result["skipped"].replace("|", "\\|")
    return f"{result['ms']:.3f}"


def code(text):
    return "`" + text.replace("|", "\\|") + "`" if text else ""


def table(rows):
    engines = [e for e in ENGINES if any(e in row for row in rows.values())]
    # A program whose PCRE2 patterns are all ours shows no column for them.
    own_pcre2 = any(
        "pcre2" in row and row["pcre2"]["label"] != next(iter(row.values()))["label"]
        for row in rows.values()
    )
    headings = ["pattern", "set"] + (["PCRE2 pattern"] if own_pcre2 else [])
    baselines = [(e, title) for e, title in BASELINES if e in engines]
    headings += [HEADINGS[e] for e in engines] + ["ratio " + title for _, title in baselines]
    numeric = len(engines) + len(baselines)
    lines = ["| " + " | ".join(headings) + " |",
             "|" + "---|" * (len(headings) - numeric) + "---:|" * numeric]
    totals = dict.fromkeys(engines, 0.0)
    ratios = {e: [] for e, _ in baselines}
    for key, row in rows.items():
        label = next(iter(row.values()))["label"]
        cells = [code(label), key.split(".", 1)[0]]
        if own_pcre2:
            pcre2 = row.get("pcre2", {}).get("label", "")
            cells.append(code(pcre2) if pcre2 != label else "same")
        cells += [cell(row.get(e)) for e in engines]
        times = {e: row[e].get("ms") for e in engines if e in row}
        for engine, _ in baselines:
            value = ratio(ours_time(times), times.get(engine))
            cells.append(shown(value))
            if value is not None:
                ratios[engine].append(value)
        if len(times) == len(engines) and None not in times.values():
            for engine in engines:
                totals[engine] += times[engine]
        lines.append("| " + " | ".join(cells) + " |")
    total = ["**total** (patterns every engine ran)", ""] + ([""] if own_pcre2 else [])
    total += [f"{totals[e]:.3f}" for e in engines]
    total += [shown(ratio(ours_time(totals), totals.get(e))) for e, _ in baselines]
    lines.append("| " + " | ".join(total) + " |")
    mean = ["**geometric mean** of the ratios", ""] + ([""] if own_pcre2 else [])
    mean += [""] * len(engines)
    mean += [shown(geometric_mean(ratios[e])) for e, _ in baselines]
    lines.append("| " + " | ".join(mean) + " |")
    return "\n".join(lines)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    print(table(collect(run(sys.argv[1], sys.argv[2:]))))


if __name__ == "__main__":
    main()
