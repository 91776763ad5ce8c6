#!/usr/bin/env bash
# Benchmark back to the changes, on the X3D desktop profile: Before is imported
# through the real open-file dialog, then Windows Balanced is applied and
# verified, then an After 5% slower. The frame-time sub-page says "worse",
# names the change made since Before, and its one button opens Restore settings
# with exactly that setting ticked, read from the window's tree by another
# process as a screen reader reads it. Nothing is restored until the review is
# confirmed, as always; once it is, the change is no longer listed. The plan is
# read from the prefix itself (probe active-scheme) and the record from the
# registry.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/benchmark_lib.sh" # IMPORT_BEFORE, IMPORT_AFTER, import_through_dialog

load_layout
AWAY="460 540"
LIVE_SUBTITLE="Live usage and your latest hardware scan. Select Next for the full specifications."
BALANCED=381b4222-f694-41f0-9685-ff5bb260df2e
HIGH_PERFORMANCE=8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c
PUSH_BUTTON=43
CHECK_BOX=44
CHECKED=0x10
WORSE_NAMED="Worse after Windows Balanced. Undo in Restore settings ticks it for review, or use Revert all."
WORSE_UNNAMED="Worse after the change. To undo it, open Restore settings, or use Revert all."
CHANGED="Changed since Before: Windows Balanced"
UNDO="Undo in Restore settings"

captures=$E2E_OUT/benchmark-changes-captures
new_captures "$captures"

# The line of the child named NAME in the tree ("CHILD|ROLE|STATE|NAME|DESCRIPTION|ACTION|X Y W H").
child_named() {
    awk -F'|' -v name="$2" '$4 == name { print; found = 1; exit } END { exit !found }' <<<"$1"
}
field() {
    cut -d'|' -f"$2" <<<"$1"
}

# "Done and rescan" on a report, back to the System overview.
done_and_rescan() {
    click_until_drawn "$trace" ${LAYOUT[report-done]} "$LIVE_SUBTITLE" 90
}

# The Benchmark tab, then its frame-time sub-page, showing TEXT.
open_frame_times() {
    click_until_drawn "$trace" $BENCHMARK_TAB "Record a baseline before changing settings"
    click_until_drawn "$trace" $NEXT "$1"
}

echo "the prefix before: High performance, no records"
clear_recovery_records
[ "$(probe active-scheme)" = $HIGH_PERFORMANCE ] || fail "the profile does not start on High performance"

trace=$E2E_OUT/benchmark_changes-text.log
start_app_tracing_text "$trace"
wait_for_window
move_pointer $AWAY
wait_for_drawn "$trace" "$LIVE_SUBTITLE" 1 60

echo "Import Before through the open-file dialog"
open_frame_times "Frame times"
import_through_dialog "$IMPORT_BEFORE" "$captures/before.csv"
wait_for_drawn "$trace" "Before    /    4265 intervals    /    36.2 s    /    csgo.exe" 1

echo "Performance: Windows Balanced, reviewed, confirmed and verified"
click_until_drawn "$trace" $PERFORMANCE_TAB "Gaming setup"
tick_review_and_confirm confirm row0
wait_for_drawn "$trace" "1 verified     0 already set     0 skipped     0 to check" 1 90
[ "$(probe active-scheme)" = $BALANCED ] || fail "the active scheme is $(probe active-scheme), expected Balanced"
done_and_rescan

echo "Import After, 5% slower: worse, and the change since Before is named"
open_frame_times "$CHANGED"
import_through_dialog "$IMPORT_AFTER" "$captures/slower.csv"
wait_for_drawn "$trace" "After    /    4265 intervals    /    38.0 s    /    csgo.exe" 1
wait_for_drawn "$trace" "$WORSE_NAMED" 1 60
grep -qE 'DrawTextExW L"[-+][0-9.]+ worse"' "$trace" || fail "no row reads \"worse\""
echo "screenshot: $(screenshot benchmark-changes-worse)"

echo "the screen reader reads the list, the status and the button"
tree=$(probe accessible) || fail "the probe got no accessible object for the window"
echo "$tree" >"$E2E_OUT/benchmark_changes-worse-tree.txt"
child_named "$tree" "$CHANGED" >/dev/null || fail "the screen reader does not read \"$CHANGED\""
child_named "$tree" "$WORSE_NAMED" >/dev/null || fail "the screen reader does not read the status"
line=$(child_named "$tree" "$UNDO") || fail "no \"$UNDO\" button in the tree"
[ "$(field "$line" 2)" = $PUSH_BUTTON ] || fail "\"$UNDO\" has role $(field "$line" 2)"
[ "$(field "$line" 5)" = "Opens Restore settings with Windows Balanced ticked. Nothing changes until you review and confirm." ] ||
    fail "\"$UNDO\" is described as \"$(field "$line" 5)\""
[ "$(field "$line" 6)" = Press ] || fail "\"$UNDO\" is not pressable: $line"

echo "the button opens Restore settings with exactly that setting ticked"
selected=$(drawn_count "$trace" "1 selected    /    Review before applying")
probe accessible-do "$UNDO" || fail "\"$UNDO\" had no default action"
wait_for_drawn "$trace" "1 selected    /    Review before applying" $((selected + 1)) 20
tree=$(probe accessible)
echo "$tree" >"$E2E_OUT/benchmark_changes-restore-tree.txt"
child_named "$tree" "Restore settings" >/dev/null || fail "the screen is not Restore settings"
line=$(child_named "$tree" "Restore previous power plan") || fail "no plan row on Restore settings"
[ "$(field "$line" 2)" = $CHECK_BOX ] || fail "the plan row has role $(field "$line" 2)"
[ $(($(field "$line" 3) & CHECKED)) -ne 0 ] || fail "the plan row is not ticked: $line"
ticked=0
while IFS='|' read -r _ role state _; do
    [ "$role" = $CHECK_BOX ] && [ $((state & CHECKED)) -ne 0 ] && ticked=$((ticked + 1))
done <<<"$tree"
[ "$ticked" = 1 ] || fail "$ticked rows are ticked, expected only the plan"
echo "screenshot: $(screenshot benchmark-changes-restore-ticked)"
[ "$(probe active-scheme)" = $BALANCED ] || fail "the plan changed before any review: $(probe active-scheme)"
[ "$(recovery_value Plan)" = $HIGH_PERFORMANCE ] || fail "Plan holds \"$(recovery_value Plan)\""

echo "the review and its confirmation, as always"
click_until_drawn "$trace" ${LAYOUT[apply]} "Review your changes"
click_until_drawn "$trace" ${LAYOUT[confirm]} "Change report" 90
wait_for_drawn "$trace" "1 verified     0 already set     0 skipped     0 to check" 2 5
[ "$(probe active-scheme)" = $HIGH_PERFORMANCE ] || fail "the active scheme is $(probe active-scheme), expected High performance"
! recovery_value Plan >/dev/null || fail "the Plan record is still there: $(recovery_value Plan)"
done_and_rescan

echo "put back, it is no longer a change since Before"
open_frame_times "$WORSE_UNNAMED"
tree=$(probe accessible)
! child_named "$tree" "$CHANGED" >/dev/null || fail "the restored plan is still listed"
! child_named "$tree" "$UNDO" >/dev/null || fail "\"$UNDO\" is still offered"

probe close
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS after closing"
clear_recovery_records
echo "PASS"
