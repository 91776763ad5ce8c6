#!/usr/bin/env bash
# Frame-time chart journey: the Benchmark page's third sub-page says what to do
# with nothing imported; with a Before and an After 5% slower imported through
# the open-file dialog it draws both lines on both plots (the frame time over
# the capture and the percentile curve) at 96 and at 144 DPI, and its summary,
# which the screen reader reads from the window's tree, gives the slowest frame
# and the percentiles this journey works out from the captures itself.
#
# The Benchmark tab is there only when the scan finds an eligible PC, which
# under Wine needs the PowerShell and power stand-ins of tools/standins.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/benchmark_lib.sh" # new_captures, type_into_open_dialog

BEFORE_COLOUR="#89B8FF" # the solid line
AFTER_COLOUR="#FFC172"  # the dashed line
NOTHING_TO_CHART="No captures to chart yet. Import Before, then After, to see their frame times here."
# The plots, in canvas units (bench/frame_chart_layout.h).
TIME_PLOT="84 220 380 196"
PERCENTILE_PLOT="526 220 356 196"

restore_dpi_on_exit

captures=$E2E_OUT/frame-chart-captures
new_captures "$captures"

# The summary line of SIDE for the capture FILE, worked out here: the frames as
# the import takes them (a first row without an interval left out), the first
# slowest one and when it began, and the frames at nearest rank.
expected_summary() {
    python3 - "$1" "$2" <<'EOF'
import csv, math, sys
side, path = sys.argv[1], sys.argv[2]
with open(path, newline="") as f:
    rows = csv.reader(f)
    header = [name.lower() for name in next(rows)]
    column = header.index("msbetweenpresents")
    frames = []
    for number, row in enumerate(rows):
        value = row[column]
        if number == 0 and (value in ("", "NA") or float(value) == 0):
            continue
        frames.append(float(value))
slowest = max(frames)
began = sum(frames[:frames.index(slowest)]) / 1000
ordered = sorted(frames)
rank = lambda per_mille: ordered[math.ceil(per_mille * len(ordered) / 1000) - 1]
print("%s: slowest frame %.1f ms at %.0f s, median %.1f ms, 90th percentile %.1f ms, 99th %.1f ms, 99.9th %.1f ms"
      % (side, slowest, began, rank(500), rank(900), rank(990), rank(999)))
EOF
}
BEFORE_SUMMARY=$(expected_summary Before "$captures/before.csv")
AFTER_SUMMARY=$(expected_summary After "$captures/slower.csv")
echo "expected: $BEFORE_SUMMARY"
echo "expected: $AFTER_SUMMARY"

# Carries out the default action of the control NAME, as a screen reader
# would: the same at every DPI.
press() {
    probe accessible-do "$1" || fail "\"$1\" had no default action"
}

# Presses the import button named BUTTON, then chooses PATH in the dialog.
import_named_through_dialog() {
    press "$1"
    type_into_open_dialog "$2"
}

# How many pixels of COLOUR the screenshot SHOT has inside the canvas box "X Y W H".
colour_pixels_in() {
    local shot=$1 colour=$2 x y w h ox oy client_width scale_x scale_y
    read -r x y w h <<<"$3"
    read -r ox oy <<<"$WINDOW_ORIGIN"
    read -r client_width _ <<<"$WINDOW_CLIENT"
    # Canvas units to client pixels: 920 units across the client.
    local px=$((x * client_width / 920)) py=$((y * client_width / 920))
    local pw=$((w * client_width / 920)) ph=$((h * client_width / 920))
    convert "$shot" -crop "${pw}x${ph}+$((ox + px))+$((oy + py))" +repage txt:- | grep -ciF "$colour" || true
}

# Both lines are drawn in both plots of SHOT, each over at least a third of the plot's width.
expect_both_lines() {
    local shot=$1 plot colour count width
    for plot in "$TIME_PLOT" "$PERCENTILE_PLOT"; do
        read -r _ _ width _ <<<"$plot"
        for colour in "$BEFORE_COLOUR" "$AFTER_COLOUR"; do
            count=$(colour_pixels_in "$shot" "$colour" "$plot")
            [ "$count" -ge $((width / 3)) ] || fail "$(basename "$shot"): $count pixels of $colour in the plot at $plot"
        done
    done
}

# One run of the program at DPI: the empty chart, both imports, the chart and its summary.
chart_at_dpi() {
    local dpi=$1 trace tree shot
    echo "at $dpi DPI"
    trace=$E2E_OUT/frame_chart-$dpi-text.log
    start_app_tracing_text "$trace"
    wait_for_window
    wait_for_unlocked_pages "$trace"

    echo "the Benchmark tab, its third sub-page, with nothing to chart"
    press Benchmark
    wait_for_drawn "$trace" "Record a baseline before changing settings" 1
    press Next
    wait_for_drawn "$trace" "Frame times" 1
    press Next
    wait_for_drawn "$trace" "3 / 3" 1
    wait_for_drawn "$trace" "$NOTHING_TO_CHART" 1

    echo "Import Before and an After 5% slower"
    import_named_through_dialog "Import Before" "$captures/before.csv"
    wait_for_drawn "$trace" "$BEFORE_SUMMARY" 1 30
    wait_for_drawn "$trace" "After: no capture yet. Import After to compare it with Before." 1
    import_named_through_dialog "Import After" "$captures/slower.csv"
    wait_for_drawn "$trace" "$AFTER_SUMMARY" 1 30
    for text in "Before: solid line" "After: dashed line" "Frame time over the capture (ms)" \
        "Frame time by percentile, up to 99.9 (ms)" "99.9%"; do
        wait_for_drawn "$trace" "$text" 1
    done

    echo "the screen reader reads the chart's summary"
    tree=$E2E_OUT/frame_chart-$dpi-tree.txt
    probe accessible >"$tree" || fail "the probe got no accessible object"
    for text in "$BEFORE_SUMMARY" "$AFTER_SUMMARY" "Before: solid line" "After: dashed line" \
        "Frame time over the capture (ms)"; do
        grep -qF -- "$text" "$tree" || fail "the screen reader does not read \"$text\""
    done

    # The verdict's parts end with a repaint of the sub-page when it shows: wait
    # until a screenshot shows both lines, then keep that one.
    waited=0
    while :; do
        shot=$(screenshot "frame_chart-${dpi}dpi")
        if [ "$(colour_pixels_in "$shot" "$AFTER_COLOUR" "$PERCENTILE_PLOT")" -gt 0 ]; then
            break
        fi
        [ $waited -lt 40 ] || fail "the After line never showed at $dpi DPI"
        sleep 0.25
        waited=$((waited + 1))
    done
    expect_both_lines "$shot"
    echo "screenshot: $shot"

    probe close
    wait_app_exit
    [ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS after closing"
}

DPI_CHANGED=1
set_dpi 96
chart_at_dpi 96
[ "$WINDOW_CLIENT" = "920 666" ] || fail "client area is $WINDOW_CLIENT at 96 DPI"
set_dpi 144
chart_at_dpi 144
[ "$WINDOW_CLIENT" = "1380 999" ] || fail "client area is $WINDOW_CLIENT at 144 DPI"
echo "PASS"
