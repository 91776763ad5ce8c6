#!/usr/bin/env bash
# Gaming Mode crash journey through the real window: two test browsers are
# lowered to Below normal and the record of them is written; the program is then
# ended hard, and its next start offers the record back. Yes restores both
# browsers and removes the record; No removes the record and leaves the
# priorities as they are. A session ended with "End session and restore"
# restores both. Priorities and the record are read by the journeys' own probe.
#
# The Gaming Mode tab is there only when the scan finds an eligible PC, which
# under Wine needs the PowerShell and power stand-ins of tools/standins.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/gaming_lib.sh"

RESTORED_BOTH="2 restored. 0 unresolved. Exited or externally changed processes left alone."
NOTHING_RESTORED="0 restored. 0 unresolved. Exited or externally changed processes left alone."

# Starts the program, lowers the two Chrome test browsers through the page and
# ends the program hard; the record must outlive it.
lower_then_crash() {
    local trace=$1
    start_traced_app "$trace"
    wait_for_unlocked_pages "$trace"
    open_gaming_page "$trace" 2
    start_session_on_chrome "$trace" 2
    expect_priorities chrome.exe below-normal 2
    expect_session_bytes 32
    echo "end Quillmarsh.exe hard"
    gaming_probe kill-app || fail "the program could not be ended"
    wait_app_exit
    [ "$APP_STATUS" != 124 ] || fail "the program still runs after TerminateProcess"
    # Nothing was cleaned up on the way out.
    expect_priorities chrome.exe below-normal 2 5
    expect_session_bytes 32 5
}

# Starts the program again and answers the leftover prompt with KEY.
restart_and_answer() {
    local trace=$1 key=$2
    start_traced_app "$trace"
    answer_dialog "Previous Gaming Mode session" "$key"
}

remove_session_value
start_test_browsers 2 chrome.exe
expect_priorities chrome.exe normal 2

echo "crash, then Yes to the previous session"
lower_then_crash "$E2E_OUT/gaming-crash-1.log"
trace=$E2E_OUT/gaming-crash-yes.log
restart_and_answer "$trace" y
expect_priorities chrome.exe normal 2
expect_session_bytes absent
wait_for_unlocked_pages "$trace"
# The page tells what the review did, and lists the two browsers again.
open_gaming_page "$trace" 2
wait_for_drawn "$trace" "$RESTORED_BOTH" 1
probe close
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS after closing"

echo "crash, then No to the previous session"
lower_then_crash "$E2E_OUT/gaming-crash-2.log"
trace=$E2E_OUT/gaming-crash-no.log
restart_and_answer "$trace" n
expect_session_bytes absent
wait_for_unlocked_pages "$trace"
# No restores nothing: the browsers stay as the crashed run left them, so they are
# not eligible for a new session.
expect_priorities chrome.exe below-normal 2 5
click_at $GAMING_MODE_TAB
wait_for_drawn "$trace" "$NOTHING_RESTORED" 1
wait_for_drawn "$trace" "No eligible processes" 4

echo "a normal session ended with End session and restore"
stop_test_browsers
expect_priorities chrome.exe below-normal 0 # none left
start_test_browsers 2 chrome.exe
expect_priorities chrome.exe normal 2
open_gaming_page "$trace" 2
start_session_on_chrome "$trace" 2
expect_priorities chrome.exe below-normal 2
expect_session_bytes 32
restored=$(drawn_count "$trace" "$RESTORED_BOTH")
listed=$(drawn_prefix_count "$trace" "2 eligible processes")
click_at $(control main-button)
expect_priorities chrome.exe normal 2
expect_session_bytes absent
wait_for_drawn "$trace" "$RESTORED_BOTH" $((restored + 1))
# Back on the browser list, refreshed: the two restored browsers are eligible again.
wait_for_drawn_prefix "$trace" "2 eligible processes" $((listed + 1))
shot=$(screenshot gaming-restored)
echo "screenshot: $shot"

probe close
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS after closing"
stop_test_browsers
echo "PASS"
