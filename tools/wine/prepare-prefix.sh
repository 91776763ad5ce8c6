#!/usr/bin/env bash
# Makes the private Wine prefix once: boots it, turns off the crash dialog and
# sets 96 DPI. Safe to run again and from several processes at once. Every run
# then installs the built stand-ins and the machine profile (install-standins.sh).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9
if [ ! -f "$WINEPREFIX/.quillmarsh-ready" ]; then
    wineboot -i >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.quillmarsh-ready"
fi

# --- Wine stand-ins (tools/standins), refreshed on every run ---
QUILLMARSH_PREFIX_LOCK_HELD=1 "$(dirname "${BASH_SOURCE[0]}")/install-standins.sh"
