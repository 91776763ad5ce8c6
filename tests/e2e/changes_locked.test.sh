#!/usr/bin/env bash
# Locked package journey: the X3D desktop profile with Microsoft News locked, so
# its removal fails. The report reads "Check" for it, its recovery record keeps
# the full name (written before the removal was tried) and the stand-in's profile
# still lists the package as installed.
source "$(dirname "$0")/lib.sh" "$1"

AWAY="460 580"
NEWS=Microsoft.BingNews_4.55.62231.0_x64__8wekyb3d8bbwe
LIVE_SUBTITLE="Live usage and your latest hardware scan. Select Next for the full specifications."

profile=$E2E_OUT/x3d-desktop-news-locked.profile
sed "s/^$NEWS installed copy\$/$NEWS installed copy locked/" "$E2E_ROOT/tools/standins/profiles/x3d-desktop.profile" >"$profile"
grep -qx "$NEWS installed copy locked" "$profile" || fail "the locked profile was not made"
use_profile "$profile"
clear_recovery_records
[ "$(package_state $NEWS)" = installed ] || fail "News is not installed in the profile"
load_layout

trace=$E2E_OUT/changes_locked-text.log
start_app_tracing_text "$trace"
wait_for_window
move_pointer $AWAY
wait_for_drawn "$trace" "$LIVE_SUBTITLE" 1 60

echo "Apps: tick the locked News, acknowledge, confirm and uninstall"
click_until_drawn "$trace" $APPS_TAB "Remove unused apps"
click_until_drawn "$trace" ${LAYOUT[row0]} "1 selected    /    Review before applying"
click_until_drawn "$trace" ${LAYOUT[apply]} "I understand local app data may be lost"
click_until_drawn "$trace" ${LAYOUT[acknowledge]} "Confirmed   /   Local app data may be lost"
click_until_drawn "$trace" ${LAYOUT[confirm-with-apps]} "Change report" 90
wait_for_drawn "$trace" "0 verified     0 already set     0 skipped     1 to check" 1 5
label=$(status_label_of_row "$trace" 0)
[ "$label" = Check ] || fail "the News row reads \"$label\", expected Check"
wait_for_drawn "$trace" "Windows did not confirm the requested state. Allow time for completion, then rescan." 1 1
echo "screenshot: $(screenshot changes-locked-report)"
[ "$(recovery_value Microsoft.BingNews)" = $NEWS ] || fail "the News record holds \"$(recovery_value Microsoft.BingNews)\""
[ "$(package_state $NEWS)" = installed ] || fail "News is $(package_state $NEWS) in the profile"

probe close
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS after closing"
clear_recovery_records
echo "PASS"
