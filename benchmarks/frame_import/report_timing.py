#!/usr/bin/python3
"""Times `framestats report` beside `framestats compare` on the same two
generated 500,000-row captures (the benchmark capture and a copy with its rows
in another order), whole process against whole process, interleaved, and prints
the medians, the peak memory of each and the report's size. Then the same for
three runs a side (the capture in three orders on each side).

    benchmarks/frame_import/report_timing.py [BUILD_DIR] [--runs N]

BUILD_DIR is the native build (build/native by default), where framestats and
make_capture are. The report must take at most twice compare's time, hold its
peak memory within a few MB of compare's (which keeps the frames of both
captures in file order and the bootstrap's tables of them), and stay under 1 MB.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

GOAL_TIME_RATIO = 2.0  # report at most this many times compare's time
GOAL_EXTRA_MEMORY_MB = 8.0  # report's peak memory above compare's at most this
GOAL_REPORT_BYTES = 1_000_000


def run(command):
    completed = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=False)
    if completed.returncode != 0:
        sys.exit("failed: %s\n%s" % (" ".join(command), completed.stderr.decode(errors="replace")))


def timed(command):
    start = time.perf_counter()
    run(command)
    return time.perf_counter() - start


def peak_memory(command):
    """The peak resident memory of one run in MB, from GNU time."""
    completed = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, check=True)
    return int(completed.stderr.decode().split()[-1]) / 1024.0


def reordered_copy(capture, path, part):
    """The capture with its rows in another order: from row count * part / 3 on, then the rows before."""
    with open(capture, "rb") as source:
        header = source.readline()
        rows = source.readlines()
    cut = len(rows) * part // 3 if part else len(rows) // 2
    with open(path, "wb") as target:
        target.write(header)
        target.writelines(rows[cut:])
        target.writelines(rows[:cut])


def measure(name, compare, report, report_path, runs):
    times = {"compare": [], "report": []}
    for _ in range(runs):
        times["compare"].append(timed(compare))
        times["report"].append(timed(report))
    medians = {key: statistics.median(values) for key, values in times.items()}
    memory = {"compare": peak_memory(compare), "report": peak_memory(report)}
    size = os.path.getsize(report_path)
    ratio = medians["report"] / medians["compare"]
    extra = memory["report"] - memory["compare"]
    print(f"{name}:")
    print(f"  framestats compare  {medians['compare']:.3f} s   peak {memory['compare']:.1f} MB")
    print(f"  framestats report   {medians['report']:.3f} s   peak {memory['report']:.1f} MB   page {size} bytes")
    print(f"  report / compare    {ratio:.2f} x time (goal at most {GOAL_TIME_RATIO:g}), "
          f"{extra:+.1f} MB peak (goal at most +{GOAL_EXTRA_MEMORY_MB:g})")
    return ratio <= GOAL_TIME_RATIO and extra <= GOAL_EXTRA_MEMORY_MB and size < GOAL_REPORT_BYTES


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default=os.path.join(root, "build", "native"))
    parser.add_argument("--runs", type=int, default=7)
    arguments = parser.parse_args()

    framestats = os.path.join(arguments.build, "bin", "framestats")
    make_capture = os.path.join(arguments.build, "benchmarks", "frame_import", "make_capture")
    folder = os.path.join(arguments.build, "benchmarks", "frame_import")
    for program in (framestats, make_capture):
        if not os.access(program, os.X_OK):
            sys.exit("missing %s: build the native preset first" % program)
    capture = os.path.join(folder, "capture-500000.csv")
    if not os.path.exists(capture):
        run([make_capture, capture, "500000"])
    copies = []
    for part, name in ((0, "rotated"), (1, "third"), (2, "two-thirds")):
        path = os.path.join(folder, f"capture-500000-{name}.csv")
        if not os.path.exists(path):
            reordered_copy(capture, path, part)
        copies.append(path)

    passed = True
    with tempfile.TemporaryDirectory() as work:
        page = os.path.join(work, "report.html")
        passed &= measure("two captures of 500,000 frames",
                          [framestats, "compare", capture, copies[0]],
                          [framestats, "report", capture, "--after", copies[0], "-o", page], page,
                          arguments.runs)
        before = [capture, copies[1], copies[2]]
        after = [copies[0], copies[2], copies[1]]
        passed &= measure("three runs a side of 500,000 frames",
                          [framestats, "compare", "--before"] + before + ["--after"] + after,
                          [framestats, "report"] + before + ["--after"] + after + ["-o", page], page,
                          max(1, arguments.runs // 2))
    print("goals met" if passed else "GOALS MISSED")
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main())
