#!/usr/bin/env bash
# Revert all journey on the X3D desktop profile, through the real window: the
# Balanced switch, "Reduce interface motion" and two app removals are applied and
# a Gaming Mode session lowers a test browser; then "Revert all" on the Recovery
# tab and "Confirm revert all" put everything back. What was put back is read from
# the prefix: the scheme and the animation through the probe, the browser's
# priority through the Gaming Mode journeys' probe, the records by reg query, the
# packages from the stand-in's profile.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/gaming_lib.sh"
source "$(dirname "$0")/revert_lib.sh"

AWAY="460 580"

# Ticks the rows at the given LAYOUT names on the page open, reviews and confirms
# with the button CONFIRM; waits for the change report and goes back.
apply_rows() {
    local reports
    reports=$(drawn_count "$trace" "Change report")
    tick_review_and_confirm "$@"
    wait_for_drawn "$trace" "Change report" $((reports + 1)) 90
    wait_for_drawn "$trace" "$(($# - 1)) verified     0 already set     0 skipped     0 to check" 1 5
    click_until_drawn "$trace" ${LAYOUT[report-done]} "$LIVE_SUBTITLE"
}

echo "the prefix before: High performance, controls animate, no records, one browser at Normal"
clear_recovery_records
probe set-animation controls 1 || fail "could not turn the controls animation on"
[ "$(probe active-scheme)" = $HIGH_PERFORMANCE ] || fail "the profile does not start on High performance"
probe animations | grep -qx "controls 1" || fail "the controls animation is not on"
for package in $NEWS $WEATHER; do
    [ "$(package_state $package)" = installed ] || fail "$package is not installed in the profile"
done
start_test_browsers 1 chrome.exe
expect_priorities chrome.exe normal 1

trace=$E2E_OUT/revert_all-text.log
start_app_tracing_text "$trace"
wait_for_window
move_pointer $AWAY
wait_for_drawn "$trace" "$LIVE_SUBTITLE" 1 60

echo "apply the Balanced switch, Reduce interface motion, News and Weather removed"
click_until_drawn "$trace" $PERFORMANCE_TAB "Gaming setup"
apply_rows confirm row0
click_until_drawn "$trace" $PERFORMANCE_TAB "Balanced is already active. No change needed."
apply_rows confirm row1
click_until_drawn "$trace" $APPS_TAB "Remove unused apps"
apply_rows confirm-with-apps row0 row1
[ "$(probe active-scheme)" = $BALANCED ] || fail "the active scheme is $(probe active-scheme), expected Balanced"
probe animations | grep -qx "controls 0" || fail "the controls animation is still on"
for package in $NEWS $WEATHER; do
    [ "$(package_state $package)" = removed ] || fail "$package is still $(package_state $package)"
done

echo "start a Gaming Mode session on the test browser"
open_gaming_page "$trace" 1
start_session_on_chrome "$trace" 1
expect_priorities chrome.exe below-normal 1
expect_session_bytes 16

# The control the focus is on, as a screen reader in another process reads it:
# never a shortcut that opens another program, which the next Enter would start.
expect_focus_stays_in_the_program() {
    local focused waited=0
    while :; do
        focused=""
        while IFS='|' read -r _ _ state name _; do
            if [ $((state & 0x4)) -ne 0 ]; then # STATE_SYSTEM_FOCUSED
                focused=$name
                break
            fi
        done < <(probe accessible)
        [ -n "$focused" ] && break
        [ $waited -lt 100 ] || fail "$1: no control has the focus"
        waited=$((waited + 1))
        sleep 0.1
    done
    echo "  the focus in $1: $focused"
    case $focused in
    "Store library" | "Task Manager") fail "$1: the focus is on $focused, which opens another program" ;;
    esac
}

echo "Revert all from the Recovery tab: five entries on two pages"
click_until_drawn "$trace" $RECOVERY_TAB "Restore previous power plan"
click_until_drawn "$trace" ${LAYOUT[revert-all]} "Review all changes" 60
expect_focus_stays_in_the_program "the recovery review"
wait_for_drawn "$trace" "Switch from Balanced to High performance. This system-wide switch can change power use and sleep timings." 1 5
wait_for_drawn "$trace" "Review remaining pages" 1 5
expect_recovery_labels "$trace" 4 Restore
click_until_drawn "$trace" ${LAYOUT[recovery-next]} "2 / 2"
wait_for_drawn "$trace" "End Gaming Mode and restore matching browser priorities. 1 process tracked." 1 5
expect_recovery_labels "$trace" 1 Restore
wait_for_drawn "$trace" "Confirm revert all" 1 5
echo "screenshot: $(screenshot revert-all-review)"

echo "Confirm revert all"
confirm_revert_all "$trace"
expect_focus_stays_in_the_program "the recovery report"
wait_for_drawn "$trace" "Restored High performance. This system-wide switch can change power use and sleep timings." 1 5
expect_recovery_labels "$trace" 4 Verified
click_until_drawn "$trace" ${LAYOUT[recovery-next]} "2 / 2"
expect_recovery_labels "$trace" 1 Verified
echo "screenshot: $(screenshot revert-all-report)"

echo "the prefix after: everything as before"
[ "$(probe active-scheme)" = $HIGH_PERFORMANCE ] || fail "the active scheme is $(probe active-scheme), expected High performance"
probe animations | grep -qx "controls 1" || fail "Windows reports the controls animation: $(probe animations | head -n 1)"
for package in $NEWS $WEATHER; do
    [ "$(package_state $package)" = installed ] || fail "$package is $(package_state $package) after Revert all"
done
expect_priorities chrome.exe normal 1
expect_no_recovery_values

click_until_drawn "$trace" ${LAYOUT[recovery-done]} "$LIVE_SUBTITLE" 60
probe close
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS after closing"
stop_test_browsers
clear_recovery_records
echo "PASS"
