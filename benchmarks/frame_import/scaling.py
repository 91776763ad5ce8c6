#!/usr/bin/python3
"""framestats on long captures: the generated capture at 500,000, 1, 5 and 10
million frames, summarised (framestats CAPTURE) and compared (framestats compare
of the capture and its rows in another order), beside `wc -l` over the same bytes
and pandas computing the four figures and every figure, in interleaved rounds;
then the 114-column capture with metadata lines (the real frame-generation
capture's rows repeated to 500,000 under the real metadata lines) beside `wc -l`.
Prints median wall times, peak resident memory (GNU time) and the ratios the
goals name.

    benchmarks/frame_import/scaling.py [BUILD_DIR] [--runs N] [--sizes 500000,1000000,...] [--work DIR]

The captures are written to --work (build/native/benchmarks/frame_import by
default, about 1.7 GB for 10 million frames) and kept for the next run.
"""
import argparse
import os
import statistics
import sys

import compare  # the pandas programs, run(), timed() and peak_memory() of compare.py

GOAL_PLAIN_AGAINST_WC = 2.0
GOAL_WIDE_AGAINST_WC = 2.5
GOAL_AGAINST_PANDAS_ALL = 30.0
GOAL_AGAINST_PANDAS_FOUR = 25.0
GOAL_COMPARE_GROWTH = 12.0  # 5 million frames against 500,000: time and memory


def wide_capture(root, path, rows):
    """The real 114-column capture's later rows repeated, under real metadata lines."""
    captures = os.path.join(root, "tests", "data", "captures")
    with open(os.path.join(captures, "pbz-frameview-frame-generation.csv"), "rb") as source:
        lines = source.read().split(b"\n")
    with open(os.path.join(captures, "re2-capframex-metadata.csv"), "rb") as source:
        metadata = [line for line in source.read().split(b"\n") if line.startswith(b"//")]
    body = [line for line in lines[2:] if line.strip()]
    with open(path, "wb") as target:
        target.write(b"\n".join(metadata) + b"\n" + lines[0] + b"\n")
        for row in range(rows):
            target.write(body[row % len(body)] + b"\n")


def measured(commands, runs):
    medians, memory = compare.interleaved(commands, runs)
    return {name: (medians[name], memory[name]) for name in commands}


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default=os.path.join(root, "build", "native"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--sizes", default="500000,1000000,5000000,10000000")
    parser.add_argument("--work", default=None)
    arguments = parser.parse_args()
    framestats = os.path.join(arguments.build, "bin", "framestats")
    make_capture = os.path.join(arguments.build, "benchmarks", "frame_import", "make_capture")
    work = arguments.work or os.path.join(arguments.build, "benchmarks", "frame_import")
    os.makedirs(work, exist_ok=True)
    for program in (framestats, make_capture):
        if not os.access(program, os.X_OK):
            sys.exit("missing %s: build the native preset first" % program)

    results = {}
    for size in [int(text) for text in arguments.sizes.split(",")]:
        capture = os.path.join(work, "capture-%d.csv" % size)
        rotated = os.path.join(work, "capture-%d-rotated.csv" % size)
        if not os.path.exists(capture):
            compare.run([make_capture, capture, str(size)])
        if not os.path.exists(rotated):
            compare.rotated_copy(capture, rotated)
        commands = {
            "wc -l": ["wc", "-l", capture],
            "framestats": [framestats, capture],
            "pandas, four": ["/usr/bin/python3", "-c", compare.PANDAS_FIGURES, capture],
            "pandas, all": ["/usr/bin/python3", "-c", compare.PANDAS_ALL_FIGURES, capture],
            "framestats compare": [framestats, "compare", capture, rotated],
        }
        for command in commands.values():
            compare.run(command)  # a warm page cache for every contender
        results[size] = measured(commands, arguments.runs)
        megabytes = os.path.getsize(capture) / 1e6
        print("%d frames, %.0f MB; medians of %d interleaved rounds" % (size, megabytes, arguments.runs))
        for name, (seconds, memory) in results[size].items():
            print("  %-20s %9.1f ms  peak %s" % (name, seconds * 1000, compare.megabytes_text(memory)))
        wc = results[size]["wc -l"][0]
        ours = results[size]["framestats"][0]
        print("  framestats: %.2f x wc -l, %.1f x faster than pandas (four figures), %.1f x (every figure)" % (
            ours / wc, results[size]["pandas, four"][0] / ours, results[size]["pandas, all"][0] / ours))
        sys.stdout.flush()

    sizes = sorted(results)
    if len(sizes) > 1:
        print("growth against %d frames (time, peak memory):" % sizes[0])
        for size in sizes[1:]:
            for name in ("framestats", "framestats compare", "wc -l"):
                (seconds, memory), (base_seconds, base_memory) = results[size][name], results[sizes[0]][name]
                print("  %-20s x%-3.0f frames: time x%.1f, memory x%s" % (
                    name, size / sizes[0], seconds / base_seconds,
                    "n/a" if memory is None or base_memory is None else "%.1f" % (memory / base_memory)))
    if 500000 in results:
        plain = results[500000]
        against_wc = plain["framestats"][0] / plain["wc -l"][0]
        print("goal, plain 500,000 frames at most %.1f x wc -l: %.2f x, %s" % (
            GOAL_PLAIN_AGAINST_WC, against_wc, "met" if against_wc <= GOAL_PLAIN_AGAINST_WC else "NOT MET"))
        for name, goal in (("pandas, all", GOAL_AGAINST_PANDAS_ALL), ("pandas, four", GOAL_AGAINST_PANDAS_FOUR)):
            faster = plain[name][0] / plain["framestats"][0]
            print("goal, at least %.0f x faster than %s: %.1f x, %s" % (
                goal, name, faster, "met" if faster >= goal else "NOT MET"))
    if 500000 in results and 5000000 in results:
        for index, what in ((0, "time"), (1, "memory")):
            long_run, short_run = results[5000000]["framestats compare"][index], results[500000][
                "framestats compare"][index]
            if long_run is not None and short_run is not None:
                growth = long_run / short_run
                print("goal, compare of 5,000,000 frames at most %.0f x the %s of 500,000: %.1f x, %s" % (
                    GOAL_COMPARE_GROWTH, what, growth, "met" if growth <= GOAL_COMPARE_GROWTH else "NOT MET"))

    wide = os.path.join(work, "wide-500000.csv")
    if not os.path.exists(wide):
        wide_capture(root, wide, 500000)
    commands = {"wc -l": ["wc", "-l", wide], "framestats": [framestats, wide]}
    compare.run(commands["framestats"])
    wide_results = measured(commands, max(arguments.runs, 7))
    against_wc = wide_results["framestats"][0] / wide_results["wc -l"][0]
    print("114 columns with metadata lines, 500,000 frames, %.0f MB: framestats %.1f ms, wc -l %.1f ms" % (
        os.path.getsize(wide) / 1e6, wide_results["framestats"][0] * 1000, wide_results["wc -l"][0] * 1000))
    print("goal, at most %.1f x wc -l: %.2f x, %s" % (
        GOAL_WIDE_AGAINST_WC, against_wc, "met" if against_wc <= GOAL_WIDE_AGAINST_WC else "NOT MET"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
