#!/usr/bin/env bash
# Makes the private Wine prefix once: boots it, turns off the crash dialog, sets
# 96 DPI and marks it as the tests' own. Safe to run again and from several
# processes at once. Every run then installs the built stand-ins and the machine
# profile (install-standins.sh).
#
# The tests change the registry, power schemes and settings of the prefix they run
# in, so this refuses a folder it did not make (someone's own Wine prefix).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

# Runs one step, "wine ARGS...", with its output kept aside; a step that fails
# prints what it and Wine said, so a failed preparation never ends in silence.
prefix_step() {
    local output status=0
    output=$(mktemp "${TMPDIR:-/tmp}/quillmarsh-prefix.XXXXXX")
    run_wine "$@" >"$output" 2>&1 || status=$?
    if [ $status != 0 ]; then
        echo "error: preparing $WINEPREFIX: 'wine $*' ended with exit code $status; it printed:" >&2
        if [ -s "$output" ]; then sed 's/^/    /' "$output" >&2; else echo "    (nothing)" >&2; fi
    fi
    rm -f "$output"
    return $status
}

mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9
if [ ! -f "$WINEPREFIX/.quillmarsh-ready" ]; then
    if [ ! -f "$WINEPREFIX/.quillmarsh-making" ] && [ -n "$(ls -A "$WINEPREFIX" 2>/dev/null)" ]; then
        echo "error: $WINEPREFIX is a folder that tools/wine/prepare-prefix.sh did not make;" \
            "the tests change the registry of the prefix they run in, so they use only a prefix of their own" \
            "(leave QUILLMARSH_WINEPREFIX unset, or point it at a new folder)" >&2
        exit 1
    fi
    mkdir -p "$WINEPREFIX"
    touch "$WINEPREFIX/.quillmarsh-making" # a first run cut short is finished by the next
    # A session of an earlier run may still be ending; the boot then runs alone
    # and is over, with every process it started, before the settings go in.
    wait_for_wine_server_end
    prefix_step wineboot -i
    wait_for_wine_server_end
    prefix_step reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
    prefix_step reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f
    prefix_step reg add "$QUILLMARSH_PRIVATE_PREFIX_KEY" /v PrivatePrefix /t REG_DWORD /d 1 /f
    wait_for_wine_server_end
    touch "$WINEPREFIX/.quillmarsh-ready"
    rm -f "$WINEPREFIX/.quillmarsh-making"
fi
# Prefixes made before the marker get it too.
if ! grep -qF '[Software\\QuillmarshTests]' "$WINEPREFIX/system.reg"; then
    prefix_step reg add "$QUILLMARSH_PRIVATE_PREFIX_KEY" /v PrivatePrefix /t REG_DWORD /d 1 /f
fi

# --- Wine stand-ins (tools/standins), refreshed on every run ---
QUILLMARSH_PREFIX_LOCK_HELD=1 "$(dirname "${BASH_SOURCE[0]}")/install-standins.sh"
