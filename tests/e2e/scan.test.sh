#!/usr/bin/env bash
# Scan journey with the Wine stand-ins: on the X3D desktop profile the start-up
# scan completes and the window leaves the busy screen for the unlocked Overview;
# on a PC with build 19045 the same scan ends on "Changes are locked".
source "$(dirname "$0")/lib.sh" "$1"

load_layout
CURRENT_TAB_PILL=$(layout_point tab0 8 19) # inside the current tab's pill, left of its label
TAB_BAND="20 90"                           # the tab band left of the first tab
TRY_AGAIN_FILL=$(layout_point locked-try-again 9 10)

echo "X3D desktop on High performance: the scan unlocks the pages"
use_profile x3d-desktop
trace=$E2E_OUT/scan-x3d-text.log
start_app_tracing_text "$trace"
wait_for_window
wait_for_drawn "$trace" "System overview" 1 30
grep -qF 'DrawTextExW L"Reading your rig..."' "$trace" || fail "the busy screen was never drawn"
[ "$(drawn_count "$trace" "Changes are locked")" = 0 ] || fail "the X3D desktop was shown as locked"
wait_for_drawn "$trace" "AMD X3D    /    High performance" 1
shot=$(wait_for_pixel $CURRENT_TAB_PILL "#89B8FF" 20 scan-x3d)
echo "screenshot: $shot"
expect_pixel "$shot" $TAB_BAND "#19202E"
probe close
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS after closing"

echo "build 19045: the same scan ends on the locked screen"
use_profile build-19045
trace=$E2E_OUT/scan-19045-text.log
start_app_tracing_text "$trace"
wait_for_window
wait_for_drawn "$trace" "Changes are locked" 1 30
[ "$(drawn_count "$trace" "System overview")" = 0 ] || fail "build 19045 showed the Overview"
shot=$(wait_for_pixel $TRY_AGAIN_FILL "#89B8FF" 20 scan-19045)
echo "screenshot: $shot"
probe close
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS after closing"
echo "PASS"
