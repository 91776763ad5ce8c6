#!/usr/bin/env bash
# Hard end in the middle of an Apply, then Revert all. On the X3D desktop profile
# the Balanced switch, "Reduce interface motion", News and Weather are applied in
# one go; the profile holds the first app removal until this journey lets it go.
# While it waits (the plan and animation records written, the News record too)
# Quillmarsh.exe is ended hard and the removal then finishes. After a new start,
# Revert all puts back what was changed: the plan, the animation and News; Weather
# was never touched and stays installed; no record is left behind.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/gaming_lib.sh"
source "$(dirname "$0")/revert_lib.sh"

AWAY="460 580"
use_held_removal_profile # removals wait until HOLD_FILE is deleted

# Waits until the package FULLNAME has the state word WANT in the stand-in's profile.
wait_for_package_state() {
    local name=$1 want=$2 waited=0
    while [ "$(package_state "$name")" != "$want" ]; do
        [ $waited -lt 600 ] || fail "$name stayed $(package_state "$name"), expected $want"
        sleep 0.1
        waited=$((waited + 1))
    done
}

echo "the prefix before: High performance, controls animate, no records"
clear_recovery_records
probe set-animation controls 1 || fail "could not turn the controls animation on"
[ "$(probe active-scheme)" = $HIGH_PERFORMANCE ] || fail "the profile does not start on High performance"
for package in $NEWS $WEATHER; do
    [ "$(package_state $package)" = installed ] || fail "$package is not installed in the profile"
done

trace=$E2E_OUT/revert_after_crash-1.log
start_app_tracing_text "$trace"
wait_for_window
move_pointer $AWAY
wait_for_drawn "$trace" "$LIVE_SUBTITLE" 1 60

echo "tick the plan, the motion and two apps; confirm"
click_until_drawn "$trace" $PERFORMANCE_TAB "Gaming setup"
click_until_drawn "$trace" ${LAYOUT[row0]} "1 selected    /    Review before applying"
click_until_drawn "$trace" ${LAYOUT[row1]} "2 selected    /    Review before applying"
click_until_drawn "$trace" $APPS_TAB "Remove unused apps"
click_until_drawn "$trace" ${LAYOUT[row0]} "3 selected    /    Review before applying"
click_until_drawn "$trace" ${LAYOUT[row1]} "4 selected    /    Review before applying"
click_until_drawn "$trace" ${LAYOUT[apply]} "I understand local app data may be lost"
click_until_drawn "$trace" ${LAYOUT[acknowledge]} "Confirmed   /   Local app data may be lost"
click_at ${LAYOUT[confirm-with-apps]}

echo "while the News removal waits: end Quillmarsh.exe hard"
waited=0
while [ ! -f "$HOLD_FILE" ]; do
    [ $waited -lt 900 ] || fail "no app removal started"
    sleep 0.1
    waited=$((waited + 1))
done
[ "$(tr -d '\r\n' <"$HOLD_FILE")" = $NEWS ] || fail "the held removal is of $(cat "$HOLD_FILE")"
[ "$(recovery_value Plan)" = $HIGH_PERFORMANCE ] || fail "Plan holds \"$(recovery_value Plan)\""
[ "$(recovery_value Controls)" = on ] || fail "Controls holds \"$(recovery_value Controls)\""
[ "$(recovery_value Microsoft.BingNews)" = $NEWS ] || fail "the News record holds \"$(recovery_value Microsoft.BingNews)\""
[ "$(probe active-scheme)" = $BALANCED ] || fail "the plan was not switched before the removal"
probe animations | grep -qx "controls 0" || fail "the motion was not turned off before the removal"
gaming_probe kill-app || fail "the program could not be ended"
wait_app_exit
[ "$APP_STATUS" != 124 ] || fail "the program still runs after TerminateProcess"
# The removal Windows already had in hand goes on; the next app was never asked for.
rm -f "$HOLD_FILE"
wait_for_package_state $NEWS removed
[ "$(package_state $WEATHER)" = installed ] || fail "Weather is $(package_state $WEATHER)"
! recovery_value Microsoft.BingWeather >/dev/null || fail "a Weather record was written"

echo "a new start, then Revert all from the Recovery tab"
trace=$E2E_OUT/revert_after_crash-2.log
start_app_tracing_text "$trace"
wait_for_window
move_pointer $AWAY
wait_for_drawn "$trace" "$LIVE_SUBTITLE" 1 60
click_until_drawn "$trace" $RECOVERY_TAB "Restore previous power plan"
click_until_drawn "$trace" ${LAYOUT[revert-all]} "Review all changes" 60
wait_for_drawn "$trace" "Confirm revert all" 1 5
expect_recovery_labels "$trace" 3 Restore
[ -z "$(recovery_label_of_row "$trace" 3)" ] || fail "a fourth entry is listed: $(recovery_label_of_row "$trace" 3)"
echo "screenshot: $(screenshot revert-after-crash-review)"
confirm_revert_all "$trace"
expect_recovery_labels "$trace" 3 Verified
echo "screenshot: $(screenshot revert-after-crash-report)"

echo "the prefix after: as before the Apply"
[ "$(probe active-scheme)" = $HIGH_PERFORMANCE ] || fail "the active scheme is $(probe active-scheme), expected High performance"
probe animations | grep -qx "controls 1" || fail "Windows reports the controls animation: $(probe animations | head -n 1)"
for package in $NEWS $WEATHER; do
    [ "$(package_state $package)" = installed ] || fail "$package is $(package_state $package) after Revert all"
done
expect_no_recovery_values

probe close
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS after closing"
clear_recovery_records
echo "PASS"
