#!/usr/bin/env bash
# The Wine programs the scripts start run with the address space laid out without
# randomness (run_wine and run_wine_logging in tools/wine/env.sh), and so do the
# processes they start: with a randomised heap this Wine's loader now and then
# cannot map the shared user data and the start fails. Usage: fixed_layout.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tools/wine/env.sh"
"$root/tools/wine/prepare-prefix.sh"
out=$build/fixed-layout
mkdir -p "$out"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The probe waits for a main window that is not there, long enough to be looked at.
run_wine_logging "$out/probe.stderr" "$build/bin/quillmarsh_probe.exe" wait-window 30 >/dev/null &
job=$!
trap 'kill -TERM "$job" 2>/dev/null || true; wait "$job" 2>/dev/null || true' EXIT
# The job's child is setarch, then the wine script, then Wine's loader itself.
program=
for _ in $(seq 100); do
    program=$(pgrep -P "$job" || true)
    case $(readlink "/proc/${program:-0}/exe" 2>/dev/null) in
    */wine64* | */wine-preloader* | */wine) break ;;
    esac
    program=
    sleep 0.1
done
[ -n "$program" ] || fail "the probe did not start (see $out/probe.stderr)"
personality=$(cat "/proc/$program/personality")
echo "the probe's personality: $personality"
# ADDR_NO_RANDOMIZE
[ $((0x$personality & 0x0040000)) != 0 ] || fail "the probe runs with a randomised address space"
echo "PASS"
