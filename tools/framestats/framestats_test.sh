#!/usr/bin/env bash
# Runs framestats on real captures and checks its output and exit codes.
# Usage: framestats_test.sh "COMMAND" CAPTURE_DIR native|wine
set -uo pipefail
read -r -a command <<<"$1"
captures=$2
mode=$3
failures=0

path_of() {
    if [ "$mode" = wine ]; then
        echo "Z:${captures//\//\\}\\$1"
    else
        echo "$captures/$1"
    fi
}

# expect NAME EXIT_CODE TEXT...: every TEXT must be a line of the output.
expect() {
    local name=$1 code=$2 output status line
    shift 2
    output=$("${command[@]}" "$(path_of "$name")" 2>&1 | tr -d '\r')
    status=${PIPESTATUS[0]}
    if [ "$status" != "$code" ]; then
        echo "FAIL: $name exited with $status, expected $code"
        failures=$((failures + 1))
    fi
    for line in "$@"; do
        if ! grep -qxF -- "$line" <<<"$output"; then
            echo "FAIL: $name: no line '$line' in:"
            echo "$output"
            failures=$((failures + 1))
        fi
    done
}

expect csgo-presentmon1x.csv 0 "Average FPS: 117.9206" "1% low FPS: 88.9960" "99th percentile frame: 10.5750 ms" \
    "Duration: 36.168 s" "Intervals: 4265" "Application: csgo.exe"
expect doom-vulkan-presentmon1x.csv 0 "Average FPS: 97.1840" "Intervals: 5829" "Application: DOOMx64vk.exe"
expect apex-short-presentmon1x.csv 1 \
    "Use a comma-separated per-frame CSV with MsBetweenPresents or FrameTime in milliseconds and 100 to 500,000 valid intervals."
expect presentmon-gold-v2_1.csv 2 \
    "Multiple applications, process IDs or swap chains found. Export one game and swap chain per file."
expect no-such-capture.csv 3

if [ $failures != 0 ]; then
    exit 1
fi
echo "framestats: all checks passed"
