#!/usr/bin/env bash
# Keyboard only, on the Intel laptop profile: tick three apps and apply them, with
# Tab, Space and Enter alone, counting every key press. Where the focus is comes
# from the screen: after each key the journey waits for the frame to be painted
# again and finds the focus ring on one of the boxes the program names (probe
# layout). After a command the focus
# stays on the control that had it (a ticked row stays focused, the tab that was
# pressed keeps it), so each further tick takes one Tab and one Space.
source "$(dirname "$0")/lib.sh" "$1"

AWAY="460 580"
RING="#F0902D"
RING_ON_LIGHT="#964E1A" # on a filled button and the current tab
WEATHER=Microsoft.BingWeather_4.53.60911.0_x64__8wekyb3d8bbwe
FEEDBACK=Microsoft.WindowsFeedbackHub_1.2401.20253.0_x64__8wekyb3d8bbwe
OFFICE=Microsoft.MicrosoftOfficeHub_18.2402.1122.0_x64__8wekyb3d8bbwe

use_profile intel-laptop
clear_recovery_records
for package in $WEATHER $FEEDBACK $OFFICE; do
    [ "$(package_state $package)" = installed ] || fail "$package is not installed in the profile"
done
load_layout

# The boxes the ring can be found on along the way.
CANDIDATES=(rescan tab0 tab1 tab2 tab3 tab4 tab5 row0 row1 row2 row3 clear apply back acknowledge
    confirm-with-apps report-done pager-previous pager-next)

is_ring() {
    [ "$1" = "$RING" ] || [ "$1" = "$RING_ON_LIGHT" ]
}

# The box whose focus ring the screenshot SHOT shows, or "none": the ring's
# top-left corner lies two units inside the box, and the unit left of it is not
# the ring (so a box inside another box's ring is not taken for it).
ring_box_in() {
    local shot=$1 format="" name x y width height ox oy colours i
    read -r ox oy <<<"$WINDOW_ORIGIN"
    for name in "${CANDIDATES[@]}"; do
        read -r x y width height <<<"${LAYOUT_BOX[$name]}"
        format+="%[hex:p{$((ox + x + 2)),$((oy + y + 2))}] %[hex:p{$((ox + x + 1)),$((oy + y + 2))}] "
    done
    read -r -a colours < <(convert "$shot" -format "$format" info:)
    for i in "${!CANDIDATES[@]}"; do
        if is_ring "#${colours[$((2 * i))]:0:6}" && ! is_ring "#${colours[$((2 * i + 1))]:0:6}"; then
            echo "${CANDIDATES[$i]}"
            return
        fi
    done
    echo none
}

PRESSES=0
FOCUS=none

# Presses KEY once and waits until the frame has been painted again, then reads
# where the ring is into FOCUS (none when no known box has it). Only what changed
# is painted again: the ring's old and new places with the labels under them, so
# the ring leaving the box it was on (or, from none, a label drawn again) shows
# the paint.
press_and_read_focus() {
    local before=$FOCUS labels shot waited=0 seen
    labels=$(grep -c 'DrawTextExW' "$trace" || true)
    press_key "$1"
    PRESSES=$((PRESSES + 1))
    while :; do
        if [ "$before" = none ]; then
            [ "$(grep -c 'DrawTextExW' "$trace" || true)" -gt "$labels" ] && break
        else
            [ "$(ring_box_in "$(screenshot keyboard)")" != "$before" ] && break
        fi
        [ $waited -lt 600 ] || fail "the window was not painted again within 60 s of pressing $1"
        waited=$((waited + 1))
        sleep 0.1
    done
    # The trace line comes before the copy to the screen: read until two
    # screenshots agree.
    seen=$(ring_box_in "$(screenshot keyboard)")
    waited=0
    while :; do
        shot=$(screenshot keyboard)
        FOCUS=$(ring_box_in "$shot")
        [ "$FOCUS" = "$seen" ] && break
        seen=$FOCUS
        [ $waited -lt 40 ] || fail "the focus ring did not settle"
        waited=$((waited + 1))
        sleep 0.1
    done
}

# Tabs until the ring is on the box TARGET (at most 40 presses).
tab_to() {
    local tabs=0
    while [ "$FOCUS" != "$1" ]; do
        [ $tabs -lt 40 ] || fail "40 presses of Tab did not reach $1 (the ring is on $FOCUS)"
        press_and_read_focus Tab
        tabs=$((tabs + 1))
    done
}

# Presses KEY on the focused control and waits until TEXT has been drawn once more.
press_until_drawn() {
    local key=$1 text=$2 seconds=${3:-60} before
    before=$(drawn_count "$trace" "$text")
    press_key "$key"
    PRESSES=$((PRESSES + 1))
    wait_for_drawn "$trace" "$text" $((before + 1)) "$seconds"
    shot=$(screenshot keyboard)
    FOCUS=$(ring_box_in "$shot")
}

# After a command the focus stays on the control that had it (unless only
# measuring, as for the program before it kept the focus).
expect_focus() {
    [ "${KEYBOARD_MEASURE_ONLY:-0}" = 1 ] || [ "$FOCUS" = "$1" ] || fail "the ring is on $FOCUS, expected $1"
}

trace=$E2E_OUT/keyboard_apply-text.log
start_app_tracing_text "$trace"
wait_for_window
wait_for_drawn "$trace" "Live usage and your latest hardware scan. Select Next for the full specifications." 1 60
click_at $AWAY # gives the window the keyboard focus; nothing is there to press

echo "Apps tab"
tab_to tab2
press_until_drawn Return "Remove unused apps"
echo "  the ring after the page switch: $FOCUS"
expect_focus tab2
for position in 0 1 2; do
    echo "tick row $position"
    tab_to row$position
    press_until_drawn space "$((position + 1)) selected    /    Review before applying"
    echo "  the ring after the tick: $FOCUS"
    expect_focus row$position
done
echo "Apply"
tab_to apply
press_until_drawn Return "I understand local app data may be lost"
echo "  the ring in the review: $FOCUS"
echo "acknowledge and confirm"
tab_to acknowledge
press_until_drawn Return "Confirmed   /   Local app data may be lost"
tab_to confirm-with-apps
press_until_drawn Return "Change report" 120
wait_for_drawn "$trace" "3 verified     0 already set     0 skipped     0 to check" 1 5
echo "screenshot: $(screenshot keyboard-apply-report)"
for package in $WEATHER $FEEDBACK $OFFICE; do
    [ "$(package_state $package)" = removed ] || fail "$package is still $(package_state $package)"
done
echo "key presses to tick three apps and apply: $PRESSES"
echo "$PRESSES" >"$E2E_OUT/keyboard_apply-presses.txt"

probe close
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS after closing"
clear_recovery_records
echo "PASS"
