#!/usr/bin/env python3
"""Calls per paint from a Wine relay trace (WINEDEBUG=+relay,+tid).

Counts the calls whose return address lies in the executable's image (loaded at
0x140000000), from one EndPaint to the next: a paint and the work of the tick
that asked for it. At rest on the live overview nearly every paint is a tick, so
the median paint is a tick's; it is printed call by call.
"""
import collections
import re
import sys

CALL = re.compile(r"^[0-9a-f]{4}:Call ([\w.]+)\(.*\) ret=(14[0-9a-f]{7})$")


def paints(lines):
    current = None
    for line in lines:
        match = CALL.match(line.rstrip("\n"))
        if not match:
            continue
        function = match.group(1)
        if current is not None:
            current[function] += 1
        if function == "user32.EndPaint":
            if current is not None:
                yield current
            current = collections.Counter()


def main(path):
    with open(path, errors="replace") as log:
        counted = list(paints(log))
    if not counted:
        print(f"{path}: no two paints in the trace")
        return 1
    totals = [sum(paint.values()) for paint in counted]
    print(f"paints {len(counted)}, calls per paint {totals}")
    median = sorted(counted, key=lambda paint: sum(paint.values()))[len(counted) // 2]
    system = sum(n for function, n in median.items() if not function.startswith("msvcrt."))
    print(f"median paint: {sum(median.values())} calls, {system} of them into gdi32, user32 and kernel32")
    for function, n in median.most_common():
        print(f"  {n:5d} {function}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
