#!/usr/bin/env bash
# Overview journey on the X3D desktop profile: the four sub-pages reached with
# "Next" and with the "Gaming checks" and "Performance checks" buttons; the CPU
# card agrees with the machine's own reading of /proc/stat over the same seconds,
# before, under and after a CPU load started beside the program (a figure stays
# only while the machine's reading stays at it), and its bar and
# the suggested next step agree with its figures, while the GPU card reads
# "Unavailable" (Wine has no GPU engine counter); two screenshots a tick apart
# differ in the CPU card and not at all outside the areas a tick repaints; a
# gaming-check shortcut that the shell cannot open shows "Windows could not open
# this shortcut.".
# Nothing here assumes an idle machine: other work may run beside the journey.
source "$(dirname "$0")/lib.sh" "$1"

# Points in canvas units.
load_layout # OVERVIEW_TAB, NEXT
AWAY="460 630"                # no area here
GAMING_CHECKS="123 568"       # the buttons of the live sub-page
PERFORMANCE_CHECKS="325 568"
GAME_MODE="115 225"           # the first gaming-check button
CPU_DOT="53 226"
GPU_DOT="343 226"
RAM_DOT="633 226"
CARD_BODY="40 275"            # inside the CPU card, left of its bar
CARD_BORDER="100 288"         # the border showing below the body
GPU_FIRST_SEGMENT="344 263"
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

# A busy loop per processor this journey may use but one, beside the program;
# ended by stop_cpu_load or on exit. A figure that stays is not repainted, so the
# load leaves one processor to the rest of the machine: the figure moves with it
# instead of resting at 100.0%.
LOAD_PIDS=()
start_cpu_load() {
    local i loops=$(($(nproc) - 1))
    [ $loops -ge 1 ] || loops=1
    for i in $(seq "$loops"); do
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

# The CPU card's figures so far, one a line, without the per cent sign.
cpu_figures() {
    card_values "$1" 32 | sed -n 's/%$//p'
}

# Waits until the CPU card has shown COUNT figures in all. A figure that stays is
# rightly not drawn again: when SECONDS pass without a new one, the machine's own
# reading must have stayed at the figure shown all that time (each second of it
# within CPU_TOLERANCE points), else the card missed a change. Returns 1 after
# such a stay, with STAYED_FIGURE, STAYED_MACHINE (the machine over those seconds)
# and CPU_STAYED=1 set.
CPU_STAYED=0
wait_for_cpu_figures() {
    local log=$1 count=$2 seconds=$3 waited=0 shown now start second tick readings=()
    shown=$(cpu_figures "$log" | wc -l)
    start=$(machine_cpu_ticks)
    second=$start
    while [ "$shown" -lt "$count" ]; do
        if [ $waited -ge $((seconds * 20)) ]; then
            expect_cpu_figure_stays_with_machine "$log" "$seconds" "$start" "${readings[@]}"
            return 1
        fi
        sleep 0.05
        waited=$((waited + 1))
        now=$(cpu_figures "$log" | wc -l)
        if [ "$now" != "$shown" ]; then # a new figure: the stillness starts again
            shown=$now waited=0 start=$(machine_cpu_ticks) readings=()
            second=$start
        elif [ $((waited % 20)) = 0 ]; then
            tick=$(machine_cpu_ticks)
            readings+=("$(machine_cpu_percent "$second" "$tick")")
            second=$tick
        fi
    done
}

# The card showed no new CPU figure for SECONDS since START (a machine_cpu_ticks
# reading); READINGS are the machine's use in each of those seconds.
expect_cpu_figure_stays_with_machine() {
    local log=$1 seconds=$2 start=$3 figure
    shift 3
    figure=$(cpu_figures "$log" | tail -n 1)
    [ -n "$figure" ] || fail "the CPU card showed no figure within $seconds s"
    STAYED_FIGURE=$figure
    STAYED_MACHINE=$(machine_cpu_percent "$start" "$(machine_cpu_ticks)")
    echo "CPU: the card stayed at $figure% for $seconds s; the machine measured $STAYED_MACHINE%, each second $*"
    awk -v f="$figure" -v t=$CPU_TOLERANCE 'BEGIN { for (i = 1; i < ARGC; i++) { d = ARGV[i] - f
                                                     if (d > t || -d > t) exit 1 }
                                                 exit 0 }' "$STAYED_MACHINE" "$@" ||
        fail "the CPU card stayed at $figure% for $seconds s while the machine's reading moved: $STAYED_MACHINE% ($*)"
    CPU_STAYED=1
}

# The machine's own processor time as Wine hands it to the program: busy (user,
# nice and system) and all (those and idle), summed over every processor.
machine_cpu_ticks() {
    awk '$1 == "cpu" { print $2 + $3 + $4, $2 + $3 + $4 + $5; exit }' /proc/stat
}

# The machine's use in per cent between two machine_cpu_ticks readings.
machine_cpu_percent() {
    awk -v start="$1" -v end="$2" 'BEGIN { split(start, s, " "); split(end, e, " ")
        printf "%.1f\n", (e[2] > s[2] ? 100 * (e[1] - s[1]) / (e[2] - s[2]) : 0) }'
}

# Over the next TICKS figures of the CPU card: sets CARD_CPU to their mean and
# MACHINE_CPU to the machine's use over the same seconds, read from /proc/stat
# when the figure before them and the last of them were drawn. When the figure
# stays instead, the figure and the machine's use over the seconds it stayed.
card_and_machine_cpu() {
    local log=$1 ticks=$2 shown start end
    shown=$(cpu_figures "$log" | wc -l)
    if ! wait_for_cpu_figures "$log" $((shown + 1)) 10 ||
        ! { start=$(machine_cpu_ticks) && wait_for_cpu_figures "$log" $((shown + 1 + ticks)) 10; }; then
        CARD_CPU=$STAYED_FIGURE MACHINE_CPU=$STAYED_MACHINE
        return
    fi
    end=$(machine_cpu_ticks)
    CARD_CPU=$(cpu_figures "$log" | sed -n "$((shown + 2)),$((shown + 1 + ticks))p" | awk '{ sum += $1 }
        END { printf "%.1f\n", sum / NR }')
    MACHINE_CPU=$(machine_cpu_percent "$start" "$end")
}

# Fails unless the card's mean CARD is within CPU_TOLERANCE points of the
# machine's MACHINE; PHASE names the moment.
CPU_TOLERANCE=12
expect_card_near_machine() {
    local phase=$1 card=$2 machine=$3
    [ -n "$card" ] && [ -n "$machine" ] || fail "CPU $phase: no figures to compare"
    echo "CPU $phase: the card $card%, the machine $machine% over the same seconds"
    awk -v c="$card" -v m="$machine" -v t=$CPU_TOLERANCE 'BEGIN { d = c - m; exit !(d <= t && -d <= t) }' ||
        fail "CPU $phase: the card showed $card% but the machine measured $machine% (tolerance $CPU_TOLERANCE)"
}

# A screenshot taken while the CPU card showed no new figure (one that falls
# between two repaints), saved as NAME.png.
quiet_screenshot() {
    local log=$1 name=$2 tries=0 before after shot
    while :; do
        before=$(cpu_figures "$log" | wc -l)
        shot=$(screenshot "$name")
        after=$(cpu_figures "$log" | wc -l)
        [ "$before" = "$after" ] && break
        [ $tries -lt 20 ] || fail "the CPU card was repainted during every screenshot"
        tries=$((tries + 1))
    done
    echo "$shot"
}

# A screenshot between two repaints, then checks the CPU bar against the figure
# that frame showed (or the one before, while it is blitted):
# each of the 20 segments stands for 5 per cent, rounded to the nearest segment.
expect_cpu_bar_matches_figure() {
    local log=$1 name=$2 shot figure lit matched
    shot=$(quiet_screenshot "$log" "$name")
    matched=
    for figure in $(cpu_figures "$log" | tail -n 2); do
        lit=$(awk -v v="$figure" 'BEGIN { print (v > 0 ? int((v + 2.5) / 5) : 0) }')
        if { [ "$lit" = 0 ] || [ "$(pixel "$shot" $((32 + 18 + 12 * (lit - 1) + 4)) 263)" = "#89B8FF" ]; } &&
            { [ "$lit" = 20 ] || [ "$(pixel "$shot" $((32 + 18 + 12 * lit + 4)) 263)" = "#2F3B50" ]; }; then
            matched=$figure
        fi
    done
    [ -n "$matched" ] || fail "the CPU bar in $(basename "$shot") matches neither of the figures $(cpu_figures "$log" | tail -n 2 | tr '\n' ' ')"
    echo "screenshot: $shot (bar for $matched%)"
}

# Every suggested next step drawn agrees with the figures of its own frame: memory
# at 90% or more, else the CPU at 85% or more, else this profile's plan advice. A
# figure drawn as exactly 90.0 or 85.0 may stand for a little less.
expect_suggestions_match_figures() {
    local log=$1 problem
    problem=$(awk '
        function figure(line) { sub(/.*DrawTextExW L"/, "", line); sub(/%".*/, "", line)
                                return line ~ /^[0-9.]+$/ ? line + 0 : -1 }
        function advice(memory, processor) {
            return memory ? "Memory use is high." : processor ? "High CPU use." : "Review Balanced under Performance."
        }
        index($0, "[(186,206)-(298,248)]") { cpu = figure($0) }
        index($0, "[(766,206)-(878,248)]") { ram = figure($0) }
        index($0, "[(50,486)-(866,531)]") {
            if (!index($0, "L\"" advice(ram >= 90, cpu >= 85)) && !index($0, "L\"" advice(ram > 90, cpu > 85))) {
                print "CPU " cpu "%, RAM " ram "%, but " $0; bad = 1; exit
            }
            shown++
        }
        END { if (!bad && shown == 0) print "no suggestion was drawn" }' "$log")
    [ -z "$problem" ] || fail "a suggestion disagrees with its frame: $problem"
}

# The client area of SHOT into OUT, with every area a tick repaints (from the
# program's own constants) painted over in one colour.
client_without_live_areas() {
    local shot=$1 out=$2 ox oy w h x y width height draw=()
    read -r ox oy <<<"$WINDOW_ORIGIN"
    read -r w h <<<"$WINDOW_CLIENT"
    while read -r x y width height; do
        draw+=(-draw "rectangle $x,$y $((x + width - 1)),$((y + height - 1))")
    done < <(probe live-areas | sed -n 's/^area //p')
    [ ${#draw[@]} -gt 0 ] || fail "the probe reported no live areas"
    convert "$shot" -crop "${w}x${h}+${ox}+${oy}" +repage -fill magenta "${draw[@]}" "$out"
}

# The number of pixels that differ between two images of one size.
differing_pixels() {
    compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1
}

# Two screenshots a tick apart, until the CPU card differs between them (the
# figure may repeat): outside the areas the tick repaints not one pixel changes.
expect_tick_changes_only_live_areas() {
    local log=$1 tries=0 first second shown cpu ox oy x y width height stayed
    read -r ox oy <<<"$WINDOW_ORIGIN"
    read -r x y width height < <(probe live-areas | sed -n 's/^cpu-card //p')
    cpu="${width}x${height}+$((ox + x))+$((oy + y))"
    first=$(quiet_screenshot "$log" overview-tick-0)
    while :; do
        shown=$(cpu_figures "$log" | wc -l)
        stayed=0
        wait_for_cpu_figures "$log" $((shown + 1)) 10 || stayed=1
        second=$(quiet_screenshot "$log" overview-tick-$((tries + 1)))
        client_without_live_areas "$first" "$E2E_OUT/overview-tick-a.png"
        client_without_live_areas "$second" "$E2E_OUT/overview-tick-b.png"
        [ "$(differing_pixels "$E2E_OUT/overview-tick-a.png" "$E2E_OUT/overview-tick-b.png")" = 0 ] ||
            fail "$(basename "$first") and $(basename "$second") differ outside the areas a tick repaints"
        convert "$first" -crop "$cpu" +repage "$E2E_OUT/overview-tick-cpu-a.png"
        convert "$second" -crop "$cpu" +repage "$E2E_OUT/overview-tick-cpu-b.png"
        [ "$(differing_pixels "$E2E_OUT/overview-tick-cpu-a.png" "$E2E_OUT/overview-tick-cpu-b.png")" = 0 ] || break
        [ $stayed = 0 ] || {
            echo "screenshots: $(basename "$first") and $(basename "$second"), the CPU figure staying with the machine's, differ nowhere outside the live areas"
            return
        }
        [ $tries -lt 10 ] || fail "the CPU card looked the same over 10 ticks"
        tries=$((tries + 1))
        first=$second
    done
    echo "screenshots: $(basename "$first") and $(basename "$second") differ in the CPU card and nowhere outside the live areas"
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
    "2 modules    /    Reported speed  6000 / 6000    /    Page file  automatic"; do
    wait_for_drawn "$trace" "$text" 1 20
done
shot=$(wait_for_pixel $CPU_DOT "#89B8FF" 20 overview-0-live)
echo "screenshot: $shot"
expect_pixel "$shot" $GPU_DOT "#BA97FF"
expect_pixel "$shot" $RAM_DOT "#4FE0C0"
expect_pixel "$shot" $CARD_BODY "#19202E"
expect_pixel "$shot" $CARD_BORDER "#2F3B50"
expect_pixel "$shot" $GPU_FIRST_SEGMENT "#2F3B50"
expect_pixel "$shot" $DETAILS_PANEL "#19202E"
expect_pixel "$shot" $SUGGESTION_PANEL "#1B3151"

echo "a tick changes the cards on screen and nothing outside the areas it repaints"
# The start-up sample only sets the baseline; the ticks then bring figures.
wait_for_cpu_figures "$trace" 1 10 || true # or the first stays, as the machine's reading does
expect_tick_changes_only_live_areas "$trace"

echo "the CPU card follows the machine, before, under and after a load beside the program"
card_and_machine_cpu "$trace" 3
expect_card_near_machine "before the load" "$CARD_CPU" "$MACHINE_CPU"
start_cpu_load
wait_for_cpu_figures "$trace" $(($(cpu_figures "$trace" | wc -l) + 1)) 10 || true # the tick the load began in
card_and_machine_cpu "$trace" 3
expect_card_near_machine "under the load" "$CARD_CPU" "$MACHINE_CPU"
expect_cpu_bar_matches_figure "$trace" overview-cpu-load
stop_cpu_load
wait_for_cpu_figures "$trace" $(($(cpu_figures "$trace" | wc -l) + 1)) 10 || true
card_and_machine_cpu "$trace" 3
expect_card_near_machine "after the load" "$CARD_CPU" "$MACHINE_CPU"
expect_suggestions_match_figures "$trace"
echo "the GPU card stays Unavailable, and no tick repaints a figure that stays"
gpu_values=$(card_values "$trace" 322 | sort -u)
[ "$gpu_values" = "Unavailable" ] || fail "the GPU card showed: $(echo $gpu_values)"
# A whole frame draws the card with its label; the first tick after it draws each
# card once more, then only the figures that change.
gpu_drawn=$(card_values "$trace" 322 | wc -l)
frames=$(drawn_count "$trace" "GPU 3D")
cpu_drawn=$(cpu_figures "$trace" | wc -l)
echo "whole frames $frames, the GPU figure drawn $gpu_drawn times, the CPU figure $cpu_drawn times"
[ "$frames" -ge 1 ] && [ "$gpu_drawn" -ge "$frames" ] && [ "$gpu_drawn" -le $((2 * frames)) ] ||
    fail "the GPU card's figure was drawn $gpu_drawn times with $frames whole frames"
# A figure that stayed with the machine's reading was rightly drawn no more.
[ "$cpu_drawn" -gt $((2 * frames)) ] || [ $CPU_STAYED = 1 ] || fail "the CPU card was not repainted by the ticks"

echo "Next pages through hardware details, gaming checks and performance checks"
click_and_wait_for $NEXT "$HARDWARE_SUBTITLE"
for text in "Hardware details" "Graphics 2" "AMD Radeon(TM) Graphics   /   31.0.24033.1003" "Power plan" \
    "High performance"; do
    wait_for_drawn "$trace" "$text" 1 20
done
[ "$(drawn_count "$trace" "Graphics 3")" = 0 ] || fail "a third adapter row was drawn for two adapters"
shot=$(wait_for_pixel $BELOW_TITLE "#0D1119" 20 overview-1-next)
echo "screenshot: $shot"

click_and_wait_for $NEXT "$GAMING_SUBTITLE"
wait_for_drawn "$trace" "X3D detected. Review Game Mode and keep Game Bar for game recognition." 1 20
wait_for_drawn "$trace" "Multiple adapters detected. Check which GPU each game uses." 1 20
shot=$(wait_for_pixel $FIRST_ROW_BUTTON "#19202E" 20 overview-2-next)
echo "screenshot: $shot"
expect_pixel "$shot" $BELOW_TITLE "#0D1119" # no card here

click_and_wait_for $NEXT "$PERFORMANCE_SUBTITLE"
for text in "Maximum processor state on AC   /   100%     No cap detected here." \
    "Check the preferred adapter for each game." "No common capture apps detected" \
    "Highest CPU use at scan time    /    Individual processes" \
    "dwm     /     1.4% CPU     /     182 MB private RAM" "Task Manager"; do
    wait_for_drawn "$trace" "$text" 1 20
done
shot=$(wait_for_pixel $TASK_MANAGER "#19202E" 20 overview-3-next)
echo "screenshot: $shot"
expect_pixel "$shot" $RIGHT_OF_TASK_MANAGER "#0D1119"
expect_pixel "$shot" $FIRST_ROW_BUTTON "#0D1119"

echo "the Gaming checks button, and a shortcut the shell cannot open"
click_and_wait_for $OVERVIEW_TAB "$LIVE_SUBTITLE"
click_and_wait_for $GAMING_CHECKS "$GAMING_SUBTITLE"
shot=$(wait_for_pixel $FIRST_ROW_BUTTON "#19202E" 20 overview-2-button)
echo "screenshot: $shot"
expect_pixel "$shot" $TASK_MANAGER "#0D1119"
# This prefix has no handler for ms-settings: links, so the shell refuses.
failed_before=$(drawn_count "$trace" "$SHORTCUT_FAILED")
click_at $GAME_MODE
wait_for_drawn "$trace" "$SHORTCUT_FAILED" $((failed_before + 1)) 10
echo "screenshot: $(screenshot overview-shortcut)"
# OK closes the box; what the command changed is painted again: the pressed
# button, no longer hovered.
button_before=$(drawn_count "$trace" "Game Mode")
press_key Return
wait_for_drawn "$trace" "Game Mode" $((button_before + 1)) 10
move_pointer $AWAY

echo "the Performance checks button"
click_and_wait_for $OVERVIEW_TAB "$LIVE_SUBTITLE"
click_and_wait_for $PERFORMANCE_CHECKS "$PERFORMANCE_SUBTITLE"
shot=$(wait_for_pixel $TASK_MANAGER "#19202E" 20 overview-3-button)
echo "screenshot: $shot"
expect_pixel "$shot" $RIGHT_OF_TASK_MANAGER "#0D1119"

probe close
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS after closing"
echo "PASS"
