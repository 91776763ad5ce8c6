#!/usr/bin/python3
"""Times framestats on the generated 500,000-row capture beside `wc -l` (one pass
over every byte) and beside the same four figures computed with pandas and
numpy, whole process against whole process, and prints the medians, MB/s and
the ratios.

    benchmarks/frame_import/compare.py [BUILD_DIR] [--runs N]

BUILD_DIR is the native build (build/native by default), where framestats and
make_capture are. Debian's python3-pandas provides pandas and numpy for
/usr/bin/python3.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

PANDAS_FIGURES = r"""
import sys
import numpy as np
import pandas as pd
frame = pd.read_csv(sys.argv[1], usecols=["MsBetweenPresents"], dtype={"MsBetweenPresents": np.float64})
intervals = frame["MsBetweenPresents"].to_numpy()
n = intervals.size
total = float(intervals.sum())
ordered = np.sort(intervals)
h = (n + 99) // 100
print(1000.0 * n / total, 1000.0 * h / float(ordered[n - h:].sum()),
      float(ordered[(99 * n + 99) // 100 - 1]), total / 1000.0, n)
"""

GOAL_AGAINST_PANDAS = 10.0  # framestats at least this many times faster
GOAL_AGAINST_WC = 6.0  # framestats within this many times of wc -l


def run(command):
    completed = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    if completed.returncode != 0:
        sys.exit("failed: %s\n%s" % (" ".join(command), completed.stderr.decode(errors="replace")))
    return completed.stdout.decode()


def timed(command):
    start = time.perf_counter()
    run(command)
    return time.perf_counter() - start


def framestats_figures(output):
    values = {}
    for line in output.splitlines():
        label, _, value = line.partition(": ")
        values[label] = value
    return [float(values["Average FPS"]), float(values["1% low FPS"]),
            float(values["99th percentile frame"].split()[0]), float(values["Duration"].split()[0]),
            int(values["Intervals"])]


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default=os.path.join(root, "build", "native"))
    parser.add_argument("--runs", type=int, default=7)
    arguments = parser.parse_args()

    framestats = os.path.join(arguments.build, "bin", "framestats")
    make_capture = os.path.join(arguments.build, "benchmarks", "frame_import", "make_capture")
    capture = os.path.join(arguments.build, "benchmarks", "frame_import", "capture-500000.csv")
    for program in (framestats, make_capture):
        if not os.access(program, os.X_OK):
            sys.exit("missing %s: build the native preset first" % program)
    if not os.path.exists(capture):
        run([make_capture, capture, "500000"])
    megabytes = os.path.getsize(capture) / 1e6

    commands = {
        "wc -l": ["wc", "-l", capture],
        "framestats": [framestats, capture],
        "pandas + numpy": ["/usr/bin/python3", "-c", PANDAS_FIGURES, capture],
    }
    # The same figures, and a warm page cache for every contender.
    ours = framestats_figures(run(commands["framestats"]))
    theirs = [float(value) for value in run(commands["pandas + numpy"]).split()]
    agree = ours[4] == int(theirs[4]) and all(
        abs(mine - other) <= 5e-5 * max(1.0, abs(other)) for mine, other in zip(ours[:4], theirs[:4]))
    run(commands["wc -l"])

    times = {name: [] for name in commands}
    for _ in range(arguments.runs):
        for name, command in commands.items():  # interleaved, so drift hits all alike
            times[name].append(timed(command))
    medians = {name: statistics.median(values) for name, values in times.items()}

    print("capture: %s, %.1f MB, 500,000 rows; medians of %d runs" % (capture, megabytes, arguments.runs))
    for name in commands:
        print("  %-16s %8.1f ms  %8.0f MB/s" % (name, medians[name] * 1000, megabytes / medians[name]))
    print("figures: framestats %s, pandas %s: %s" % (
        ["%.4f" % value for value in ours[:4]], ["%.4f" % value for value in theirs[:4]],
        "the same" if agree else "DIFFERENT"))
    against_pandas = medians["pandas + numpy"] / medians["framestats"]
    against_wc = medians["framestats"] / medians["wc -l"]
    print("framestats is %.1f times faster than pandas + numpy (goal: at least %.0f): %s" % (
        against_pandas, GOAL_AGAINST_PANDAS, "met" if against_pandas >= GOAL_AGAINST_PANDAS else "NOT MET"))
    print("framestats takes %.1f times as long as wc -l (goal: at most %.0f): %s" % (
        against_wc, GOAL_AGAINST_WC, "met" if against_wc <= GOAL_AGAINST_WC else "NOT MET"))
    return 0 if agree else 1


if __name__ == "__main__":
    sys.exit(main())
