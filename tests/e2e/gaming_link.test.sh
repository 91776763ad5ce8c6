#!/usr/bin/env bash
# Gaming Mode link journey through the real window: with two test browsers
# lowered, "Link window" counts down, a game window brought to the front within
# the eight seconds is linked, and closing it ends the session within two timer
# ticks: both browsers are Normal again and the record is gone, as the journeys'
# own probe reads them.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/gaming_lib.sh"

GAME_TITLE="Quillmarsh journey game"
COUNTDOWN_START="Switch to your game now. Linking the foreground window in 8 seconds."
LINKED="Linked to the selected window. Closing it ends this session."
RESTORED_BOTH="2 restored. 0 unresolved. Exited or externally changed processes left alone."
HEADLINE_PREFIX="60 min remaining    /    2 tracked processes"
GAME_PID=

remove_session_value
start_test_browsers 2 chrome.exe
expect_priorities chrome.exe normal 2

trace=$E2E_OUT/gaming-link.log
start_traced_app "$trace"
wait_for_unlocked_pages "$trace"
open_gaming_page "$trace" 2
start_session_on_chrome "$trace" 2
expect_priorities chrome.exe below-normal 2
expect_session_bytes 32

echo "Link window, then a game window in front within the eight seconds"
click_at $(control link)
wait_for_drawn "$trace" "$COUNTDOWN_START" 1 5
run_wine_logging "$E2E_OUT/game-window.stderr" "$E2E_BIN/quillmarsh_gaming_probe.exe" game-window "$GAME_TITLE" >/dev/null &
GAME_PID=$!
game=$(wait_for_dialog "$GAME_TITLE")
xdotool windowactivate --sync "$game" 2>/dev/null || xdotool windowfocus --sync "$game" 2>/dev/null || true
wait_for_drawn "$trace" "$LINKED" 1 15
[ "$(drawn_count "$trace" "No window linked. Try again and switch to your game within eight seconds.")" = 0 ] ||
    fail "the game window was not the one linked"
expect_priorities chrome.exe below-normal 2 2

echo "close the game window: the session ends within two ticks"
# While the session runs every tick repaints its headline; the tick that ends it
# draws the summary instead. So at most one headline may come between the moment
# the window is gone and the summary. (Wine here takes about two seconds from
# WM_CLOSE until the window no longer exists; the probe waits for that.)
[ "$(drawn_prefix_count "$trace" "$HEADLINE_PREFIX")" -gt 0 ] || fail "no session headline was drawn"
gone_after=$(gaming_probe close-and-wait-gone "$GAME_TITLE" 20) || fail "the game window did not close"
closed_at=$(wc -l <"$trace")
echo "the game window was gone ${gone_after} ms after WM_CLOSE"
wait "$GAME_PID" 2>/dev/null || true
GAME_PID=
wait_for_drawn "$trace" "$RESTORED_BOTH" 1 15
summary_at=$(grep -nF "DrawTextExW L\"$RESTORED_BOTH\"" "$trace" | head -n 1 | cut -d: -f1)
headlines=0
if [ "$summary_at" -gt "$closed_at" ]; then
    headlines=$(sed -n "$((closed_at + 1)),${summary_at}p" "$trace" | grep -c 'DrawTextExW L"[0-9]* min remaining' || true)
fi
echo "session headlines drawn between the close and the end: $headlines"
[ "$headlines" -le 1 ] || fail "the session ended $((headlines + 1)) ticks after the linked window closed"
expect_priorities chrome.exe normal 2 5
expect_session_bytes absent 5

probe close
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS after closing"
stop_test_browsers
echo "PASS"
