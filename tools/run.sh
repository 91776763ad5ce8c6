#!/usr/bin/env bash
# Builds Quillmarsh.exe and starts it under Wine in a private prefix, with the
# Wine stand-ins on the machine profile QUILLMARSH_PROFILE (x3d-desktop unless
# set; see README.md). On $DISPLAY it runs until you close it; with no display it
# starts a private Xvfb, waits for the first paint, saves a screenshot, prints its
# path and closes the program.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh
quillmarsh_install_missing

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" --target Quillmarsh quillmarsh_probe standin_powershell standin_powrprof
exe=$PWD/build/windows/bin/Quillmarsh.exe
echo "Built $exe"

source tools/wine/env.sh

if [ -n "${DISPLAY:-}" ]; then
    tools/wine/prepare-prefix.sh
    exec wine "$exe"
fi

# The display before the first Wine program: Wine's desktop process keeps the
# display it was started with.
start_private_xvfb
trap stop_private_xvfb EXIT
tools/wine/prepare-prefix.sh
wine "$exe" >/dev/null 2>&1 &
app=$!
wine build/windows/bin/quillmarsh_probe.exe wait-window 60 >/dev/null || { echo "error: no window appeared" >&2; exit 1; }
sleep 3 # the first paints
mkdir -p build/screenshots
shot=$PWD/build/screenshots/quillmarsh-$(date +%Y%m%d-%H%M%S).png
import -window root "$shot"
echo "Screenshot: $shot"
wine build/windows/bin/quillmarsh_probe.exe close >/dev/null || true
wait "$app" || true
