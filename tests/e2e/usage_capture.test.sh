#!/usr/bin/env bash
# Usage capture journey on the X3D profile: "Record Before" on the Benchmark page
# counts down ten seconds, takes thirty one-second samples while the header says
# "Benchmark running", and stores the capture. Wine has no GPU engine counter,
# so the stored capture is partial and the page says so.
source "$(dirname "$0")/lib.sh" "$1"

load_layout # BENCHMARK_TAB
RECORD_BEFORE="131 631"
AWAY="460 540"

trace=$E2E_OUT/usage_capture-text.log
start_app_tracing_text "$trace"
wait_for_window
move_pointer $AWAY
wait_for_drawn "$trace" "System overview" 1 30
[ "$(drawn_count "$trace" "Changes are locked")" = 0 ] || fail "the scan found no eligible PC"

echo "the Benchmark tab with nothing recorded"
click_at $BENCHMARK_TAB
wait_for_drawn "$trace" "Record a baseline before changing settings" 1

echo "Record Before: the countdown, then the samples"
click_at $RECORD_BEFORE
move_pointer $AWAY
wait_for_drawn "$trace" "Switch to the game    /    Starting in 10 s" 1 20
wait_for_drawn "$trace" "Benchmark running" 1 20
wait_for_drawn "$trace" "Switch to the game    /    Starting in 1 s" 1 30
wait_for_drawn "$trace" "Before    /    0 of 30 samples" 1 20
echo "screenshot: $(screenshot usage_capture-running)"
wait_for_drawn "$trace" "Before    /    29 of 30 samples" 1 60

echo "the stored capture: CPU and RAM every second, no GPU readings"
wait_for_drawn "$trace" "Partial capture    /    Missing readings may affect comparisons" 1 20
wait_for_drawn "$trace" "Before     CPU 30/30     GPU 0/30     RAM 30/30" 1 20
echo "screenshot: $(screenshot usage_capture-stored)"

probe close
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS after closing"
echo "PASS"
