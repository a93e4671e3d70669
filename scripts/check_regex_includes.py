#!/usr/bin/env python3
"""Checks the include structure of the pattern engine (regex/):

- no file but the facade's own (QuilRegExp*) includes the public header
  regex/QuilRegExpW.h, so that the stages depend on each other and not on
  the facade;
- the error header regex/REErrors.h includes no other engine header;
- the include graph has no cycle. A header and the source file of the same
  name count as one unit, so that two units whose files include each other
  (A.cpp including B.h while B.cpp includes A.h) form a cycle too.

Prints every violation and exits with 1 when there is one.

Usage: check_regex_includes.py <regex folder>
"""

import pathlib
import re
import sys

PUBLIC_HEADER = "QuilRegExpW.h"
FACADE_PREFIX = "QuilRegExp"
ERROR_HEADER = "REErrors.h"
INCLUDE = re.compile(r'^\s*#\s*include\s+"regex/([^"]+)"', re.MULTILINE)


def includes_of(folder):
    """{file name: [included engine file names]} for every .h and .cpp."""
    return {
        path.name: INCLUDE.findall(path.read_text(encoding="utf-8"))
        for path in sorted(folder.iterdir())
        if path.suffix in (".h", ".cpp")
    }


def unit(name):
    return name.rsplit(".", 1)[0]


def find_cycle(graph):
    """One cycle of graph ({node: set of nodes}) as a list of nodes, or None."""
    state = {}  # node -> "open" while on the walk's path, "done" after
    for start in sorted(graph):
        if start in state:
            continue
        path = [start]
        state[start] = "open"
        stack = [iter(sorted(graph[start]))]
        while stack:
            step = next(stack[-1], None)
            if step is None:
                state[path.pop()] = "done"
                stack.pop()
            elif state.get(step) == "open":
                return path[path.index(step):] + [step]
            elif step not in state:
                state[step] = "open"
                path.append(step)
                stack.append(iter(sorted(graph.get(step, ()))))
    return None


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    includes = includes_of(pathlib.Path(sys.argv[1]))
    problems = []
    for name, included in includes.items():
        if PUBLIC_HEADER in included and not name.startswith(FACADE_PREFIX):
            problems.append(f"{name} includes the public header {PUBLIC_HEADER}")
    for header in includes.get(ERROR_HEADER, []):
        problems.append(f"{ERROR_HEADER} includes the engine header {header}")
    graph = {}
    for name, included in includes.items():
        edges = graph.setdefault(unit(name), set())
        edges.update(unit(header) for header in included if unit(header) != unit(name))
    cycle = find_cycle(graph)
    if cycle:
        problems.append("include cycle: " + " -> ".join(cycle))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
