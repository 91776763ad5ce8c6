#!/usr/bin/env bash
# Change journey on the X3D desktop profile, through the real window: the plan
# switch to Balanced, "Reduce interface motion", two apps removed, then the
# previous plan restored from the Recovery tab. What each step did is read from
# the prefix itself: the active scheme and the animation through the probe (the
# same Windows calls any program makes), the records from the registry, the
# packages from the stand-in's profile.
source "$(dirname "$0")/lib.sh" "$1"

AWAY="460 580"

BALANCED=381b4222-f694-41f0-9685-ff5bb260df2e
HIGH_PERFORMANCE=8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c
NEWS=Microsoft.BingNews_4.55.62231.0_x64__8wekyb3d8bbwe
WEATHER=Microsoft.BingWeather_4.53.60911.0_x64__8wekyb3d8bbwe

LIVE_SUBTITLE="Live usage and your latest hardware scan. Select Next for the full specifications."

# The review of what is ticked, then its confirmation by the button at CONFIRM
# ("Confirm changes" or "Confirm and uninstall"); waits for the change report.
review_and_confirm() {
    local confirm=$1 confirm_text=$2
    click_until_drawn "$trace" ${LAYOUT[apply]} "Review your changes"
    wait_for_drawn "$trace" "$confirm_text" 1 5
    click_until_drawn "$trace" $confirm "Change report" 90
}

# "Done and rescan" on the report, back to the System overview.
done_and_rescan() {
    click_until_drawn "$trace" ${LAYOUT[report-done]} "$LIVE_SUBTITLE"
}

echo "the prefix before: High performance, controls animate, no records"
clear_recovery_records
probe set-animation controls 1 || fail "could not turn the controls animation on"
[ "$(probe active-scheme)" = $HIGH_PERFORMANCE ] || fail "the profile does not start on High performance"
probe animations | grep -qx "controls 1" || fail "the controls animation is not on"
for package in $NEWS $WEATHER; do
    [ "$(package_state $package)" = installed ] || fail "$package is not installed in the profile"
done
load_layout
# Points of the first two rows: the panel above the title, a check box's left edge
# (the tick is in its middle) and the inside of a hollow box.
read -r x y width height <<<"${LAYOUT_BOX[row0]}"
TICKED_ROW_PANEL="$((x + width / 2)) $((y + 3))"
read -r x y width height <<<"${LAYOUT_BOX[box0]}"
TICKED_BOX_EDGE="$((x + 2)) $((y + height / 2))"
read -r x y width height <<<"${LAYOUT_BOX[box1]}"
HOLLOW_BOX_EDGE="$((x + 1)) $((y + height / 2))"
HOLLOW_BOX_INSIDE="$((x + 6)) $((y + height / 2))"

trace=$E2E_OUT/changes-text.log
start_app_tracing_text "$trace"
wait_for_window
move_pointer $AWAY
wait_for_drawn "$trace" "$LIVE_SUBTITLE" 1 60

echo "Performance: tick Windows Balanced, review, confirm"
click_until_drawn "$trace" $PERFORMANCE_TAB "Gaming setup"
click_until_drawn "$trace" ${LAYOUT[row0]} "1 selected    /    Review before applying"
# The ticked row is lit with a filled box; the next one keeps its hollow box.
shot=$(wait_for_pixel $TICKED_ROW_PANEL "#1B3151" 20 changes-plan-ticked)
echo "screenshot: $shot"
expect_pixel "$shot" $TICKED_BOX_EDGE "#89B8FF"
expect_pixel "$shot" $HOLLOW_BOX_EDGE "#B1C0D8"
expect_pixel "$shot" $HOLLOW_BOX_INSIDE "#19202E"
review_and_confirm "${LAYOUT[confirm]}" "Confirm changes"
wait_for_drawn "$trace" "High performance  >  Balanced     Allow the CPU to scale down at idle. Applies system-wide and may change sleep timings." 1 1
wait_for_drawn "$trace" "1 verified     0 already set     0 skipped     0 to check" 1 5
seen=$(status_label_of_row "$trace" 0)
[ "$seen" = Verified ] || fail "the plan row reads \"$seen\", expected Verified"
echo "screenshot: $(screenshot changes-plan-report)"
[ "$(probe active-scheme)" = $BALANCED ] || fail "the active scheme is $(probe active-scheme), expected Balanced"
[ "$(recovery_value Plan)" = $HIGH_PERFORMANCE ] || fail "Plan holds \"$(recovery_value Plan)\""
done_and_rescan

echo "Performance: tick Reduce interface motion, review, confirm"
click_until_drawn "$trace" $PERFORMANCE_TAB "Balanced is already active. No change needed."
click_until_drawn "$trace" ${LAYOUT[row1]} "1 selected    /    Review before applying"
review_and_confirm "${LAYOUT[confirm]}" "Confirm changes"
wait_for_drawn "$trace" "Off, verified after all changes." 1 5
seen=$(status_label_of_row "$trace" 0)
[ "$seen" = Verified ] || fail "the motion row reads \"$seen\", expected Verified"
probe animations | grep -qx "controls 0" || fail "Windows reports the controls animation: $(probe animations | head -n 1)"
[ "$(recovery_value Controls)" = on ] || fail "Controls holds \"$(recovery_value Controls)\""
done_and_rescan

echo "Apps: the machine's package store keeps News for new accounts; Weather only this account has"
STORE='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Appx\AppxAllUserStore'
ACCOUNT=$(probe user-sid)
[ -n "$ACCOUNT" ] || fail "the probe read no SID for this account"
for key in "Applications\\$NEWS" "$ACCOUNT\\$NEWS" "$ACCOUNT\\$WEATHER"; do
    run_wine reg add "$STORE\\$key" /f >/dev/null
done

echo "Apps: tick News and Weather, acknowledge, confirm and uninstall"
click_until_drawn "$trace" $APPS_TAB "Remove unused apps"
click_until_drawn "$trace" ${LAYOUT[row0]} "1 selected    /    Review before applying"
click_until_drawn "$trace" ${LAYOUT[row1]} "2 selected    /    Review before applying"
click_until_drawn "$trace" ${LAYOUT[apply]} "I understand local app data may be lost"
wait_for_drawn "$trace" "Microsoft.BingNews   /   Remove the news reader and its feeds from this account. This clears an app you may never open." 1 1
wait_for_drawn "$trace" "Microsoft.BingWeather   /   No other copy stays on this PC: after removal, Revert all can only point to the Store." 1 1
wait_for_drawn "$trace" "Uninstalling can erase local data. Store reinstalls depend on availability and cannot restore unsynced data." 1 1
echo "screenshot: $(screenshot changes-apps-review)"
click_until_drawn "$trace" ${LAYOUT[acknowledge]} "Confirmed   /   Local app data may be lost"
click_until_drawn "$trace" ${LAYOUT[confirm-with-apps]} "Change report" 90
wait_for_drawn "$trace" "2 verified     0 already set     0 skipped     0 to check" 1 5
for position in 0 1; do
    seen=$(status_label_of_row "$trace" $position)
    [ "$seen" = Verified ] || fail "app row $position reads \"$seen\""
done
echo "screenshot: $(screenshot changes-apps-report)"
[ "$(recovery_value Microsoft.BingNews)" = $NEWS ] || fail "the News record holds \"$(recovery_value Microsoft.BingNews)\""
[ "$(recovery_value Microsoft.BingWeather)" = $WEATHER ] || fail "the Weather record holds \"$(recovery_value Microsoft.BingWeather)\""
for package in $NEWS $WEATHER; do
    [ "$(package_state $package)" = removed ] || fail "$package is still $(package_state $package)"
done
done_and_rescan

echo "Recovery: tick Restore previous power plan, review, confirm"
click_until_drawn "$trace" $RECOVERY_TAB "Restore previous power plan"
click_until_drawn "$trace" ${LAYOUT[row0]} "1 selected    /    Review before applying"
review_and_confirm "${LAYOUT[confirm]}" "Confirm changes"
wait_for_drawn "$trace" "1 verified     0 already set     0 skipped     0 to check" 1 5
seen=$(status_label_of_row "$trace" 0)
[ "$seen" = Verified ] || fail "the restore row reads \"$seen\", expected Verified"
echo "screenshot: $(screenshot changes-restore-report)"
! recovery_value Plan >/dev/null || fail "the Plan record is still there: $(recovery_value Plan)"
[ "$(probe active-scheme)" = $HIGH_PERFORMANCE ] || fail "the active scheme is $(probe active-scheme), expected High performance"

probe close
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS after closing"
# What this journey changed in the prefix goes back.
clear_recovery_records
run_wine reg delete "$STORE" /f >/dev/null 2>&1 || true
probe set-animation controls 1 || true
echo "PASS"
