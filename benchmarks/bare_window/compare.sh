#!/usr/bin/env bash
# Quillmarsh.exe beside a bare window of the same style, size and link options
# (bare_window.exe), under Wine, each program in a private prefix of its own and
# on a private Xvfb of its own, so each has its own wineserver and X server:
#   - process start to the first painted pixel of its own window, with a fresh
#     wineserver (cold) and with the server and desktop already running (a
#     session that has run the program once), and the part of it after the X
#     server mapped the window; for Quillmarsh also the first paint to the
#     System overview;
#   - at rest on the live overview, both running at once: the thread CPU time in
#     nanoseconds (/proc/PID/task/*/schedstat) over 60 s of the Wine process, its
#     wineserver and its X server, each and added up, and the private memory
#     (RssAnon) after those 60 s (and after 10 minutes with --long);
#   - the size of each executable.
# Start-up runs are interleaved, the order alternating from round to round (bare
# first, then Quillmarsh first, ...), N cold rounds and then N with the desktop
# running (5 unless told), each start only once the one before has ended; the
# rest runs at most 3 rounds, one round with --long, and starts the two in the
# same alternating order. Every figure is the median of its rounds; the start-up ratios
# come with their 95 % intervals, so a long series (--start-only --rounds 200)
# can tell a few per cent from the scatter of Wine's process start.
#
#   benchmarks/bare_window/compare.sh [--rounds N] [--long] [--start-only]
#
# Needs the windows build (cmake --build --preset windows). The prefixes are
# build/bench-wine-prefix (Quillmarsh) and build/bench-wine-prefix-bare, both
# made by tools/wine/prepare-prefix.sh; never anyone's own prefix.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
rounds=5
long=0
start_only=0
while [ $# -gt 0 ]; do
    case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --long) long=1; shift ;;
    --start-only) start_only=1; shift ;;
    *) echo "usage: $0 [--rounds N] [--long] [--start-only]" >&2; exit 2 ;;
    esac
done

BIN=$ROOT/build/windows/bin
declare -A EXE=([app]=$BIN/Quillmarsh.exe [bare]=$BIN/bare_window.exe)
declare -A NAME=([app]=Quillmarsh [bare]="bare window")
for exe in "${EXE[@]}"; do
    [ -f "$exe" ] || { echo "error: $exe is missing; run cmake --build --preset windows" >&2; exit 1; }
done

source "$ROOT/tools/setup.sh"
quillmarsh_install_missing
POLLER=$ROOT/build/bare_window/first_pixel
if [ ! -x "$POLLER" ] || [ "$ROOT/benchmarks/bare_window/first_pixel.c" -nt "$POLLER" ]; then
    mkdir -p "$(dirname "$POLLER")"
    cc -O2 -Wall -Wextra -o "$POLLER" "$ROOT/benchmarks/bare_window/first_pixel.c" -lX11
fi
source "$ROOT/tools/wine/env.sh"

declare -A PREFIX=([app]=$ROOT/build/bench-wine-prefix [bare]=$ROOT/build/bench-wine-prefix-bare)
declare -A XDISPLAY=() XPID=()
SCREEN=1920x1200x24

# The program's own prefix and display for what follows.
use() {
    export WINEPREFIX=${PREFIX[$1]}
    export DISPLAY=${XDISPLAY[$1]:-}
}

PIDS=()
cleanup() {
    [ ${#PIDS[@]} -gt 0 ] && kill "${PIDS[@]}" >/dev/null 2>&1 || true
    for program in app bare; do
        use "$program"
        end_wine_session
        if [ -n "${XPID[$program]:-}" ]; then
            kill "${XPID[$program]}" >/dev/null 2>&1 || true
            wait "${XPID[$program]}" 2>/dev/null || true
        fi
    done
}
trap cleanup EXIT

for program in app bare; do
    QUILLMARSH_XVFB_PID=
    start_private_xvfb "$SCREEN"
    XDISPLAY[$program]=$DISPLAY
    XPID[$program]=$QUILLMARSH_XVFB_PID
    use "$program"
    QUILLMARSH_WINEPREFIX=$WINEPREFIX "$ROOT/tools/wine/prepare-prefix.sh"
done
QUILLMARSH_XVFB_PID= # each display is ended by cleanup, not by end_wine_session's caller

# Screen points of a centred 920 x 666 client, at the height of the screen's
# middle (inside the client whatever the caption's height): 16 units in, the
# window background in every frame once painted; 40 units in, the System
# overview's details panel (background on the busy screen before it).
CLIENT_LEFT=$(((1920 - 920) / 2))
MIDDLE=$((1200 / 2))
PAINTED="$((CLIENT_LEFT + 16)) $MIDDLE 0D1119"
OVERVIEW="$((CLIENT_LEFT + 40)) $MIDDLE 19202E"
TIMEOUT=60

# Starts PROGRAM (app or bare) in its prefix, with the scripts' fixed layout
# (QUILLMARSH_WINE, tools/wine/env.sh: a long series makes thousands of starts,
# and a randomised one fails now and then), and waits for the first painted
# pixel on its own display; sets STARTED_MS, STARTED_PID and PAINTED_MS, the part
# of STARTED_MS after the X server mapped the window (its first paint).
start_timed() {
    local result
    use "$1"
    # shellcheck disable=SC2086
    result=$("$POLLER" $PAINTED $TIMEOUT "${QUILLMARSH_WINE[@]}" "${EXE[$1]}" 2>/dev/null </dev/null) ||
        { echo "error: ${NAME[$1]} painted nothing in $TIMEOUT s" >&2; exit 1; }
    local shown
    read -r STARTED_MS STARTED_PID shown <<<"$result"
    PAINTED_MS=$(awk -v all="$STARTED_MS" -v shown="$shown" 'BEGIN { printf "%.1f\n", shown < 0 ? -1 : all - shown }')
    PIDS+=("$STARTED_PID")
}

# Waits for the System overview on Quillmarsh's display; prints the milliseconds waited.
wait_overview() {
    use app
    # shellcheck disable=SC2086
    "$POLLER" $OVERVIEW $TIMEOUT || { echo "error: the System overview did not appear" >&2; exit 1; }
}

# Whether the process has ended: gone, or a zombie that nobody reaped yet (a
# started program is not this shell's child, and reaping it may take seconds).
process_ended() {
    local state
    state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1) || true
    [ -z "$state" ] || [ "$state" = Z ]
}

# Ends the program and waits until its process has ended, so the next start
# never meets it still tearing down.
stop_program() {
    kill "$1" 2>/dev/null || true
    while ! process_ended "$1"; do sleep 0.01; done
    PIDS=()
}

# A console process that keeps the server and the desktop of PROGRAM's prefix up
# between the programs of the warm starts: cmd waiting on a pipe that nobody writes.
declare -A KEEPER_PID=() KEEPER_FD=() KEEPER_FIFO=()
start_keeper() {
    local fifo fd
    use "$1"
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    "${QUILLMARSH_WINE[@]}" cmd.exe /c pause <"$fifo" >/dev/null 2>&1 &
    KEEPER_PID[$1]=$!
    exec {fd}>"$fifo"
    KEEPER_FD[$1]=$fd
    KEEPER_FIFO[$1]=$fifo
}

stop_keeper() {
    kill "${KEEPER_PID[$1]}" 2>/dev/null || true
    exec {KEEPER_FD[$1]}>&-
    wait "${KEEPER_PID[$1]}" 2>/dev/null || true
    rm -f "${KEEPER_FIFO[$1]}"
}

cold_server() {
    use "$1"
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w
}

# The wineserver of PROGRAM's prefix (the process whose environment names it).
wineserver_pid() {
    local pid
    for pid in $(pgrep wineserver || true); do # wineserver or wineserver64
        if tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=${PREFIX[$1]}"; then
            echo "$pid"
            return
        fi
    done
    echo "error: no wineserver for ${PREFIX[$1]}" >&2
    exit 1
}

# "TID NANOSECONDS" for each thread of the process: the time it ran on a CPU.
thread_times() {
    local task
    for task in /proc/"$1"/task/*; do
        [ -r "$task/schedstat" ] && echo "${task##*/} $(cut -d' ' -f1 "$task/schedstat")"
    done
}

# Nanoseconds between two thread_times readings: threads that ran through both,
# and those started between them in full.
cpu_delta_ns() {
    awk 'NR == FNR { before[$1] = $2; next } { total += $2 - ($1 in before ? before[$1] : 0) }
         END { printf "%d\n", total }' "$1" "$2"
}

# Its private memory, RssAnon, in MB.
private_mb() {
    awk '/^RssAnon:/ { printf "%.2f\n", $2 / 1024 }' "/proc/$1/status"
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

declare -A samples=()
add() { samples[$1]+="$2 "; }
values() { tr ' ' '\n' <<<"${samples[$1]}" | sed '/^$/d'; }

# Both orders, alternating with the round.
order_of_round() {
    if [ $(($1 % 2)) = 1 ]; then echo "bare app"; else echo "app bare"; fi
}

# The latest sample of KEY.
last() { values "$1" | tail -1; }

echo "start-up, cold: $rounds interleaved rounds (order alternating), each after wineserver -k"
for round in $(seq "$rounds"); do
    for program in $(order_of_round "$round"); do
        cold_server "$program"
        start_timed "$program"
        add "$program.cold" "$STARTED_MS"
        add "$program.cold.painted" "$PAINTED_MS"
        if [ "$program" = app ]; then
            overview=$(wait_overview) || exit 1
            add app.overview "$overview"
        fi
        stop_program "$STARTED_PID"
    done
    echo "  round $round ($(order_of_round "$round")): bare $(last bare.cold) ms, Quillmarsh $(last app.cold) ms"
done

# With the desktop running: each session is held up by a keeper and has run its
# program once, as a player's desktop that has been up for a while, and every
# start waits until the instance before it has ended.
echo "start-up with the desktop running: $rounds interleaved rounds (order alternating)"
for program in app bare; do
    cold_server "$program"
    start_keeper "$program"
    start_timed "$program"
    [ "$program" = app ] && wait_overview >/dev/null
    stop_program "$STARTED_PID"
done
for round in $(seq "$rounds"); do
    for program in $(order_of_round "$round"); do
        start_timed "$program"
        add "$program.warm" "$STARTED_MS"
        add "$program.warm.painted" "$PAINTED_MS"
        [ "$program" = app ] && wait_overview >/dev/null
        stop_program "$STARTED_PID"
    done
    echo "  round $round ($(order_of_round "$round")): bare $(last bare.warm) ms, Quillmarsh $(last app.warm) ms"
done
stop_keeper app
stop_keeper bare

rest_seconds=60
[ $long = 1 ] && rest_seconds=600
rest_rounds=$((rounds < 3 ? rounds : 3)) # a minute each
[ $long = 1 ] && rest_rounds=1
[ $start_only = 1 ] && rest_rounds=0
PARTS="process wineserver xserver"
[ "$rest_rounds" = 0 ] || echo "at rest: $rest_rounds round(s) of both at once, each on its own server and display, ${rest_seconds} s each"
MEASURE=$(mktemp -d)
for round in $(seq 1 "$rest_rounds"); do
    declare -A pid=()
    for program in $(order_of_round "$round"); do
        cold_server "$program"
        start_timed "$program"
        pid[$program.process]=$STARTED_PID
        [ "$program" = app ] && wait_overview >/dev/null
    done
    PIDS=("${pid[app.process]}" "${pid[bare.process]}")
    for program in app bare; do
        pid[$program.wineserver]=$(wineserver_pid "$program")
        pid[$program.xserver]=${XPID[$program]}
    done
    sleep 5 # start-up work ends; the rest begins
    for key in "${!pid[@]}"; do thread_times "${pid[$key]}" >"$MEASURE/$key.before"; done
    sleep 60
    for key in "${!pid[@]}"; do thread_times "${pid[$key]}" >"$MEASURE/$key.after"; done
    for program in app bare; do
        sum=0
        for part in $PARTS; do
            ns=$(cpu_delta_ns "$MEASURE/$program.$part.before" "$MEASURE/$program.$part.after")
            add "$program.cpu.$part" "$((ns / 1000000))"
            sum=$((sum + ns))
        done
        add "$program.cpu.all" "$((sum / 1000000))"
        add "$program.rss60" "$(private_mb "${pid[$program.process]}")"
    done
    if [ $long = 1 ]; then
        sleep $((rest_seconds - 60))
        add app.rss600 "$(private_mb "${pid[app.process]}")"
        add bare.rss600 "$(private_mb "${pid[bare.process]}")"
    fi
    ! process_ended "${pid[app.process]}" && ! process_ended "${pid[bare.process]}" ||
        { echo "error: a program ended while at rest" >&2; exit 1; }
    echo "  round $round: CPU ms bare $(last bare.cpu.all), Quillmarsh $(last app.cpu.all)" \
        "(process, wineserver, X server added up); RssAnon bare $(last bare.rss60) MB," \
        "Quillmarsh $(last app.rss60) MB"
    stop_program "${pid[app.process]}"
    stop_program "${pid[bare.process]}"
    unset pid
done
rm -rf "$MEASURE"
cold_server app
cold_server bare

# figure, unit, bare key, Quillmarsh key
row() {
    local bare app
    bare=$(values "$3" | median)
    app=$(values "$4" | median)
    awk -v name="$1" -v unit="$2" -v b="$bare" -v a="$app" 'BEGIN {
        ratio = b > 0 ? sprintf("%.2fx", a / b) : "-"
        if (unit == "MB") ratio = ratio sprintf(" (%+.2f MB)", a - b)
        printf "%-52s %13s %13s   %s\n", name, b " " unit, a " " unit, ratio
    }'
}

# The 95 % interval of the ratio of the medians (ratio_interval.py, a bootstrap
# over the rounds): a Wine program's start scatters by tens of milliseconds on its
# own, and the interval tells a real difference from that scatter.
interval_row() {
    { values "$1" | tr '\n' ' '; echo; values "$2" | tr '\n' ' '; echo; } |
        python3 "$ROOT/benchmarks/bare_window/ratio_interval.py" |
        awk -v rounds="$(values "$1" | wc -l)" '{ printf "%-52s %13s %13s   %.2fx to %.2fx\n",
            "  95 % interval of the ratio, " rounds " rounds", "", "", $2, $3 }'
}

echo
printf "%-52s %13s %13s   %s\n" "figure (medians)" "bare window" "Quillmarsh" "ratio"
row "start to first painted pixel, cold" ms bare.cold app.cold
interval_row bare.cold app.cold
row "  of it, the window shown to its first pixel" ms bare.cold.painted app.cold.painted
row "the same with the desktop running" ms bare.warm app.warm
interval_row bare.warm app.warm
row "  of it, the window shown to its first pixel" ms bare.warm.painted app.warm.painted
printf "%-52s %13s %13s\n" "first paint to the System overview" "-" "$(values app.overview | median) ms"
if [ "$rest_rounds" != 0 ]; then
    row "CPU over 60 s at rest: the process" ms bare.cpu.process app.cpu.process
    row "  its wineserver" ms bare.cpu.wineserver app.cpu.wineserver
    row "  its X server" ms bare.cpu.xserver app.cpu.xserver
    row "  the three added up" ms bare.cpu.all app.cpu.all
    row "private memory (RssAnon) after 60 s" MB bare.rss60 app.rss60
    if [ $long = 1 ]; then
        row "private memory (RssAnon) after 10 minutes" MB bare.rss600 app.rss600
    fi
fi
add bare.size "$(($(stat -c %s "${EXE[bare]}") / 1024))"
add app.size "$(($(stat -c %s "${EXE[app]}") / 1024))"
row "exe size (the same link options)" KB bare.size app.size
