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

`pairs` writes COUNT pairs of captures from one distribution (same-K-before.csv,
same-K-after.csv, seeds 2K and 2K + 1) and, for each, an after capture with every
frame time 5% longer (slower-K-after.csv, the frame times of seed 2K + 1).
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
    args = parser.parse_args()
    if args.command == "capture":
        times = frame_times(args.seed, args.frames, args.hitches, args.spread) * args.scale
        write_capture(args.out, times, args.apps, args.frame_gen)
        return
    folder = pathlib.Path(args.dir)
    folder.mkdir(parents=True, exist_ok=True)
    for k in range(args.count):
        after = frame_times(2 * k + 1, args.frames, args.hitches)
        write_capture(folder / f"same-{k}-before.csv", frame_times(2 * k, args.frames, args.hitches))
        write_capture(folder / f"same-{k}-after.csv", after)
        write_capture(folder / f"slower-{k}-after.csv", after * 1.05)


if __name__ == "__main__":
    main()
