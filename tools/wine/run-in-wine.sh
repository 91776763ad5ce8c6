#!/usr/bin/env bash
# Runs one Windows program of the build under Wine in the private prefix, on
# $DISPLAY or on a private Xvfb when there is none. Exits with its exit code.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

"$(dirname "${BASH_SOURCE[0]}")/prepare-prefix.sh" || exit 125
own_display=0
if [ -z "${DISPLAY:-}" ]; then
    start_private_xvfb || exit 125
    own_display=1
fi
wine "$@"
status=$?
if [ $own_display = 1 ]; then
    stop_private_xvfb
fi
exit $status
