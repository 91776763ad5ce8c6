#!/usr/bin/env bash
# Two places where a click used to lead nowhere, on the X3D desktop profile:
# - the pager's top row of pixels lies on the bottom edge of the fourth row of a
#   change list; a click there turns the page, it does not tick the row;
# - when the review's own scan finds the PC no longer eligible, the locked screen
#   shows over the review; its "Revert all" opens the recovery review there too.
source "$(dirname "$0")/lib.sh" "$1"

AWAY="460 580"
LIVE_SUBTITLE="Live usage and your latest hardware scan. Select Next for the full specifications."

clear_recovery_records
load_layout
read -r next_x next_y next_width next_height <<<"${LAYOUT_BOX[pager-next]}"
read -r row_x row_y row_width row_height <<<"${LAYOUT_BOX[row3]}"
[ $next_y -lt $((row_y + row_height)) ] || fail "the pager and the fourth row no longer overlap"

trace=$E2E_OUT/dead_ends-text.log
start_app_tracing_text "$trace"
wait_for_window
move_pointer $AWAY
wait_for_drawn "$trace" "$LIVE_SUBTITLE" 1 60

echo "Apps: seven rows, two pages; a click on the pager's top row"
click_until_drawn "$trace" $APPS_TAB "1 / 2"
before=$(drawn_count "$trace" "2 / 2")
click_at $((next_x + next_width / 2)) $next_y
wait_for_drawn "$trace" "2 / 2" $((before + 1)) 20
move_pointer $AWAY
[ "$(drawn_count "$trace" "1 selected    /    Review before applying")" = 0 ] ||
    fail "the click on the pager's top row ticked the row under it"
echo "screenshot: $(screenshot dead-ends-pager)"

echo "the review's scan finds the PC on Windows 10: the locked screen over the review"
click_until_drawn "$trace" ${LAYOUT[pager-previous]} "1 / 2"
click_until_drawn "$trace" ${LAYOUT[row0]} "1 selected    /    Review before applying"
sed -i 's/^build=.*/build=19045/' "$STANDIN_PROFILE"
grep -qx 'build=19045' "$STANDIN_PROFILE" || fail "the profile was not changed"
click_until_drawn "$trace" ${LAYOUT[apply]} "Changes are locked" 90
wait_for_drawn "$trace" "Review all changes" 0 1
[ "$(drawn_count "$trace" "Review all changes")" = 0 ] || fail "the recovery review was drawn too early"
echo "screenshot: $(screenshot dead-ends-locked-review)"

echo "Revert all on that locked screen opens the recovery review"
click_until_drawn "$trace" ${LAYOUT[locked-revert-all]} "Review all changes" 60
wait_for_drawn "$trace" "No recorded changes to revert" 1 5
echo "screenshot: $(screenshot dead-ends-recovery-review)"
click_until_drawn "$trace" ${LAYOUT[recovery-cancel]} "Changes are locked"

probe close
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS after closing"
echo "PASS"
