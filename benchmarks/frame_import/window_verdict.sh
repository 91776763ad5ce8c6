#!/usr/bin/env bash
# The verdict of three 500,000-frame captures a side as the window gives it,
# under Wine, beside native `framestats compare --before ... --after ...` of the
# same files, in one run:
#   - the time from confirming the After files in the real open-file dialog to
#     the verdict's three intervals drawn, against compare's time (median of 3);
#   - the longest the window's message loop took to answer meanwhile
#     (`probe watch-stalls`, WM_NULL sent from another process);
#   - the window's peak memory (resident, /proc VmHWM) over its resting size
#     before the first import, against compare's peak (GNU time's maximum RSS).
# Prints the figures and the goals (1.5 times compare's time, a 100 ms stall,
# compare's peak plus 10 MB); judges nothing. Wine's windows are unmanaged for
# the run (below: Xvfb has no window manager to wait for). Run by hand after both builds:
#   benchmarks/frame_import/window_verdict.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
native=$root/build/native
source "$root/tests/e2e/lib.sh" "$root/build/windows"

work=$E2E_OUT/window-verdict
rm -rf "$work"
mkdir -p "$work"
"$native/benchmarks/frame_import/make_capture" "$work/run.csv" 500000
# Before: the capture and two runs 0.5% apart; After: each 2% slower.
python3 - "$work" <<'EOF'
import csv, sys
work = sys.argv[1]
scales = {"b1": 1.0, "b2": 1.005, "b3": 0.995, "a1": 1.02, "a2": 1.025, "a3": 1.015}
with open(f"{work}/run.csv", newline="") as source:
    rows = list(csv.reader(source))
column = rows[0].index("MsBetweenPresents")
for name, scale in scales.items():
    with open(f"{work}/{name}.csv", "w", newline="") as target:
        writer = csv.writer(target, lineterminator="\n")
        writer.writerow(rows[0])
        for row in rows[1:]:
            row = list(row)
            row[column] = "%.3f" % (float(row[column]) * scale)
            writer.writerow(row)
EOF
rm "$work/run.csv"

echo "native framestats compare, three runs a side"
compare_times=()
compare_peak_kb=0
for round in 1 2 3; do
    start=$(date +%s%N)
    /usr/bin/time -f %M -o "$work/time.txt" "$native/bin/framestats" compare \
        --before "$work/b1.csv" "$work/b2.csv" "$work/b3.csv" \
        --after "$work/a1.csv" "$work/a2.csv" "$work/a3.csv" >"$work/compare.txt"
    compare_times+=($((($(date +%s%N) - start) / 1000000)))
    peak=$(cat "$work/time.txt")
    [ "$peak" -gt "$compare_peak_kb" ] && compare_peak_kb=$peak
done
compare_ms=$(printf '%s\n' "${compare_times[@]}" | sort -n | sed -n 2p)

load_layout
IMPORT_BEFORE="131 631"
IMPORT_AFTER="344 631"
windows_path() {
    echo "Z:${1//\//\\}"
}
# Opens the dialog from BUTTON, goes to the folder and types the quoted NAMES;
# the caller presses Return.
choose_in_dialog() {
    local button=$1 names=""
    shift
    for name in "$@"; do
        names+="\"$name\" "
    done
    click_at $button
    DIALOG_TITLE=$(xdotool getwindowname "$(wait_for_window_titled 30 Open)")
    probe wait-edit-focus "$DIALOG_TITLE" 20 || fail "the dialog's file name box never had the focus"
    xdotool type --delay 15 "$(windows_path "$work")\\"
    press_key Return
    probe wait-edit-focus "$DIALOG_TITLE" 20 || fail "the file name box lost the focus"
    xdotool type --delay 15 "$names"
}

# Xvfb runs no window manager, and Wine waits up to 2 s for one to withdraw a
# window it manages when the window closes: the dialog's own close would stand
# for most of the figure. Unmanaged windows close at once, as under a window
# manager (in the private prefix only, for this run).
x11_driver='HKCU\Software\Wine\X11 Driver'
run_wine reg add "$x11_driver" /v Managed /t REG_SZ /d N /f >/dev/null
managed_again() {
    e2e_cleanup
    run_wine reg delete "$x11_driver" /v Managed /f >/dev/null 2>&1 || true
}
trap managed_again EXIT

trace=$work/text.log
WINEDEBUG=-all,+timestamp,+text run_wine_logging "$trace" "$E2E_BIN/Quillmarsh.exe" >/dev/null &
APP_PID=$!
wait_for_window
wait_for_drawn "$trace" "Benchmark" 1 60
click_at $BENCHMARK_TAB
wait_for_drawn "$trace" "Record a baseline before changing settings" 1
click_at $NEXT
wait_for_drawn "$trace" "Frame times" 1
# The dialog once, cancelled, so its libraries are in the resting size.
click_at $IMPORT_BEFORE
DIALOG_TITLE=$(xdotool getwindowname "$(wait_for_window_titled 30 Open)")
probe wait-edit-focus "$DIALOG_TITLE" 20 || fail "the dialog's file name box never had the focus"
press_key Escape
wait_dialog_gone "$DIALOG_TITLE"
pid=$(pgrep -f "$E2E_BIN/Quillmarsh.exe" | head -n 1)
[ -n "$pid" ] || fail "no Quillmarsh.exe process"
resting_kb=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status")
echo 5 >"/proc/$pid/clear_refs" # the peak from here on

choose_in_dialog "$IMPORT_BEFORE" b1.csv b2.csv b3.csv
press_key Return
waited=0
until grep -qF 'DrawTextExW L"Before    /    3 runs, spread ' "$trace"; do
    [ $waited -lt 1200 ] || fail "the three Before runs were not shown"
    sleep 0.1
    waited=$((waited + 1))
done
choose_in_dialog "$IMPORT_AFTER" a1.csv a2.csv a3.csv
stop=$work/verdict-drawn
probe_start=$(date +%s%N)
probe watch-stalls "$(windows_path "$stop")" 300 >"$work/stalls.txt" &
stalls=$!
sleep 2 # the probe under way
start=$(date +%s%N)
echo "After files confirmed $(((start - probe_start) / 1000000)) ms after the probe started"
press_key Return
# The verdict's three intervals drawn (none was before).
until [ "$(grep -cF 'DrawTextExW L"95%: ' "$trace")" -ge 3 ]; do
    sleep 0.01
done
window_ms=$((($(date +%s%N) - start) / 1000000))
touch "$stop"
wait "$stalls"
peak_kb=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")
probe close
wait_app_exit

stall=$(awk '/^longest-stall-ms/ { print $2 }' "$work/stalls.txt")
grep "^stall-ms" "$work/stalls.txt" | sort -k2 -n -r | head -n 3 || true
# From the trace's clock (the tick count): when the program had the files
# (its "Reading 3 captures" paint after the dialog closed) and the verdict.
read -r reading_tick verdict_tick < <(awk '
    /DrawTextExW L"Reading 3 captures/ { reading = $1 + 0 }
    /DrawTextExW L"95%: / && !verdict { verdict = $1 + 0 }
    END { printf "%.3f %.3f\n", reading, verdict }' FS=: "$trace")
program_ms=$(awk -v r="$reading_tick" -v v="$verdict_tick" 'BEGIN { printf "%d", (v - r) * 1000 }')
program_stall=$(awk -v r="$reading_tick" '$1 == "stall-ms" && $5 - $2 / 1000 >= r { if ($2 > m) m = $2 } END { printf "%.1f", m }' "$work/stalls.txt")
window_kb=$((peak_kb - resting_kb))
echo "framestats compare (native): median ${compare_ms} ms (${compare_times[*]}), peak $((compare_peak_kb / 1024)) MB"
echo "the window (Wine): verdict drawn ${window_ms} ms after the After files were confirmed," \
    "$(awk -v w="$window_ms" -v c="$compare_ms" 'BEGIN { printf "%.2f", w / c }') times compare's (goal 1.5)"
echo "  of which from the dialog's return (the program's \"Reading 3 captures\" paint) to the verdict: ${program_ms} ms," \
    "$(awk -v w="$program_ms" -v c="$compare_ms" 'BEGIN { printf "%.2f", w / c }') times compare's"
echo "longest message-loop stall meanwhile: ${stall} ms (goal 100); after the dialog had returned: ${program_stall} ms"
echo "the window's peak: $((peak_kb / 1024)) MB, $((window_kb / 1024)) MB over its resting $((resting_kb / 1024)) MB" \
    "(goal: compare's peak plus 10 MB, $((compare_peak_kb / 1024 + 10)) MB)"
