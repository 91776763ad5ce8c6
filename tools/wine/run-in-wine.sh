#!/usr/bin/env bash
# Runs one Windows program of the build under Wine in the private prefix, on
# $DISPLAY or on a private Xvfb when there is none, tried again when Wine refuses
# to start it (run_wine, env.sh). Exits with its exit code.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

# The display before the first Wine program: Wine's desktop process keeps the
# display it was started with.
own_display=0
if [ -z "${DISPLAY:-}" ]; then
    start_private_xvfb || exit 125
    own_display=1
fi
"$(dirname "${BASH_SOURCE[0]}")/prepare-prefix.sh" || { [ $own_display = 0 ] || stop_private_xvfb; exit 125; }
status=0
run_wine "$@" || status=$?
if [ $own_display = 1 ]; then
    stop_private_xvfb
fi
exit $status
