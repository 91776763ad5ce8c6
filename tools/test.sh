#!/usr/bin/env bash
# Checks the conventions (formatting, the layers of the includes, clang-tidy),
# then builds both builds, checks that a second Windows build in another folder
# gives the same bytes, and runs every suite: the native suites (also under
# AddressSanitizer and UndefinedBehaviorSanitizer), the Windows suite under Wine
# and the end-to-end journeys of Quillmarsh.exe under Wine on a private Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh
quillmarsh_install_missing
quillmarsh_install_powershell

# --- conventions: formatting, layers, clang-tidy; all three before the long builds --
echo "== check: formatting, the layers of the includes, clang-tidy"
conventions=0
bash tools/check-format.sh || conventions=1
python3 tools/check-layers.py || conventions=1
bash tools/check-tidy.sh || conventions=1
if [ $conventions != 0 ]; then
    echo "== the conventions above failed; see README (The two commands)" >&2
    exit 1
fi
# --- end of conventions -------------------------------------------------------------

jobs=$(nproc)
for preset in native native-sanitize windows; do
    echo "== build: $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
done

# --- reproducible: a second Windows build elsewhere gives the same bytes -----------
echo "== check: a second build of the windows preset in another folder, byte for byte"
bash tools/check-reproducible.sh
# --- end of reproducible -----------------------------------------------------------

echo "== test: native"
ctest --preset native -j "$jobs"
echo "== test: native under AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset native-sanitize -j "$jobs"

# --- fuzzing: the frame-time import and the inventory parser, bounded time ------
echo "== fuzz: libFuzzer targets, 10 s each, side by side"
bash tools/fuzz.sh 10
# --- end of fuzzing -----------------------------------------------------------

echo "== test: Windows suite and end-to-end journeys under Wine"
source tools/wine/env.sh
# The display before the first Wine program: Wine's desktop process keeps the
# display it was started with.
start_private_xvfb
trap stop_private_xvfb EXIT
tools/wine/prepare-prefix.sh
# One server for the programs the Windows tests start one after another; each
# journey ends it and starts a session of its own.
start_wine_session
ctest --preset windows
echo "== all suites passed"
