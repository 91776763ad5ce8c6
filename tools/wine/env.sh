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

# --- Wine sessions and starts on a busy machine ---------------------------------
# A Wine program can be refused for a moment: while the prefix's previous
# wineserver is still shutting down, or while the prefix is still being brought
# up to date. Its loader then ends it with 53 (the low byte of STATUS_DLL_NOT_FOUND:
# no kernel32.dll), or Wine ends it with 1 and says why on standard error. Such a
# start is tried again, QUILLMARSH_WINE_TRIES times in all, a little later each time.
QUILLMARSH_WINE_TRIES=${QUILLMARSH_WINE_TRIES:-5}
# How long a session's end may take before the scripts give up on it (seconds).
QUILLMARSH_WINE_END_SECONDS=${QUILLMARSH_WINE_END_SECONDS:-120}

# Every Wine program of the scripts runs with the address space laid out without
# randomness (setarch -R), and so do the processes it starts. This Wine's loader
# has no preloader to reserve the fixed address of the shared user data, and a
# randomised heap lies over that address about once in a few thousand starts: the
# process then ends with 1 before any of its code ran (a program started through
# start.exe, as "wine reg" is, says "Application could not be started").
QUILLMARSH_WINE=(setarch -R wine)

# True when a program that ended with STATUS and wrote MESSAGES (a file) to
# standard error was refused by Wine rather than run and failed.
wine_refused_start() {
    local status=$1 messages=$2
    [ "$status" != 0 ] || return 1
    [ "$status" = 53 ] && return 0
    [ "$status" = 1 ] && grep -qE '^wine( client error|: (a wine server seems to be running|for some mysterious reason|could not load kernel32|could not connect))' \
        "$messages" 2>/dev/null
}

# Prints what Wine said (the file MESSAGES) when a start was still refused after
# every try.
report_wine_refusal() {
    local status=$1 messages=$2
    shift 2
    echo "error: Wine refused to start '$*' $QUILLMARSH_WINE_TRIES times (exit code $status); Wine said:" >&2
    if [ -s "$messages" ]; then
        sed 's/^/    /' "$messages" >&2
    else
        echo "    (nothing)" >&2
    fi
}

# Runs "wine ARGS..." in the foreground: standard output passes through as it
# comes, standard error once the program has ended (never through a pipe: the
# processes Wine starts for the session keep the first program's descriptors,
# and a pipe would stay open until the session ends). A start Wine refuses is
# tried again, and one still refused at the end is reported with what Wine said.
# Returns the program's exit code.
run_wine() {
    local try=1 status messages
    messages=$(mktemp "${TMPDIR:-/tmp}/quillmarsh-wine.XXXXXX")
    while :; do
        status=0
        "${QUILLMARSH_WINE[@]}" "$@" 2>"$messages" || status=$?
        wine_refused_start "$status" "$messages" || break
        if [ $try -ge "$QUILLMARSH_WINE_TRIES" ]; then
            report_wine_refusal "$status" "$messages" "$@"
            : >"$messages" # reported above
            break
        fi
        sleep $try
        try=$((try + 1))
    done
    cat "$messages" >&2
    rm -f "$messages"
    return $status
}

# Like run_wine for a program started in the background (run_wine_logging ... &,
# never in the foreground: it sets a trap of its own): its standard error goes to
# LOG (written afresh on every try), the report of a refused start to standard
# error, and a TERM sent to the job ends the program too.
run_wine_logging() {
    local log=$1 try=1 status child=
    shift
    trap '[ -z "$child" ] || kill -TERM "$child" 2>/dev/null; exit 143' TERM
    while :; do
        status=0
        (exec "${QUILLMARSH_WINE[@]}" "$@") 2>"$log" & # the job's PID is the program's
        child=$!
        wait "$child" || status=$?
        child=
        wine_refused_start "$status" "$log" || return "$status"
        if [ $try -ge "$QUILLMARSH_WINE_TRIES" ]; then
            report_wine_refusal "$status" "$log" "$@"
            return "$status"
        fi
        sleep $try
        try=$((try + 1))
    done
}

# Waits until the prefix's wineserver has ended (at most QUILLMARSH_WINE_END_SECONDS).
wait_for_wine_server_end() {
    timeout "$QUILLMARSH_WINE_END_SECONDS" wineserver -w >/dev/null 2>&1 && return 0
    echo "error: the wineserver of $WINEPREFIX did not end within $QUILLMARSH_WINE_END_SECONDS s" >&2
    return 1
}

# Ends every Wine process of the prefix and waits until the server is gone, so
# the next Wine program starts a session of its own rather than joining one
# that is shutting down.
end_wine_session() {
    wineserver -k >/dev/null 2>&1 || true
    wait_for_wine_server_end || true
}

# Ends any earlier session of the prefix, then starts a wineserver that stays
# until end_wine_session: the programs of this session never meet a server that
# shuts down between two of them.
start_wine_session() {
    end_wine_session
    wineserver -p >/dev/null 2>&1 || true
}
# --- end of Wine sessions and starts ----------------------------------------------

stop_private_xvfb() {
    end_wine_session
    if [ -n "${QUILLMARSH_XVFB_PID:-}" ]; then
        kill "$QUILLMARSH_XVFB_PID" >/dev/null 2>&1 || true
        wait "$QUILLMARSH_XVFB_PID" 2>/dev/null || true
        QUILLMARSH_XVFB_PID=
    fi
}
