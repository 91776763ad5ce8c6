#!/usr/bin/env bash
# Quillmarsh.exe beside a bare window of the same style and size (bare_window.exe),
# under Wine on a private Xvfb and in a private prefix, in one run:
#   - process start to the first painted pixel, with a fresh wineserver (cold) and
#     with the server and desktop already running; for Quillmarsh also the first
#     paint to the System overview;
#   - CPU time (utime + stime of the Wine process) over 60 s at rest on the live
#     overview, and private memory (RssAnon) after those 60 s (and after 10 minutes
#     with --long), with both programs running side by side;
#   - the size of each executable.
# Start-up runs are interleaved (bare, Quillmarsh, bare, ...), N rounds (5 unless
# told); the rest runs at most 3 rounds, one round with --long. Every figure is
# the median of its rounds.
#
#   benchmarks/bare_window/compare.sh [--rounds N] [--long]
#
# Needs the windows build (cmake --build --preset windows). The prefix is
# build/bench-wine-prefix unless QUILLMARSH_WINEPREFIX names another one that
# tools/wine/prepare-prefix.sh made; never anyone's own prefix.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
rounds=5
long=0
while [ $# -gt 0 ]; do
    case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --long) long=1; shift ;;
    *) echo "usage: $0 [--rounds N] [--long]" >&2; exit 2 ;;
    esac
done

BIN=$ROOT/build/windows/bin
APP=$BIN/Quillmarsh.exe
BARE=$BIN/bare_window.exe
for exe in "$APP" "$BARE"; do
    [ -f "$exe" ] || { echo "error: $exe is missing; run cmake --build --preset windows" >&2; exit 1; }
done

source "$ROOT/tools/setup.sh"
quillmarsh_install_missing
POLLER=$ROOT/build/bare_window/first_pixel
if [ ! -x "$POLLER" ] || [ "$ROOT/benchmarks/bare_window/first_pixel.c" -nt "$POLLER" ]; then
    mkdir -p "$(dirname "$POLLER")"
    cc -O2 -Wall -Wextra -o "$POLLER" "$ROOT/benchmarks/bare_window/first_pixel.c" -lX11
fi

export QUILLMARSH_WINEPREFIX=${QUILLMARSH_WINEPREFIX:-$ROOT/build/bench-wine-prefix}
source "$ROOT/tools/wine/env.sh"
"$ROOT/tools/wine/prepare-prefix.sh"

# A screen wide enough for both windows side by side: Quillmarsh centred, the
# bare window at the left edge during the rest phase.
SCREEN_WIDTH=2880
SCREEN_HEIGHT=1200
start_private_xvfb "${SCREEN_WIDTH}x${SCREEN_HEIGHT}x24"
PIDS=()
cleanup() {
    [ ${#PIDS[@]} -gt 0 ] && kill "${PIDS[@]}" >/dev/null 2>&1 || true
    stop_private_xvfb
}
trap cleanup EXIT

# Screen points of a centred 920 x 666 client, at the height of the screen's
# middle (inside the client whatever the caption's height): 16 units in, the
# window background in every frame once painted; 40 units in, the System
# overview's details panel (background on the busy screen before it).
CLIENT_LEFT=$(((SCREEN_WIDTH - 920) / 2))
MIDDLE=$((SCREEN_HEIGHT / 2))
PAINTED="$((CLIENT_LEFT + 16)) $MIDDLE 0D1119"
OVERVIEW="$((CLIENT_LEFT + 40)) $MIDDLE 19202E"
TIMEOUT=60

# Starts EXE [ARGUMENT...] and waits for its first painted pixel; sets STARTED_MS
# and STARTED_PID.
start_timed() {
    local result
    # shellcheck disable=SC2086
    result=$("$POLLER" $PAINTED $TIMEOUT wine "$@" 2>/dev/null </dev/null) ||
        { echo "error: $(basename "$1") painted nothing in $TIMEOUT s" >&2; exit 1; }
    read -r STARTED_MS STARTED_PID <<<"$result"
    PIDS+=("$STARTED_PID")
}

# Waits for the System overview; prints the milliseconds waited.
wait_overview() {
    # shellcheck disable=SC2086
    "$POLLER" $OVERVIEW $TIMEOUT || { echo "error: the System overview did not appear" >&2; exit 1; }
}

stop_program() {
    kill "$1" 2>/dev/null || true
    while kill -0 "$1" 2>/dev/null; do sleep 0.05; done
    PIDS=()
}

# A console process that keeps the server and the desktop up between the
# programs of a warm start: cmd waiting on a pipe that nobody writes.
start_keeper() {
    KEEPER_FIFO=$(mktemp -u)
    mkfifo "$KEEPER_FIFO"
    wine cmd.exe /c pause <"$KEEPER_FIFO" >/dev/null 2>&1 &
    KEEPER_PID=$!
    exec 7>"$KEEPER_FIFO"
}

stop_keeper() {
    kill "$KEEPER_PID" 2>/dev/null || true
    exec 7>&-
    wait "$KEEPER_PID" 2>/dev/null || true
    rm -f "$KEEPER_FIFO"
}

cold_server() {
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w
}

# The Wine process's CPU seconds (utime + stime).
cpu_seconds() {
    awk -v hz="$(getconf CLK_TCK)" '{ sub(/.*\) /, ""); printf "%.3f\n", ($12 + $13) / hz }' "/proc/$1/stat"
}

# Its private memory, RssAnon, in MB.
private_mb() {
    awk '/^RssAnon:/ { printf "%.1f\n", $2 / 1024 }' "/proc/$1/status"
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

declare -A samples=()
add() { samples[$1]+="$2 "; }
values() { tr ' ' '\n' <<<"${samples[$1]}" | sed '/^$/d'; }

echo "start-up: $rounds interleaved rounds, cold and with the desktop running"
for round in $(seq "$rounds"); do
    for program in bare app; do
        exe=$BARE
        [ $program = app ] && exe=$APP
        cold_server
        start_timed "$exe"
        add "$program.cold" "$STARTED_MS"
        [ $program = app ] && add app.overview "$(wait_overview)"
        start_keeper # the desktop and the server stay up for the next start
        stop_program "$STARTED_PID"
        start_timed "$exe"
        add "$program.warm" "$STARTED_MS"
        [ $program = app ] && wait_overview >/dev/null
        stop_program "$STARTED_PID"
        stop_keeper
    done
    echo "  round $round: bare $(values bare.cold | tail -1) / $(values bare.warm | tail -1) ms," \
        "Quillmarsh $(values app.cold | tail -1) / $(values app.warm | tail -1) ms"
done

rest_seconds=60
[ $long = 1 ] && rest_seconds=600
rest_rounds=$((rounds < 3 ? rounds : 3)) # a minute each
[ $long = 1 ] && rest_rounds=1
echo "at rest: $rest_rounds round(s) of both side by side, ${rest_seconds} s each"
for round in $(seq "$rest_rounds"); do
    cold_server
    start_timed "$APP"
    app_pid=$STARTED_PID
    wait_overview >/dev/null
    start_timed "$BARE" 0 0
    bare_pid=$STARTED_PID
    PIDS=("$app_pid" "$bare_pid")
    sleep 5 # start-up work ends; the rest begins
    app_cpu=$(cpu_seconds "$app_pid")
    bare_cpu=$(cpu_seconds "$bare_pid")
    sleep 60
    add app.cpu "$(awk -v a="$app_cpu" -v b="$(cpu_seconds "$app_pid")" 'BEGIN { printf "%.3f", b - a }')"
    add bare.cpu "$(awk -v a="$bare_cpu" -v b="$(cpu_seconds "$bare_pid")" 'BEGIN { printf "%.3f", b - a }')"
    add app.rss60 "$(private_mb "$app_pid")"
    add bare.rss60 "$(private_mb "$bare_pid")"
    if [ $long = 1 ]; then
        sleep $((rest_seconds - 60))
        add app.rss600 "$(private_mb "$app_pid")"
        add bare.rss600 "$(private_mb "$bare_pid")"
    fi
    kill -0 "$app_pid" && kill -0 "$bare_pid" || { echo "error: a program ended while at rest" >&2; exit 1; }
    echo "  round $round: CPU bare $(values bare.cpu | tail -1) s, Quillmarsh $(values app.cpu | tail -1) s;" \
        "RssAnon bare $(values bare.rss60 | tail -1) MB, Quillmarsh $(values app.rss60 | tail -1) MB"
    stop_program "$app_pid"
    stop_program "$bare_pid"
done
cold_server

# figure, unit, bare key, Quillmarsh key
row() {
    local bare app
    bare=$(values "$3" | median)
    app=$(values "$4" | median)
    awk -v name="$1" -v unit="$2" -v b="$bare" -v a="$app" 'BEGIN {
        ratio = b > 0 ? sprintf("%.2fx", a / b) : "-"
        if (unit == "MB") ratio = ratio sprintf(" (%+.1f MB)", a - b)
        printf "%-46s %12s %12s   %s\n", name, b " " unit, a " " unit, ratio
    }'
}
echo
printf "%-46s %12s %12s   %s\n" "figure (medians)" "bare window" "Quillmarsh" "ratio"
row "start to first painted pixel, cold" ms bare.cold app.cold
row "the same with the desktop running" ms bare.warm app.warm
printf "%-46s %12s %12s\n" "first paint to the System overview" "-" "$(values app.overview | median) ms"
row "CPU over 60 s at rest (1 Hz full repaint)" s bare.cpu app.cpu
row "private memory (RssAnon) after 60 s" MB bare.rss60 app.rss60
if [ $long = 1 ]; then
    row "private memory (RssAnon) after 10 minutes" MB bare.rss600 app.rss600
fi
add bare.size "$(($(stat -c %s "$BARE") / 1024))"
add app.size "$(($(stat -c %s "$APP") / 1024))"
row "exe size" KB bare.size app.size
