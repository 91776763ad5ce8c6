#!/usr/bin/env bash
# Locked-screen journey under plain Wine: without PowerShell the scan finds
# nothing, so after the busy screen the window shows "Changes are locked".
# "Try again" scans again; Tab moves the keyboard focus onto "Try again".
source "$(dirname "$0")/lib.sh" "$1"
use_plain_wine

# Points of the locked screen, in canvas units.
load_layout
TRY_AGAIN_FILL=$(layout_point locked-try-again 9 10)      # "Try again", filled
TRY_AGAIN_RING=$(layout_point locked-try-again 28 2)      # where its focus ring runs, two units inside its top edge
REVERT_ALL_FILL=$(layout_point locked-revert-all 15 10)   # "Revert all", inside its outline
REVERT_ALL_OUTLINE=$(layout_point locked-revert-all 102 0) # its outline, at the middle of its top edge
AWAY="460 630"                                            # no area here

trace=$E2E_OUT/locked_screen-text.log
start_app_tracing_text "$trace"
wait_for_window
[ "$WINDOW_CLIENT" = "920 666" ] || fail "client area is $WINDOW_CLIENT, expected 920 666"
move_pointer $AWAY

echo "the busy screen, then the locked screen"
wait_for_drawn "$trace" "Changes are locked" 1
grep -m1 -nF 'DrawTextExW L"Reading your rig..."' "$trace" >/dev/null || fail "the busy screen was never drawn"
busy_line=$(grep -m1 -nF 'DrawTextExW L"Reading your rig..."' "$trace" | cut -d: -f1)
locked_line=$(grep -m1 -nF 'DrawTextExW L"Changes are locked"' "$trace" | cut -d: -f1)
[ "$busy_line" -lt "$locked_line" ] || fail "the locked screen was drawn before the busy screen"
# Without PowerShell the inventory is what is missing.
for text in "Windows PowerShell and CIM did not answer; Quillmarsh reads this PC through them." \
    "Try again" "Revert all"; do
    [ "$(drawn_count "$trace" "$text")" -ge 1 ] || fail "\"$text\" was not drawn"
done
shot=$(wait_for_pixel $TRY_AGAIN_FILL "#89B8FF" 20 locked)
echo "screenshot: $shot"
expect_pixel "$shot" 100 630 "#0D1119"        # background
expect_pixel "$shot" 700 40 "#0A0E16"         # header band
expect_pixel "$shot" $TRY_AGAIN_RING "#89B8FF" # no focus ring yet
expect_pixel "$shot" $REVERT_ALL_FILL "#19202E"
expect_pixel "$shot" $REVERT_ALL_OUTLINE "#2F3B50"
expect_pixel "$shot" 460 130 "#0D1119"        # no divider, title or tabs on this screen
expect_pixel "$shot" 460 114 "#0D1119"

echo "Tab draws the focus ring around the first area"
click_at $AWAY # gives the window the keyboard focus; nothing is there to press
press_key Tab
shot=$(wait_for_pixel $TRY_AGAIN_RING "#964E1A" 20 focused) # the ring that shows on a filled button
echo "screenshot: $shot"
expect_pixel "$shot" $TRY_AGAIN_FILL "#89B8FF"

echo "a click on Try again brings the busy screen back"
busy_before=$(drawn_count "$trace" "Reading your rig...")
locked_before=$(drawn_count "$trace" "Changes are locked")
click_at $TRY_AGAIN_FILL
wait_for_drawn "$trace" "Reading your rig..." $((busy_before + 1))
wait_for_drawn "$trace" "Changes are locked" $((locked_before + 1))
move_pointer $AWAY
# The locked screen is back and the focus stayed where the player was, on Try again.
shot=$(wait_for_pixel $TRY_AGAIN_RING "#964E1A" 20 rescanned)
echo "screenshot: $shot"
expect_pixel "$shot" $REVERT_ALL_FILL "#19202E"

probe close
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS after closing"
echo "PASS"
