#!/usr/bin/env bash
# Every text the window draws, a screen reader reads: on every page and sub-page
# the journey has the whole window painted again (as uncovering it would), takes
# the frame's texts from Wine's DrawText trace and the tree from the probe's
# process (the object crosses from Quillmarsh.exe into the probe), and holds each
# text to a child's name or description. Hardware details is also read aloud,
# element by element, as a screen reader walks it.
source "$(dirname "$0")/lib.sh" "$1"

LIVE_SUBTITLE="Live usage and your latest hardware scan. Select Next for the full specifications."
AWAY="460 640"

use_profile x3d-desktop
trace=$E2E_OUT/screen_reader_pages-text.log
start_app_tracing_text "$trace"
wait_for_window
wait_for_drawn "$trace" "$LIVE_SUBTITLE" 1 60
load_layout

# The line numbers of the header's name in the trace: where each whole frame starts.
frame_starts() {
    grep -nF 'DrawTextExW L"Quillmarsh"' "$trace" | cut -d: -f1
}

# Two whole repaints; the first one's texts lie between the two header names.
read_whole_frame_and_tree() {
    local name=$1 live=${2:-} before starts first second
    before=$(drawn_count "$trace" "Quillmarsh")
    probe repaint || fail "the probe found no window to repaint"
    wait_for_drawn "$trace" "Quillmarsh" $((before + 1)) 20
    probe accessible >"$E2E_OUT/screen_reader_pages-$name.txt" || fail "the probe got no accessible object"
    probe repaint
    wait_for_drawn "$trace" "Quillmarsh" $((before + 2)) 20
    mapfile -t starts < <(frame_starts)
    first=${starts[$before]}
    second=${starts[$((before + 1))]}
    echo "$name:"
    python3 "$(dirname "$0")/read_every_text.py" "$trace" "$first" "$((second - 1))" \
        "$E2E_OUT/screen_reader_pages-$name.txt" $live || fail "$name: a drawn text is not read"
}

# Clicks the canvas point and waits until TEXT has been drawn once more.
click_and_wait_for() {
    local x=$1 y=$2 text=$3 before
    before=$(drawn_count "$trace" "$text")
    click_at "$x" "$y"
    wait_for_drawn "$trace" "$text" $((before + 1)) 20
    move_pointer $AWAY
}

move_pointer $AWAY
read_whole_frame_and_tree overview --live
click_and_wait_for $NEXT "Hardware details"
read_whole_frame_and_tree hardware-details
echo "Hardware details, element by element:"
cut -d'|' -f4 "$E2E_OUT/screen_reader_pages-hardware-details.txt" | sed 's/^/  /'
grep -q '|Processor: ' "$E2E_OUT/screen_reader_pages-hardware-details.txt" ||
    fail "the Processor row is not read as one text"
click_and_wait_for $NEXT "Gaming checks"
read_whole_frame_and_tree gaming-checks
click_and_wait_for $NEXT "Performance checks"
read_whole_frame_and_tree performance-checks
click_and_wait_for $PERFORMANCE_TAB "Gaming setup"
read_whole_frame_and_tree gaming-setup
click_and_wait_for $APPS_TAB "Remove unused apps"
read_whole_frame_and_tree remove-apps
click_and_wait_for $GAMING_MODE_TAB "Gaming session"
read_whole_frame_and_tree gaming-mode
click_and_wait_for $BENCHMARK_TAB "Before and after"
read_whole_frame_and_tree benchmark-usage
click_and_wait_for $NEXT "Frame times"
read_whole_frame_and_tree benchmark-frame-times
click_and_wait_for $NEXT "No captures to chart yet. Import Before, then After, to see their frame times here."
read_whole_frame_and_tree benchmark-chart
click_and_wait_for $RECOVERY_TAB "Restore settings"
read_whole_frame_and_tree restore-settings

probe close
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS after closing"
echo "PASS"
