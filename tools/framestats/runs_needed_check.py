#!/usr/bin/python3
"""Checks framestats' "runs needed to detect a 2% difference of average FPS"
by brute force on generated runs.

Each run is a smooth game whose frame times are scaled by its own factor (a
normal distribution of mean 1 and standard deviation --run-spread), so runs of
one setting differ as real runs do. The figure framestats prints is read from
compare on --pilots pilot sets of --pilot-runs runs a side (3 unless given) of
one setting, which also shows how often one setting on both sides is within
noise. Then, for
each count of runs a side, --trials sets with After 2% lower in average FPS
are compared, and the share with the verdict "worse" for average FPS is
counted: the smallest count that reaches 80% is the brute-force answer.

    runs_needed_check.py FRAMESTATS WORK_DIR [--run-spread S] [--frames N]
                         [--pilots P] [--pilot-runs R] [--trials T] [--counts 2,4,...]
"""
import argparse
import csv
import io
import pathlib
import shutil
import statistics
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent


def make_sets(folder, count, runs, frames, spread, after_scale, first_set):
    subprocess.run([sys.executable, str(HERE / "make_test_capture.py"), "runs", str(folder), str(count), str(runs),
                    str(frames), "--hitches", "0", "--run-spread", str(spread), "--after-scale", str(after_scale),
                    "--first-set", str(first_set)], check=True)


def compare(framestats, folder, k, runs):
    before = [str(folder / f"set-{k}-before-{r}.csv") for r in range(1, runs + 1)]
    after = [str(folder / f"set-{k}-after-{r}.csv") for r in range(1, runs + 1)]
    done = subprocess.run(framestats + ["compare", "--format", "csv", "--before"] + before + ["--after"] + after,
                          capture_output=True, text=True, check=True)
    return {row["figure"]: row for row in csv.DictReader(io.StringIO(done.stdout))}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("framestats")
    parser.add_argument("work")
    parser.add_argument("--run-spread", type=float, default=0.015)
    parser.add_argument("--frames", type=int, default=3000)
    parser.add_argument("--pilots", type=int, default=30)
    parser.add_argument("--pilot-runs", type=int, default=3, help="runs a side of a pilot set")
    parser.add_argument("--trials", type=int, default=50)
    parser.add_argument("--counts", default="2,4,6,8,10,12,14,16,20")
    args = parser.parse_args()
    framestats = args.framestats.split()
    work = pathlib.Path(args.work)
    shutil.rmtree(work, ignore_errors=True)

    pilot = work / "pilot"
    make_sets(pilot, args.pilots, args.pilot_runs, args.frames, args.run_spread, 1.0, 100000)
    pilots = [compare(framestats, pilot, k, args.pilot_runs) for k in range(100000, 100000 + args.pilots)]
    figures = [int(result["average_fps"]["runs_needed_2pct"]) for result in pilots]
    quiet = sum(result["average_fps"]["verdict"] == "within noise" for result in pilots)
    print(f"pilot sets, one setting on both sides: average FPS within noise in {quiet} of {args.pilots}")
    quartiles = statistics.quantiles(figures, n=4)
    print(f"framestats' runs needed, from {args.pilots} pilot sets of {args.pilot_runs} runs a side (run spread "
          f"{100 * args.run_spread:.1f}%): median {statistics.median(figures):g}, quartiles "
          f"{quartiles[0]:g} to {quartiles[2]:g}, all: {sorted(figures)}")

    shutil.rmtree(pilot)
    found = None
    for runs in (int(c) for c in args.counts.split(",")):
        folder = work / f"runs-{runs}"
        make_sets(folder, args.trials, runs, args.frames, args.run_spread, 1.0 / 0.98, 0)
        worse = sum(compare(framestats, folder, k, runs)["average_fps"]["verdict"] == "worse"
                    for k in range(args.trials))
        share = worse / args.trials
        print(f"{runs:3d} runs a side, After 2% lower in average FPS: \"worse\" in {worse} of {args.trials} "
              f"({100 * share:.0f}%)")
        shutil.rmtree(folder)
        if found is None and share >= 0.8:
            found = runs
    print(f"brute force: {found} runs a side reach 80%; framestats says about {statistics.median(figures):g}")


if __name__ == "__main__":
    main()
