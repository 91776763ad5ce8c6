#!/usr/bin/env python3
"""The ratio of two medians with a bootstrap 95 % interval.

Reads two lines of numbers (the bare window's rounds, then Quillmarsh's) and
prints "RATIO LOW HIGH": the ratio of Quillmarsh's median to the bare window's,
and the 2.5th and 97.5th percentiles of that ratio over resamples of the rounds
(each program's rounds drawn again with replacement; a fixed seed, so a run
prints the same interval every time). A start of a Wine program scatters by
tens of milliseconds on its own, and the interval says how far the ratio of a
run's medians can be trusted.
"""
import random
import statistics
import sys

RESAMPLES = 4000


def main():
    lines = sys.stdin.read().splitlines()
    if len(lines) < 2:
        sys.exit("usage: two lines of numbers on standard input, the bare window's then Quillmarsh's")
    bare, app = ([float(value) for value in line.split()] for line in lines[:2])
    if not bare or not app or statistics.median(bare) <= 0:
        sys.exit("no rounds to compare")
    ratio = statistics.median(app) / statistics.median(bare)
    rng = random.Random(1)
    ratios = sorted(
        statistics.median(rng.choices(app, k=len(app))) / statistics.median(rng.choices(bare, k=len(bare)))
        for _ in range(RESAMPLES))
    print(f"{ratio:.3f} {ratios[int(0.025 * RESAMPLES)]:.3f} {ratios[int(0.975 * RESAMPLES) - 1]:.3f}")


if __name__ == "__main__":
    main()
