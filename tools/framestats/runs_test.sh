#!/usr/bin/env bash
# Runs framestats compare and report with several runs a side: one run a side
# prints exactly what compare BEFORE AFTER prints; three runs a side from one
# distribution are within noise in at least 95 of 100 sets, and After runs 5%
# slower are worse in every set; runs of another application are refused; the
# output formats carry the run-to-run spread and the runs needed; the report of
# two 500,000-frame captures stays under 1 MB with every chart in it.
# Usage: runs_test.sh "COMMAND" native|wine
set -uo pipefail
read -r -a command <<<"$1"
mode=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
python=/usr/bin/python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/test_lib.sh"

# side K NAME: the three runs of set K's side NAME, as the program names them.
side() {
    local r
    for r in 1 2 3; do
        native_path "$work/runs/set-$1-$2-$r.csv"
    done
}

# Sets of three runs a side of a smooth game, 5,000 frames each; under Wine the first 10.
sets=100
[ "$mode" = wine ] && sets=10
"$python" "$here/make_test_capture.py" runs "$work/runs" "$sets" 3 5000 --hitches 0

# --- one run a side is compare BEFORE AFTER ---------------------------------------
first=$(native_path "$work/runs/set-0-before-1.csv")
second=$(native_path "$work/runs/set-0-slower-1.csv")
for format in text csv json; do
    run compare --format "$format" "$first" "$second"
    plain=$out
    run compare --format "$format" --before "$first" --after "$second"
    [ "$status" = 0 ] || fail "compare --before --after ($format) exited with $status: $err"
    [ "$out" = "$plain" ] || fail "one run a side ($format) is not what compare BEFORE AFTER prints"
done

# --- three runs a side: within noise, and worse when After is 5% slower ------------
quiet=0
for k in $(seq 0 $((sets - 1))); do
    mapfile -t before < <(side "$k" before)
    mapfile -t after < <(side "$k" after)
    mapfile -t slower < <(side "$k" slower)
    run compare --format csv --before "${before[@]}" --after "${after[@]}"
    verdicts=$(tail -n 3 <<<"$out" | cut -d, -f7 | sort -u)
    [ "$verdicts" = "within noise" ] && quiet=$((quiet + 1))
    run compare --format csv --before "${before[@]}" --after "${slower[@]}"
    verdicts=$(tail -n 3 <<<"$out" | cut -d, -f7 | tr '\n' ' ')
    [ "$verdicts" = "worse worse worse " ] || fail "set $k, After 5% slower: verdicts $verdicts"
done
[ $((quiet * 100)) -ge $((95 * sets)) ] || fail "one distribution: within noise in only $quiet of $sets sets"
echo "framestats: three runs a side of one distribution within noise in $quiet of $sets sets"

# --- the outputs of several runs --------------------------------------------------
mapfile -t before < <(side 0 before)
mapfile -t slower < <(side 0 slower)
run compare --before "${before[@]}" --after "${slower[@]}"
for line in "Run-to-run spread of Average FPS: " "Runs needed to detect a 2% difference of average FPS: about " \
    "Average FPS (mean of runs): " "Bootstrap: 2000 resamples of the runs (3 before, 3 after"; do
    grep -qF -- "$line" <<<"$out" || fail "compare of three runs a side has no line '$line' in: $out"
done
run compare --format json --before "${before[@]}" --after "${slower[@]}"
"$python" - "$work/out" <<'PY' || fail "compare --format json of three runs a side"
import json, sys
result = json.load(open(sys.argv[1]))
assert len(result["before"]) == 3 and len(result["after"]) == 3, result
assert result["runs_needed_2pct"] >= 1, result
figures = {f["figure"]: f for f in result["figures"]}
assert set(figures) == {"average_fps", "one_percent_low_fps", "p99_frame_ms"}, figures
for figure in figures.values():
    assert figure["spread_before"] >= 0 and figure["spread_after"] >= 0, figure
    assert figure["verdict"] == "worse", figure
PY
# The spread and the means against the runs' own figures.
"${command[@]}" --format json "${before[@]}" 2>/dev/null | tr -d '\r' >"$work/before.json"
"$python" - "$work/out" "$work/before.json" <<'PY' || fail "the spread of three runs is not the standard deviation of their figures"
import json, statistics, sys
result = json.load(open(sys.argv[1]))
runs = json.load(open(sys.argv[2]))
average = {f["figure"]: f for f in result["figures"]}["average_fps"]
values = [run["average_fps"] for run in runs]
assert abs(average["before"] - statistics.mean(values)) < 1e-9 * average["before"], (average, values)
assert abs(average["spread_before"] - statistics.stdev(values)) < 1e-9 * average["before"], (average, values)
PY
run compare --before "${before[@]}" --after "$(native_path "$work/other.csv")"
[ "$status" = 3 ] || fail "a missing After run exited with $status, expected 3"
"$python" "$here/make_test_capture.py" capture "$work/other-app.csv" 5 2000 --apps 2
sed -i 's/^game\.exe,/other.exe,/' "$work/other-app.csv"
run compare --app other.exe --before "$(native_path "$work/other-app.csv")" --after "${slower[@]}"
[ "$status" = 4 ] || fail "--app other.exe on game.exe runs exited with $status, expected 4 (no row)"
"$python" "$here/make_test_capture.py" capture "$work/another.csv" 6 2000
sed -i 's/^game\.exe,/another.exe,/' "$work/another.csv"
run compare --before "${before[@]}" --after "${slower[@]:0:2}" "$(native_path "$work/another.csv")"
[ "$status" = 5 ] || fail "runs of two applications exited with $status, expected 5"
run compare --before "${before[@]}"
[ "$status" = 3 ] || fail "compare without After runs exited with $status, expected 3"

# --- the report ------------------------------------------------------------------
report=$(native_path "$work/report.html")
run report "${before[@]}" --after "${slower[@]}" -o "$report"
[ "$status" = 0 ] || fail "report exited with $status: $err"
"$python" - "$work/report.html" <<'PY' || fail "the report of three runs a side"
import re, sys
page = open(sys.argv[1], encoding="utf-8").read()
assert page.startswith("<!DOCTYPE html>"), page[:40]
assert "<script" not in page and "http://" not in page.replace("http://www.w3.org/2000/svg", ""), "loads something"
runs = ["before-1", "before-2", "before-3", "after-1", "after-2", "after-3"]
assert page.count('<svg id="') == 2 + len(runs), "a frame-time chart per run and the two distributions"
for chart in ["frame-time-chart-" + run for run in runs] + ["percentile-chart", "histogram-chart"]:
    assert f'<title id="{chart}-title">' in page, chart
lines = re.findall(r'<polyline class="series" data-line="([^"]+)"', page)
labels = re.findall(r'<text class="line-label" data-line="([^"]+)"', page)
assert sorted(lines) == sorted(labels), (lines, labels)
assert {"before-1", "before-2", "before-3", "after-1", "after-2", "after-3"} <= set(lines), lines
assert page.count("<tr data-run=") == 6, "a figures row per run"
assert re.search(r'id="runs-needed">Runs needed to detect a 2% difference of average FPS: about \d+ a side', page)
assert page.count(">worse</td>") == 3, "the verdicts"
PY
run report "${before[@]}"
[ "$status" = 3 ] || fail "report without -o exited with $status, expected 3"
grep -qF "report needs -o FILE.html" <<<"$err" || fail "report without -o: '$err'"
run report "${before[@]}" -o "$(native_path "$work/no-such-folder/report.html")"
[ "$status" = 3 ] || fail "report to an unwritable path exited with $status, expected 3"
grep -qF "cannot write" <<<"$err" || fail "report to an unwritable path: '$err'"

# --- a report never destroys what was there ---------------------------------------
# -o naming one of the captures, as given, through a link and (on Windows) in
# another letter case, is refused before anything is written.
cp "$work/runs/set-0-before-1.csv" "$work/kept.csv"
kept=$(native_path "$work/kept.csv")
targets=("$kept")
ln -s "$work/kept.csv" "$work/link-to-kept.html" && targets+=("$(native_path "$work/link-to-kept.html")")
[ "$mode" = wine ] && targets+=("$(native_path "$work/KEPT.CSV")")
for target in "${targets[@]}"; do
    run report "$kept" --after "${slower[@]}" -o "$target"
    [ "$status" = 3 ] || fail "report over its capture ($target) exited with $status, expected 3"
    grep -qF "the report would replace it" <<<"$err" || fail "report over its capture ($target): '$err'"
    cmp -s "$work/kept.csv" "$work/runs/set-0-before-1.csv" || fail "report over its capture ($target) changed it"
done
run report "${slower[@]}" --after "$kept" -o "$kept"
[ "$status" = 3 ] || fail "report over an After capture exited with $status, expected 3"
[ -L "$work/link-to-kept.html" ] || fail "the link to the capture is gone"
# A report is put in place only when whole: a write cut short (here by a file
# size limit, as a full disk would) leaves the earlier report as it was.
if [ "$mode" = native ]; then
    run report "${before[@]}" -o "$(native_path "$work/earlier.html")"
    cp "$work/earlier.html" "$work/earlier-copy.html"
    (
        ulimit -f 16
        trap '' XFSZ
        exec "${command[@]}" report "${before[@]}" --after "${slower[@]}" -o "$work/earlier.html"
    ) >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" = 3 ] || fail "report cut short exited with $status, expected 3: $(cat "$work/err")"
    cmp -s "$work/earlier.html" "$work/earlier-copy.html" || fail "report cut short changed the earlier report"
    leftovers=$(find "$work" -maxdepth 1 -name 'earlier.html.*')
    [ -z "$leftovers" ] || fail "report cut short left $leftovers"
fi

if [ "$mode" = native ]; then
    # Two captures of 500,000 frames with hitches: the reduction keeps the page small.
    "$python" "$here/make_test_capture.py" capture "$work/long-before.csv" 71 500000
    "$python" "$here/make_test_capture.py" capture "$work/long-after.csv" 72 500000 --scale 1.02
    run report "$work/long-before.csv" --after "$work/long-after.csv" -o "$work/long.html"
    [ "$status" = 0 ] || fail "report of two 500,000-frame captures exited with $status: $err"
    size=$(stat -c %s "$work/long.html")
    [ "$size" -lt 1000000 ] || fail "report of two 500,000-frame captures is $size bytes, not under 1 MB"
    echo "framestats: report of two 500,000-frame captures: $size bytes"
fi

if [ $failures != 0 ]; then
    exit 1
fi
echo "framestats: runs and report checks passed"
