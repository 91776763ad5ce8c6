#!/usr/bin/python3
"""Times framestats on the generated 500,000-row capture beside `wc -l` (one pass
over every byte) and beside the same figures computed with pandas and numpy
(the four of the Benchmark page, and every figure framestats prints), whole
process against whole process, and prints the medians, MB/s, peak memory and
the ratios. Then `framestats compare` on that capture and a second one (its rows
in another order) beside the same bootstrap done with numpy.

    benchmarks/frame_import/compare.py [BUILD_DIR] [--runs N] [--compare-runs N]

BUILD_DIR is the native build (build/native by default), where framestats and
make_capture are. Debian's python3-pandas provides pandas and numpy for
/usr/bin/python3.
"""
import argparse
import json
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

# Every figure framestats prints, by its definition in `framestats --help`.
PANDAS_ALL_FIGURES = r"""
import json
import sys
import numpy as np
import pandas as pd
frame = pd.read_csv(sys.argv[1], usecols=["MsBetweenPresents"], dtype={"MsBetweenPresents": np.float64})
x = frame["MsBetweenPresents"].to_numpy()
n = x.size
total = float(x.sum())
ordered = np.sort(x)
h = -(-n // 100)
h1 = -(-n // 1000)
padded = np.concatenate([np.full(5, np.nan), x, np.full(5, np.nan)])
neighbours = np.delete(np.lib.stride_tricks.sliding_window_view(padded, 11), 5, axis=1)
stutters = int((x > 2.0 * np.nanmedian(neighbours, axis=1)).sum())
print(json.dumps({
    "average_fps": 1000.0 * n / total, "one_percent_low_fps": 1000.0 * h / float(ordered[n - h:].sum()),
    "p99_frame_ms": float(ordered[-(-99 * n // 100) - 1]), "duration_s": total / 1000.0, "intervals": n,
    "median_frame_ms": float(np.median(x)), "p999_frame_ms": float(ordered[-(-999 * n // 1000) - 1]),
    "point_one_percent_low_fps": 1000.0 * h1 / float(ordered[n - h1:].sum()),
    "frame_time_sd_ms": float(np.std(x)), "stutter_frames": stutters}))
"""

# compare's work in numpy: the same moving blocks (ceil(n^(1/3)) frames), the
# same 2,000 resamples and interval rule, numpy's own random numbers.
NUMPY_COMPARE = r"""
import json
import sys
import numpy as np
import pandas as pd
RESAMPLES = 2000
def read(path):
    return pd.read_csv(path, usecols=["MsBetweenPresents"], dtype={"MsBetweenPresents": np.float64})[
        "MsBetweenPresents"].to_numpy()
def figures(x):
    n = x.size
    h = -(-n // 100)
    need = n - (-(-99 * n // 100) - 1)
    top = np.partition(x, n - need)[n - need:]
    return np.array([1000.0 * n / x.sum(), 1000.0 * h / np.sort(top)[need - h:].sum(), top.min()])
def resampled(x, random):
    n = x.size
    block = 1
    while block ** 3 < n:
        block += 1
    blocks = -(-n // block)
    offsets = np.arange(block)
    out = np.empty((RESAMPLES, 3))
    for i in range(RESAMPLES):
        starts = random.integers(0, n - block + 1, blocks)
        out[i] = figures(x[(starts[:, None] + offsets).ravel()[:n]])
    return out
before, after = read(sys.argv[1]), read(sys.argv[2])
random = np.random.default_rng(1)
differences = np.sort(resampled(after, random) - resampled(before, random), axis=0)
point = figures(after) - figures(before)
base = figures(before)
result = []
for k, (name, higher_better) in enumerate([("average_fps", True), ("one_percent_low_fps", True),
                                            ("p99_frame_ms", False)]):
    low, high = differences[RESAMPLES // 120, k], differences[-(-RESAMPLES * 119 // 120) - 1, k]
    verdict = "within noise"
    if abs(point[k]) >= 0.01 * abs(base[k]) and (low > 0 or high < 0):
        verdict = "better" if (low > 0) == higher_better else "worse"
    result.append({"figure": name, "difference": point[k], "ci_low": low, "ci_high": high, "verdict": verdict})
print(json.dumps(result))
"""

GOAL_AGAINST_PANDAS = 25.0  # framestats at least this many times faster than pandas computing the four
GOAL_AGAINST_PANDAS_ALL = 30.0  # and than pandas computing every figure
GOAL_AGAINST_WC = 2.0  # framestats within this many times of wc -l
GOAL_BOOTSTRAP_SECONDS = 1.0  # compare's bootstrap of two 500,000-frame captures, one core


def run(command):
    completed = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    if completed.returncode != 0:
        sys.exit("failed: %s\n%s" % (" ".join(command), completed.stderr.decode(errors="replace")))
    return completed.stdout.decode()


def timed(command):
    start = time.perf_counter()
    run(command)
    return time.perf_counter() - start


def peak_memory(command):
    """The peak resident memory of one run in MB, from GNU time (a child of this
    process would count this process's memory too); None without it."""
    if not os.access("/usr/bin/time", os.X_OK):
        return None
    completed = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, check=False)
    return int(completed.stderr.decode().split()[-1]) / 1024.0


def interleaved(commands, runs):
    """Median wall times of runs of each command, interleaved so that drift hits
    all alike, and the peak memory of one more run."""
    times = {name: [] for name in commands}
    for _ in range(runs):
        for name, command in commands.items():
            times[name].append(timed(command))
    medians = {name: statistics.median(values) for name, values in times.items()}
    return medians, {name: peak_memory(command) for name, command in commands.items()}


def megabytes_text(value):
    return "n/a" if value is None else "%.1f MB" % value


def rotated_copy(capture, path):
    """The capture with its rows in another order: the second half first."""
    with open(capture, "rb") as source:
        header = source.readline()
        rows = source.readlines()
    half = len(rows) // 2
    with open(path, "wb") as target:
        target.write(header)
        target.writelines(rows[half:])
        target.writelines(rows[:half])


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
    parser.add_argument("--compare-runs", type=int, default=3, help="numpy's bootstrap takes a while")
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

    second = os.path.join(arguments.build, "benchmarks", "frame_import", "capture-500000-rotated.csv")
    if not os.path.exists(second):
        rotated_copy(capture, second)

    commands = {
        "wc -l": ["wc", "-l", capture],
        "framestats": [framestats, capture],
        "pandas + numpy": ["/usr/bin/python3", "-c", PANDAS_FIGURES, capture],
        "pandas, all": ["/usr/bin/python3", "-c", PANDAS_ALL_FIGURES, capture],
    }
    # The same figures, and a warm page cache for every contender.
    ours = framestats_figures(run(commands["framestats"]))
    theirs = [float(value) for value in run(commands["pandas + numpy"]).split()]
    agree = ours[4] == int(theirs[4]) and all(
        abs(mine - other) <= 5e-5 * max(1.0, abs(other)) for mine, other in zip(ours[:4], theirs[:4]))
    ours_all = json.loads(run([framestats, "--format", "json", capture]))[0]
    theirs_all = json.loads(run(commands["pandas, all"]))
    agree_all = all(
        ours_all[name] == value if isinstance(value, int) else abs(ours_all[name] - value) <= 1e-9 * abs(value)
        for name, value in theirs_all.items())
    run(commands["wc -l"])

    medians, memory = interleaved(commands, arguments.runs)
    print("capture: %s, %.1f MB, 500,000 rows; medians of %d runs" % (capture, megabytes, arguments.runs))
    for name in commands:
        print("  %-16s %8.1f ms  %8.0f MB/s  peak %s" % (
            name, medians[name] * 1000, megabytes / medians[name], megabytes_text(memory[name])))
    print("framestats' interval array: %.1f MB" % (8 * 500000 / 1024.0 / 1024.0))
    print("figures: framestats %s, pandas %s: %s" % (
        ["%.4f" % value for value in ours[:4]], ["%.4f" % value for value in theirs[:4]],
        "the same" if agree else "DIFFERENT"))
    print("every figure against pandas + numpy (counts exact, others to 1e-9): %s" % (
        "the same" if agree_all else "DIFFERENT: %s against %s" % (ours_all, theirs_all)))
    against_pandas = medians["pandas + numpy"] / medians["framestats"]
    against_wc = medians["framestats"] / medians["wc -l"]
    print("framestats is %.1f times faster than pandas + numpy (goal: at least %.0f): %s" % (
        against_pandas, GOAL_AGAINST_PANDAS, "met" if against_pandas >= GOAL_AGAINST_PANDAS else "NOT MET"))
    against_pandas_all = medians["pandas, all"] / medians["framestats"]
    print("framestats with every figure is %.1f times faster than pandas + numpy computing them "
          "(goal: at least %.0f): %s" % (against_pandas_all, GOAL_AGAINST_PANDAS_ALL,
                                        "met" if against_pandas_all >= GOAL_AGAINST_PANDAS_ALL else "NOT MET"))
    print("framestats takes %.1f times as long as wc -l (goal: at most %.1f): %s" % (
        against_wc, GOAL_AGAINST_WC, "met" if against_wc <= GOAL_AGAINST_WC else "NOT MET"))

    compare = {
        "framestats compare": [framestats, "compare", "--format", "json", capture, second],
        "numpy compare": ["/usr/bin/python3", "-c", NUMPY_COMPARE, capture, second],
    }
    ours_compare = json.loads(run(compare["framestats compare"]))["figures"]
    theirs_compare = json.loads(run(compare["numpy compare"]))
    same_verdicts = [mine["verdict"] for mine in ours_compare] == [other["verdict"] for other in theirs_compare]
    compare_medians, compare_memory = interleaved(compare, arguments.compare_runs)
    print("compare: the capture against its rows in another order; medians of %d runs" % arguments.compare_runs)
    for name in compare:
        print("  %-18s %8.1f ms  peak %s" % (
            name, compare_medians[name] * 1000, megabytes_text(compare_memory[name])))
    for mine, other in zip(ours_compare, theirs_compare):
        print("  %-20s framestats %+.4f [%+.4f, %+.4f] %s; numpy %+.4f [%+.4f, %+.4f] %s" % (
            mine["figure"], mine["difference"], mine["ci_low"], mine["ci_high"], mine["verdict"],
            other["difference"], other["ci_low"], other["ci_high"], other["verdict"]))
    bootstrap = compare_medians["framestats compare"] - 2 * medians["framestats"]
    print("framestats compare is %.1f times faster than numpy; its bootstrap (compare less two reads) "
          "takes %.0f ms (goal: under %.0f ms): %s; verdicts %s" % (
              compare_medians["numpy compare"] / compare_medians["framestats compare"], bootstrap * 1000,
              GOAL_BOOTSTRAP_SECONDS * 1000, "met" if bootstrap < GOAL_BOOTSTRAP_SECONDS else "NOT MET",
              "the same" if same_verdicts else "DIFFERENT"))
    return 0 if agree and agree_all else 1


if __name__ == "__main__":
    sys.exit(main())
