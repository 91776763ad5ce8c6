#!/usr/bin/env bash
# Overview journey on the X3D desktop profile: the four sub-pages reached with
# "Next" and with the "Gaming checks" and "Performance checks" buttons; the CPU
# card follows a CPU load started beside the program while the GPU card reads
# "Unavailable" (Wine has no GPU engine counter); a gaming-check shortcut that
# the shell cannot open shows "Windows could not open this shortcut.".
source "$(dirname "$0")/lib.sh" "$1"

# Points in canvas units.
AWAY="460 630"                # no area here
OVERVIEW_TAB="100 90"
NEXT="838 569"
GAMING_CHECKS="123 568"       # the buttons of the live sub-page
PERFORMANCE_CHECKS="325 568"
GAME_MODE="115 225"           # the first gaming-check button
CPU_DOT="53 226"
GPU_DOT="343 226"
RAM_DOT="633 226"
CARD_BODY="40 275"            # inside the CPU card, left of its bar
CARD_BORDER="100 288"         # the border showing below the body
GPU_FIRST_SEGMENT="344 263"
CPU_LAST_SEGMENT="282 263"
DETAILS_PANEL="40 430"
SUGGESTION_PANEL="36 520"
BELOW_TITLE="100 250"         # a card on the live sub-page, background elsewhere
FIRST_ROW_BUTTON="40 240"     # inside "Game Mode" on the gaming checks
TASK_MANAGER="40 580"
RIGHT_OF_TASK_MANAGER="300 565"

LIVE_SUBTITLE="Live usage and your latest hardware scan. Select Next for the full specifications."
HARDWARE_SUBTITLE="Last hardware scan. Next opens gaming checks."
GAMING_SUBTITLE="These shortcuts open Windows Settings. Choose changes there."
PERFORMANCE_SUBTITLE="Last scan. These checks are read-only. Rescan to update the list and check power limits."
SHORTCUT_FAILED="Windows could not open this shortcut."

# A busy loop per processor beside the program, ended by stop_cpu_load or on exit.
LOAD_PIDS=()
start_cpu_load() {
    local i
    for i in $(seq "$(nproc)"); do
        (while :; do :; done) &
        LOAD_PIDS+=($!)
    done
}
stop_cpu_load() {
    if [ ${#LOAD_PIDS[@]} -gt 0 ]; then
        kill "${LOAD_PIDS[@]}" >/dev/null 2>&1 || true
        wait "${LOAD_PIDS[@]}" 2>/dev/null || true
    fi
    LOAD_PIDS=()
}
trap 'stop_cpu_load; e2e_cleanup' EXIT

# The values a usage card has shown so far, one a line, by the card's left edge:
# the value is drawn in (x + 154, 206, 112, 42).
card_values() {
    local log=$1 x=$2
    grep -F "[($((x + 154)),206)-($((x + 266)),248)]" "$log" | sed 's/.*DrawTextExW L"\([^"]*\)".*/\1/' || true
}

# Waits up to SECONDS for a CPU card value after the first SKIP ones that meets
# the awk test TEST on its number v (for example "v >= 90"); prints it.
wait_for_cpu_value() {
    local log=$1 skip=$2 test=$3 seconds=$4 waited=0 found
    while :; do
        found=$(card_values "$log" 32 | tail -n +"$((skip + 1))" | sed -n 's/%$//p' |
            awk "{ v = \$1 + 0 } $test { print \$1; exit }")
        [ -n "$found" ] && break
        [ $waited -lt $((seconds * 10)) ] ||
            fail "no CPU value with $test within $seconds s (shown: $(card_values "$log" 32 | tail -n 5 | tr '\n' ' '))"
        sleep 0.1
        waited=$((waited + 1))
    done
    echo "$found"
}

# Clicks at (X, Y) and waits until TEXT has been drawn once more.
click_and_wait_for() {
    local x=$1 y=$2 text=$3 before
    before=$(drawn_count "$trace" "$text")
    click_at "$x" "$y"
    wait_for_drawn "$trace" "$text" $((before + 1))
    move_pointer $AWAY
}

use_profile x3d-desktop
trace=$E2E_OUT/overview-text.log
start_app_tracing_text "$trace"
wait_for_window
[ "$WINDOW_CLIENT" = "920 666" ] || fail "client area is $WINDOW_CLIENT, expected 920 666"
move_pointer $AWAY

echo "live usage after the scan: the cards, the details and the suggestion"
wait_for_drawn "$trace" "$LIVE_SUBTITLE" 1 30
for text in "CPU" "GPU 3D" "RAM in use" "Suggested next step" \
    "8 cores    /    AMD Ryzen 7 7800X3D 8-Core Processor   /   16 threads" \
    "2 modules    /    Reported speed  6000 / 6000    /    Page file  automatic" \
    "Review Balanced under Performance. Your current desktop plan may be worth changing."; do
    wait_for_drawn "$trace" "$text" 1 5
done
shot=$(wait_for_pixel $CPU_DOT "#89B8FF" 10 overview-0-live)
echo "screenshot: $shot"
expect_pixel "$shot" $GPU_DOT "#BA97FF"
expect_pixel "$shot" $RAM_DOT "#4FE0C0"
expect_pixel "$shot" $CARD_BODY "#19202E"
expect_pixel "$shot" $CARD_BORDER "#2F3B50"
expect_pixel "$shot" $GPU_FIRST_SEGMENT "#2F3B50"
expect_pixel "$shot" $DETAILS_PANEL "#19202E"
expect_pixel "$shot" $SUGGESTION_PANEL "#1B3151"

echo "the CPU card follows a load beside the program; GPU stays Unavailable"
# The start-up sample only sets the baseline; the ticks then bring figures.
wait_for_cpu_value "$trace" 0 "v >= 0" 10 >/dev/null
idle=$(wait_for_cpu_value "$trace" 0 "v < 70" 15)
echo "CPU before the load: $idle%"
shown=$(card_values "$trace" 32 | wc -l)
start_cpu_load
loaded=$(wait_for_cpu_value "$trace" "$shown" "v >= 90" 6)
echo "CPU under the load: $loaded%"
wait_for_drawn "$trace" "High CPU use. Check background apps and test Gaming Mode." 1 5
shot=$(wait_for_pixel $CPU_LAST_SEGMENT "#89B8FF" 5 overview-cpu-load)
echo "screenshot: $shot"
shown=$(card_values "$trace" 32 | wc -l)
stop_cpu_load
after=$(wait_for_cpu_value "$trace" "$shown" "v < 70" 10)
echo "CPU after the load: $after%"
gpu_values=$(card_values "$trace" 322 | sort -u)
[ "$gpu_values" = "Unavailable" ] || fail "the GPU card showed: $(echo $gpu_values)"
[ "$(card_values "$trace" 322 | wc -l)" -ge 5 ] || fail "the GPU card was not repainted with the ticks"

echo "Next pages through hardware details, gaming checks and performance checks"
click_and_wait_for $NEXT "$HARDWARE_SUBTITLE"
for text in "Hardware details" "Graphics 2" "AMD Radeon(TM) Graphics   /   31.0.24033.1003" "Power plan" \
    "High performance"; do
    wait_for_drawn "$trace" "$text" 1 5
done
[ "$(drawn_count "$trace" "Graphics 3")" = 0 ] || fail "a third adapter row was drawn for two adapters"
shot=$(wait_for_pixel $BELOW_TITLE "#0D1119" 10 overview-1-next)
echo "screenshot: $shot"

click_and_wait_for $NEXT "$GAMING_SUBTITLE"
wait_for_drawn "$trace" "X3D detected. Review Game Mode and keep Game Bar for game recognition." 1 5
wait_for_drawn "$trace" "Multiple adapters detected. Check which GPU each game uses." 1 5
shot=$(wait_for_pixel $FIRST_ROW_BUTTON "#19202E" 10 overview-2-next)
echo "screenshot: $shot"
expect_pixel "$shot" $BELOW_TITLE "#0D1119" # no card here

click_and_wait_for $NEXT "$PERFORMANCE_SUBTITLE"
for text in "Maximum processor state on AC   /   100%     No cap detected here." \
    "Check the preferred adapter for each game." "No common capture apps detected" \
    "Highest CPU use at scan time    /    Individual processes" \
    "dwm     /     1.4% CPU     /     182 MB private RAM" "Task Manager"; do
    wait_for_drawn "$trace" "$text" 1 5
done
shot=$(wait_for_pixel $TASK_MANAGER "#19202E" 10 overview-3-next)
echo "screenshot: $shot"
expect_pixel "$shot" $RIGHT_OF_TASK_MANAGER "#0D1119"
expect_pixel "$shot" $FIRST_ROW_BUTTON "#0D1119"

echo "the Gaming checks button, and a shortcut the shell cannot open"
click_and_wait_for $OVERVIEW_TAB "$LIVE_SUBTITLE"
click_and_wait_for $GAMING_CHECKS "$GAMING_SUBTITLE"
shot=$(wait_for_pixel $FIRST_ROW_BUTTON "#19202E" 10 overview-2-button)
echo "screenshot: $shot"
expect_pixel "$shot" $TASK_MANAGER "#0D1119"
# This prefix has no handler for ms-settings: links, so the shell refuses.
failed_before=$(drawn_count "$trace" "$SHORTCUT_FAILED")
click_at $GAME_MODE
wait_for_drawn "$trace" "$SHORTCUT_FAILED" $((failed_before + 1)) 10
echo "screenshot: $(screenshot overview-shortcut)"
subtitle_before=$(drawn_count "$trace" "$GAMING_SUBTITLE")
press_key Return # OK closes the box; the page is painted again
wait_for_drawn "$trace" "$GAMING_SUBTITLE" $((subtitle_before + 1)) 10
move_pointer $AWAY

echo "the Performance checks button"
click_and_wait_for $OVERVIEW_TAB "$LIVE_SUBTITLE"
click_and_wait_for $PERFORMANCE_CHECKS "$PERFORMANCE_SUBTITLE"
shot=$(wait_for_pixel $TASK_MANAGER "#19202E" 10 overview-3-button)
echo "screenshot: $shot"
expect_pixel "$shot" $RIGHT_OF_TASK_MANAGER "#0D1119"

probe close
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS after closing"
echo "PASS"
