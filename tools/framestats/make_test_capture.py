#!/usr/bin/python3
"""Writes generated per-frame captures for the framestats checks: one game at
about 144 FPS whose frame times wander (each frame's deviation carries 60% of the
one before), with the occasional hitch of 2 to 4 times the usual time (--hitches,
the share of frames, 0.5% unless given). --spread makes every frame time uneven
by a log-normal factor, so that many frames pass for stutters. The numbers come
from numpy's RandomState, whose stream never changes: a seed always gives the
same file.

    make_test_capture.py capture OUT.csv SEED FRAMES [--scale S] [--apps N] [--hitches H] [--spread S]
                         [--frame-gen M]
    make_test_capture.py pairs DIR COUNT FRAMES [--hitches H]
    make_test_capture.py runs DIR COUNT RUNS FRAMES [--hitches H] [--run-spread S] [--after-scale F]

`pairs` writes COUNT pairs of captures from one distribution (same-K-before.csv,
same-K-after.csv, seeds 2K and 2K + 1) and, for each, an after capture with every
frame time 5% longer (slower-K-after.csv, the frame times of seed 2K + 1).
`runs` writes COUNT sets of RUNS runs a side (set-K-before-R.csv and
set-K-after-R.csv, R from 1, every run its own seed) and, for each set, After runs
with every frame time 5% longer (set-K-slower-R.csv). --run-spread S scales each
run by its own factor drawn from a normal distribution of mean 1 and standard
deviation S, as when one setting measured twice differs by more than its frames
show; --after-scale F scales every After run by F.
With --apps N, game.exe's frames alternate with those of N - 1 other
applications, each with its own process id and swap chain. --frame-gen M adds a
Frame Gen Multiplier column holding M on every row.
"""
import argparse
import pathlib

import numpy as np

HEADER = "Application,ProcessID,SwapChainAddress,MsBetweenPresents\n"


def frame_times(seed, frames, hitch_share=0.005, spread=0.0):
    random = np.random.RandomState(seed)
    noise = random.normal(0.0, 0.45, frames)
    wander = np.empty(frames)
    carried = 0.0
    for i in range(frames):
        carried = 0.6 * carried + noise[i]
        wander[i] = carried
    times = 6.9 + wander
    hitches = random.random_sample(frames) < hitch_share
    times[hitches] *= random.uniform(2.0, 4.0, int(hitches.sum()))
    if spread > 0.0:
        times *= random.lognormal(0.0, spread, frames)  # frame to frame unevenness
    return np.maximum(times, 0.5)


def write_capture(path, times, apps=1, frame_gen=None):
    """Rows of game.exe; with apps > 1, other applications' rows between them,
    each application with its own process and swap chain."""
    lines = [HEADER if frame_gen is None else HEADER.rstrip("\n") + ",Frame Gen Multiplier\n"]
    extra = "" if frame_gen is None else f",{frame_gen}"
    for i, time in enumerate(times):
        app = i % apps
        name = "game.exe" if app == 0 else f"overlay{app}.exe"
        lines.append(f"{name},{4120 + app},0x1A2B{app:02X},{time:.4f}{extra}\n")
    pathlib.Path(path).write_text("".join(lines))


def write_run_sets(folder, args):
    for k in range(args.first_set, args.first_set + args.count):
        factors = np.random.RandomState(1000003 + k).normal(1.0, args.run_spread, 2 * args.runs)
        for r in range(args.runs):
            seed = 2 * args.runs * k + r
            write_capture(folder / f"set-{k}-before-{r + 1}.csv",
                          frame_times(seed, args.frames, args.hitches) * factors[r])
            after = frame_times(seed + args.runs, args.frames, args.hitches) * factors[args.runs + r]
            write_capture(folder / f"set-{k}-after-{r + 1}.csv", after * args.after_scale)
            write_capture(folder / f"set-{k}-slower-{r + 1}.csv", after * args.after_scale * 1.05)


def main():
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest="command", required=True)
    one = sub.add_parser("capture")
    one.add_argument("out")
    one.add_argument("seed", type=int)
    one.add_argument("frames", type=int)
    one.add_argument("--scale", type=float, default=1.0)
    one.add_argument("--apps", type=int, default=1)
    one.add_argument("--hitches", type=float, default=0.005, help="the share of frames that hitch")
    one.add_argument("--spread", type=float, default=0.0, help="sigma of a log-normal factor per frame")
    one.add_argument("--frame-gen", help="a Frame Gen Multiplier column with this value on every row")
    pairs = sub.add_parser("pairs")
    pairs.add_argument("dir")
    pairs.add_argument("count", type=int)
    pairs.add_argument("frames", type=int)
    pairs.add_argument("--hitches", type=float, default=0.005, help="the share of frames that hitch")
    runs = sub.add_parser("runs")
    runs.add_argument("dir")
    runs.add_argument("count", type=int)
    runs.add_argument("runs", type=int)
    runs.add_argument("frames", type=int)
    runs.add_argument("--hitches", type=float, default=0.005, help="the share of frames that hitch")
    runs.add_argument("--run-spread", type=float, default=0.0, help="sd of each run's scale factor")
    runs.add_argument("--after-scale", type=float, default=1.0, help="every After run's frame times times this")
    runs.add_argument("--first-set", type=int, default=0, help="the number of the first set (its seeds)")
    args = parser.parse_args()
    if args.command == "capture":
        times = frame_times(args.seed, args.frames, args.hitches, args.spread) * args.scale
        write_capture(args.out, times, args.apps, args.frame_gen)
        return
    folder = pathlib.Path(args.dir)
    folder.mkdir(parents=True, exist_ok=True)
    if args.command == "runs":
        write_run_sets(folder, args)
        return
    for k in range(args.count):
        after = frame_times(2 * k + 1, args.frames, args.hitches)
        write_capture(folder / f"same-{k}-before.csv", frame_times(2 * k, args.frames, args.hitches))
        write_capture(folder / f"same-{k}-after.csv", after)
        write_capture(folder / f"slower-{k}-after.csv", after * 1.05)


if __name__ == "__main__":
    main()
