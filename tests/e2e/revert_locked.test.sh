#!/usr/bin/env bash
# Revert all from the locked screen: the build 19045 profile is not eligible, and
# a "Plan" record of Power saver is left from before while Balanced is active.
# "Revert all" on the locked screen opens the recovery review, and "Confirm revert
# all" restores the plan and clears the record. The scheme is read through the
# probe, the record by reg query.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/revert_lib.sh"

AWAY="460 630"

# The 19045 profile as it is, but on Balanced: the switch the record remembers.
profile=$E2E_OUT/build-19045-balanced.profile
sed "s/^active=.*/active=$BALANCED/" "$E2E_ROOT/tools/standins/profiles/build-19045.profile" >"$profile"
grep -qx "active=$BALANCED" "$profile" || fail "the Balanced profile was not made"
use_profile "$profile"

echo "the prefix before: Balanced active, a Plan record of Power saver"
clear_recovery_records
run_wine reg add "$RECOVERY_KEY" /v Plan /t REG_SZ /d $POWER_SAVER /f >/dev/null || fail "could not write the Plan record"
[ "$(recovery_value Plan)" = $POWER_SAVER ] || fail "the Plan record reads \"$(recovery_value Plan)\""
[ "$(probe active-scheme)" = $BALANCED ] || fail "the profile does not start on Balanced"

trace=$E2E_OUT/revert_locked-text.log
start_app_tracing_text "$trace"
wait_for_window
move_pointer $AWAY
wait_for_drawn "$trace" "Changes are locked" 1 60
# The locked screen says which requirement this PC misses.
wait_for_drawn "$trace" "This PC runs Windows 10 (build 19045); Quillmarsh needs Windows 11." 1 5
echo "screenshot: $(screenshot revert-locked-screen)"

echo "Revert all from the locked screen"
click_until_drawn "$trace" $LOCKED_REVERT_ALL "Review all changes" 60
wait_for_drawn "$trace" "Switch from Balanced to Power saver. This system-wide switch can change power use and sleep timings." 1 5
expect_recovery_labels "$trace" 1 Restore
wait_for_drawn "$trace" "Confirm revert all" 1 5
echo "screenshot: $(screenshot revert-locked-review)"

echo "Confirm revert all"
confirm_revert_all "$trace"
wait_for_drawn "$trace" "Restored Power saver. This system-wide switch can change power use and sleep timings." 1 5
expect_recovery_labels "$trace" 1 Verified
echo "screenshot: $(screenshot revert-locked-report)"
[ "$(probe active-scheme)" = $POWER_SAVER ] || fail "the active scheme is $(probe active-scheme), expected Power saver"
expect_no_recovery_values

click_until_drawn "$trace" ${LAYOUT[recovery-done]} "Changes are locked" 60
probe close
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS after closing"
clear_recovery_records
echo "PASS"
