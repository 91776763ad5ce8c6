#!/usr/bin/env bash
# Recovery guards journey on the X3D desktop profile, through the real window.
# With a volatile recovery key (Windows drops it, records and all, at the next
# restart) neither the plan switch nor an app removal changes anything, and the
# report says why. With the recovery key a registry link to another program's key
# the plan switch is refused too, and that key (a DurabilityCheck key of its own
# among it) is left exactly as it was. Then, with a lasting key, News is removed by someone else while
# the removal waits (the profile holds it) and the console host writes a warning
# before the script's answer: the report reads "Already set", no record is kept
# and Revert all has nothing to install.
source "$(dirname "$0")/lib.sh" "$1"

AWAY="460 580"
HIGH_PERFORMANCE=8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c
NEWS=Microsoft.BingNews_4.55.62231.0_x64__8wekyb3d8bbwe
LIVE_SUBTITLE="Live usage and your latest hardware scan. Select Next for the full specifications."
VOLATILE_TEXT="Not changed: the recovery key is volatile, so its record would be lost at restart."
LINKED_TEXT="Not changed: the recovery key is a link to another key, so its record would go there."
use_held_removal_profile # removals wait until HOLD_FILE is deleted

done_and_rescan() {
    click_until_drawn "$trace" ${LAYOUT[report-done]} "$LIVE_SUBTITLE"
}

echo "the prefix before: High performance, News installed, the recovery key volatile"
clear_recovery_records
probe volatile-recovery-key || fail "could not make the recovery key volatile"
[ "$(probe active-scheme)" = $HIGH_PERFORMANCE ] || fail "the profile does not start on High performance"
[ "$(package_state $NEWS)" = installed ] || fail "News is not installed in the profile"
load_layout

trace=$E2E_OUT/recovery_guards-text.log
start_app_tracing_text "$trace"
wait_for_window
move_pointer $AWAY
wait_for_drawn "$trace" "$LIVE_SUBTITLE" 1 60

echo "Performance: the Balanced switch is refused, the user told why"
click_until_drawn "$trace" $PERFORMANCE_TAB "Gaming setup"
tick_review_and_confirm confirm row0
wait_for_drawn "$trace" "0 verified     0 already set     1 skipped     0 to check" 1 90
wait_for_drawn "$trace" "$VOLATILE_TEXT" 1 5
seen=$(status_label_of_row "$trace" 0)
[ "$seen" = Skipped ] || fail "the plan row reads \"$seen\", expected Skipped"
echo "screenshot: $(screenshot recovery-guards-volatile-plan)"
[ "$(probe active-scheme)" = $HIGH_PERFORMANCE ] || fail "the plan was switched to $(probe active-scheme)"
! recovery_value Plan >/dev/null || fail "a Plan record was written: $(recovery_value Plan)"
done_and_rescan

echo "Apps: removing News is refused, the user told why"
click_until_drawn "$trace" $APPS_TAB "Remove unused apps"
told=$(drawn_count "$trace" "$VOLATILE_TEXT")
tick_review_and_confirm confirm-with-apps row0
wait_for_drawn "$trace" "0 verified     0 already set     0 skipped     1 to check" 1 90
wait_for_drawn "$trace" "$VOLATILE_TEXT" $((told + 1)) 5
seen=$(status_label_of_row "$trace" 0)
[ "$seen" = Check ] || fail "the News row reads \"$seen\", expected Check"
echo "screenshot: $(screenshot recovery-guards-volatile-app)"
[ ! -e "$HOLD_FILE" ] || fail "the removal script ran"
[ "$(package_state $NEWS)" = installed ] || fail "News is $(package_state $NEWS)"
! recovery_value Microsoft.BingNews >/dev/null || fail "a News record was written"
done_and_rescan

echo "the recovery key a link to another program's key: the Balanced switch is refused, that key untouched"
probe linked-recovery-key || fail "could not make the recovery key a link"
theirs=$(probe other-program-key) || fail "the other program's key cannot be read"
[ "$theirs" = "$(printf 'Theme=dark\nDurabilityCheck\\\nDurabilityCheck\\Kept=theirs')" ] ||
    fail "the other program's key starts as: $theirs"
click_until_drawn "$trace" $PERFORMANCE_TAB "Gaming setup"
summaries=$(drawn_count "$trace" "0 verified     0 already set     1 skipped     0 to check")
tick_review_and_confirm confirm row0
wait_for_drawn "$trace" "0 verified     0 already set     1 skipped     0 to check" $((summaries + 1)) 90
wait_for_drawn "$trace" "$LINKED_TEXT" 1 5
seen=$(status_label_of_row "$trace" 0)
[ "$seen" = Skipped ] || fail "the plan row reads \"$seen\", expected Skipped"
echo "screenshot: $(screenshot recovery-guards-linked-plan)"
[ "$(probe active-scheme)" = $HIGH_PERFORMANCE ] || fail "the plan was switched to $(probe active-scheme)"
after=$(probe other-program-key) || fail "the other program's key is gone"
[ "$after" = "$theirs" ] || fail "the other program's key was changed: $after"
probe unlink-recovery-key || fail "could not delete the link"
done_and_rescan

echo "a lasting key; News removed by someone else while its removal waits, a warning before the answer"
clear_recovery_records
click_until_drawn "$trace" $APPS_TAB "Remove unused apps"
tick_review_and_confirm confirm-with-apps row0
waited=0
while [ ! -s "$HOLD_FILE" ]; do
    [ $waited -lt 900 ] || fail "the removal never started"
    sleep 0.1
    waited=$((waited + 1))
done
[ "$(recovery_value Microsoft.BingNews)" = $NEWS ] || fail "no News record before the removal"
sed -i "s/^$NEWS installed/$NEWS removed/; s/^\[packages\]\$/[packages]\n*warning The package is being serviced./" \
    "$STANDIN_PROFILE"
[ "$(package_state $NEWS)" = removed ] || fail "the profile does not read News as removed"
rm -f "$HOLD_FILE"
wait_for_drawn "$trace" "0 verified     1 already set     0 skipped     0 to check" 1 90
wait_for_drawn "$trace" "Already absent from this account. No uninstall needed." 1 5
seen=$(status_label_of_row "$trace" 0)
[ "$seen" = "Already set" ] || fail "the News row reads \"$seen\", expected Already set"
[ "$(drawn_count "$trace" "Removed from this account. Verified absent.")" = 0 ] ||
    fail "the report claims the removal as verified"
echo "screenshot: $(screenshot recovery-guards-warning-report)"
! recovery_value Microsoft.BingNews >/dev/null || fail "the News record was kept: $(recovery_value Microsoft.BingNews)"
done_and_rescan

echo "Revert all has nothing to install"
click_until_drawn "$trace" $RECOVERY_TAB "Restore settings"
click_until_drawn "$trace" ${LAYOUT[revert-all]} "No recorded changes to revert" 60
[ "$(drawn_count "$trace" "Confirm revert all")" = 0 ] || fail "Revert all offers something to confirm"
echo "screenshot: $(screenshot recovery-guards-revert-all)"
[ "$(package_state $NEWS)" = removed ] || fail "News is $(package_state $NEWS)"

probe close
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS after closing"
clear_recovery_records
echo "PASS"
