#!/usr/bin/python3
"""An independent reading of captures with the csv module and numpy, to check
framestats' figures: the rows of the chosen application, process or swap chain,
a first row whose value is empty, NA or 0 giving no interval, and every figure
computed from a full sort, as its definition in `framestats --help` reads.
Also what players' captures hold besides: "//name=value" lines before the
header, a first row longer than the others whose extra fields are metadata
under their header names, a frame-generation multiplier, and the frames shown
(MsBetweenDisplayChange, leaving out those never shown) for --displayed.
Only the rules the checked captures exercise are read (not every refusal).

    reference.py check MANIFEST

Each line of MANIFEST is tab-separated: a file holding framestats' --format json
output for one capture, the capture, then the --app, --pid and --swapchain
values (empty when not given) and "displayed" for --displayed (or nothing). The
status must agree and, for an accepted capture, every figure: the counts
exactly, the others to a relative 1e-9 (sums taken in another order differ in
the last bits), and the measured column, the multiplier and the metadata in
order exactly. Exits 1 on any mismatch.
"""
import csv
import io
import json
import math
import sys

import numpy as np

TOLERANCE = 1e-9
FIGURES = ["duration_s", "average_fps", "one_percent_low_fps", "p99_frame_ms", "median_frame_ms",
           "p999_frame_ms", "point_one_percent_low_fps", "frame_time_sd_ms", "stutter_percent"]
COUNTS = ["intervals", "stutter_frames"]
IDENTITY = ["application", "processid", "swapchainaddress"]
VALUE_COLUMNS = ["MsBetweenPresents", "FrameTime"]
DISPLAYED_COLUMNS = ["MsBetweenDisplayChange", "DisplayedTime"]
FRAME_GEN_COLUMNS = ["frame gen multiplier", "framegenmultiplier", "frame generation multiplier", "fg multiplier"]


def add_metadata(metadata, name, value):
    if all(known.lower() != name.lower() for known, _ in metadata):
        metadata.append((name, value))


def read_rows(path):
    """(metadata pairs, header names, data rows)."""
    text = open(path, "rb").read().decode("utf-8-sig")
    metadata = []
    while text.startswith("//"):
        line, _, text = text.partition("\n")
        name, _, value = line[2:].rstrip("\r").rstrip(",").partition("=")
        add_metadata(metadata, name, value)
    rows = [row for row in csv.reader(io.StringIO(text, newline="")) if row and row != [""]]
    header, data = rows[0], rows[1:]
    if len(data) > 1:
        later = max(len(row) for row in data[1:])
        for name, value in zip(header[later:], data[0][later:]):
            add_metadata(metadata, name, value)
    return metadata, header, data


def first_column(header, names):
    lower = [name.lower() for name in header]
    for name in names:
        if name.lower() in lower:
            return lower.index(name.lower()), name
    return None, None


def frame_gen_multiplier(rows, column):
    """The largest multiplier above 1 of the rows that have one, or None."""
    largest = None
    for row in rows:
        try:
            multiplier = float(row[column]) if column is not None and column < len(row) else math.nan
        except ValueError:
            continue
        if math.isfinite(multiplier) and multiplier > 1.0 and (largest is None or multiplier > largest):
            largest = multiplier
    return largest


def reading(path, selection, displayed=False):
    """(status, application, intervals, details) of the selected rows; the
    details are the measured column, the multiplier and the metadata."""
    metadata, names, rows = read_rows(path)
    header = [name.lower() for name in names]
    value, value_name = first_column(names, DISPLAYED_COLUMNS if displayed else VALUE_COLUMNS)
    identity = [header.index(name) if name in header else None for name in IDENTITY]
    chosen = []
    for row in rows:
        wanted = all(want is None or (column is not None and row[column].lower() == want.lower())
                     for want, column in zip(selection, identity))
        if wanted:
            chosen.append(row)
    if not chosen:
        return "no row selected", None, None, None
    # Without a selection every row must be of one application, process and swap chain.
    for column in identity:
        if column is not None and not any(selection) and len({row[column] for row in chosen}) > 1:
            return "mixed capture", None, None, None
    values = [row[value] for row in chosen]
    if displayed:
        values = [v for v in values if v not in ("", "NA") and float(v) != 0.0]  # frames never shown
    elif values[0] in ("", "NA") or float(values[0]) == 0.0:
        values = values[1:]
    try:
        intervals = np.array([float(v) for v in values])
    except ValueError:
        return "format refused", None, None, None  # NA or text past the first row
    if len(intervals) < 100:
        return "format refused", None, None, None
    application = chosen[0][identity[0]] if identity[0] is not None else ""
    frame_gen, _ = first_column(names, FRAME_GEN_COLUMNS)
    details = {"value_column": value_name, "frame_gen_multiplier": frame_gen_multiplier(chosen, frame_gen),
               "metadata": metadata}
    return "accepted", application, intervals, details


def nearest_rank(ordered, numerator, denominator):
    n = len(ordered)
    return ordered[-(-numerator * n // denominator) - 1]


def low_fps(ordered, share_denominator):
    slowest = -(-len(ordered) // share_denominator)
    return 1000.0 * slowest / ordered[-slowest:].sum()


def stutter_frames(x):
    padded = np.concatenate([np.full(5, np.nan), x, np.full(5, np.nan)])
    windows = np.lib.stride_tricks.sliding_window_view(padded, 11)
    neighbours = np.delete(windows, 5, axis=1)
    return int((x > 2.0 * np.nanmedian(neighbours, axis=1)).sum())


def figures(x):
    ordered = np.sort(x)
    n = len(x)
    stutters = stutter_frames(x)
    return {
        "intervals": n,
        "duration_s": x.sum() / 1000.0,
        "average_fps": 1000.0 * n / x.sum(),
        "one_percent_low_fps": low_fps(ordered, 100),
        "p99_frame_ms": nearest_rank(ordered, 99, 100),
        "median_frame_ms": float(np.median(x)),
        "p999_frame_ms": nearest_rank(ordered, 999, 1000),
        "point_one_percent_low_fps": low_fps(ordered, 1000),
        "frame_time_sd_ms": float(np.std(x)),
        "stutter_frames": stutters,
        "stutter_percent": 100.0 * stutters / n,
    }


def check(output_path, capture, selection, displayed):
    """The mismatches of one capture, as lines."""
    try:
        results = json.load(open(output_path))
    except ValueError as error:
        return [f"{capture} {selection}: framestats wrote no valid JSON ({error})"]
    if len(results) != 1:
        return [f"{capture} {selection}: {len(results)} results, expected 1"]
    got = results[0]
    status, application, intervals, details = reading(capture, selection, displayed)
    label = f"{capture} {[s for s in selection if s]}"
    if got["status"] != status:
        return [f"{label}: status {got['status']!r}, the reference says {status!r}"]
    if status != "accepted":
        return []
    problems = []
    expected = figures(intervals)
    if got["application"] != application:
        problems.append(f"{label}: application {got['application']!r}, expected {application!r}")
    for name in COUNTS:
        if got[name] != expected[name]:
            problems.append(f"{label}: {name} {got[name]}, expected {expected[name]}")
    for name in FIGURES:
        if not math.isclose(got[name], expected[name], rel_tol=TOLERANCE, abs_tol=1e-12):
            problems.append(f"{label}: {name} {got[name]!r}, expected {expected[name]!r}")
    for name in ["value_column", "frame_gen_multiplier"]:
        if got[name] != details[name]:
            problems.append(f"{label}: {name} {got[name]!r}, expected {details[name]!r}")
    if list(got["metadata"].items()) != details["metadata"]:
        problems.append(f"{label}: metadata {got['metadata']!r}, expected {details['metadata']!r}")
    return problems


def main():
    if len(sys.argv) != 3 or sys.argv[1] != "check":
        sys.exit(__doc__)
    problems = []
    checked = 0
    for line in open(sys.argv[2]):
        fields = line.rstrip("\n").split("\t")
        output, capture, selection = fields[0], fields[1], [field or None for field in fields[2:5]]
        displayed = len(fields) > 5 and fields[5] == "displayed"
        problems += check(output, capture, selection, displayed)
        checked += 1
    for problem in problems:
        print("FAIL:", problem)
    print(f"reference: {checked} readings checked, {len(problems)} mismatches")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
