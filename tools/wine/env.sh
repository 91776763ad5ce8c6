# Sourced by the scripts that run Windows programs: the private Wine prefix and
# the helpers for a private X display.
QUILLMARSH_ROOT=${QUILLMARSH_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
export WINEPREFIX=${QUILLMARSH_WINEPREFIX:-$QUILLMARSH_ROOT/build/wine-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEARCH=win64
# Marks the prefix as the tests' own (prepare-prefix.sh); the Windows suite and the
# journeys run only where it is set.
QUILLMARSH_PRIVATE_PREFIX_KEY='HKLM\Software\QuillmarshTests'
# No Mono or Gecko installer prompts; the stand-in powrprof.dll (tools/standins)
# instead of Wine's own. Plain Wine, without the stand-ins, uses the first part only.
QUILLMARSH_PLAIN_DLLOVERRIDES="mscoree,mshtml="
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-$QUILLMARSH_PLAIN_DLLOVERRIDES;powrprof=n}

# Starts Xvfb on a free display and exports DISPLAY; stop_private_xvfb ends it.
# The screen is 1920x1200x24 unless another WIDTHxHEIGHTxDEPTH is given.
start_private_xvfb() {
    local fd_file screen=${1:-1920x1200x24}
    fd_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
    QUILLMARSH_XVFB_PID=$!
    local tries=0
    while [ ! -s "$fd_file" ] && [ $tries -lt 100 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    if [ ! -s "$fd_file" ]; then
        echo "error: Xvfb did not start" >&2
        rm -f "$fd_file"
        return 1
    fi
    export DISPLAY=":$(tr -d '[:space:]' <"$fd_file")"
    rm -f "$fd_file"
}

# Ends every Wine process of the prefix and waits until the server is gone, so
# the next Wine program starts a session of its own rather than joining one
# that is shutting down.
end_wine_session() {
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
}

stop_private_xvfb() {
    end_wine_session
    if [ -n "${QUILLMARSH_XVFB_PID:-}" ]; then
        kill "$QUILLMARSH_XVFB_PID" >/dev/null 2>&1 || true
        wait "$QUILLMARSH_XVFB_PID" 2>/dev/null || true
        QUILLMARSH_XVFB_PID=
    fi
}
