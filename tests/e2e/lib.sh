# Shared by the end-to-end journeys: start the real Quillmarsh.exe under Wine,
# look at its window with the probe, take screenshots and read their pixels.
# Usage from a journey: source lib.sh BUILD_DIR
set -euo pipefail

E2E_BUILD=$(cd "$1" && pwd)
E2E_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
E2E_BIN=$E2E_BUILD/bin
E2E_OUT=$E2E_BUILD/e2e
mkdir -p "$E2E_OUT"
source "$E2E_ROOT/tools/wine/env.sh"
# Journeys change the registry, DPI and power scheme of the prefix: only the
# private one that prepare-prefix.sh made and marked will do.
refuse_other_prefix() {
    echo "FAIL: $WINEPREFIX is not the private Wine prefix of tools/wine/prepare-prefix.sh;" \
        "journeys run only there" >&2
    exit 1
}
# The display comes first: the first Wine program of the session starts Wine's
# desktop process, which keeps the display it was started with.
E2E_OWN_DISPLAY=0
if [ -z "${DISPLAY:-}" ]; then
    start_private_xvfb
    E2E_OWN_DISPLAY=1
fi
"$E2E_ROOT/tools/wine/prepare-prefix.sh" || refuse_other_prefix
# A session of the journey's own, with a server that stays until the journey
# ends it: no program of the journey starts while a server is shutting down.
start_wine_session
run_wine reg query "$QUILLMARSH_PRIVATE_PREFIX_KEY" /v PrivatePrefix 2>/dev/null | grep -q 'REG_DWORD[[:space:]]*0x1' ||
    refuse_other_prefix
APP_PID=

e2e_cleanup() {
    if [ -n "$APP_PID" ]; then
        kill "$APP_PID" >/dev/null 2>&1 || true
    fi
    end_wine_session
    if [ $E2E_OWN_DISPLAY = 1 ]; then
        stop_private_xvfb
    fi
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Starts Quillmarsh.exe in the background; its exit code is collected by app_exit_code.
# Wine programs of the journeys start through run_wine and run_wine_logging
# (tools/wine/env.sh), which try a start again when Wine refuses it.
start_app() {
    run_wine_logging "$E2E_OUT/app.stderr" "$E2E_BIN/Quillmarsh.exe" >/dev/null &
    APP_PID=$!
}

# Waits up to SECONDS for the background job PID to end; sets EXIT_STATUS to its
# exit code (124 when it did not end in time).
wait_job_exit() {
    local pid=$1 seconds=${2:-20} waited=0
    while kill -0 "$pid" 2>/dev/null && [ $waited -lt $((seconds * 10)) ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    if kill -0 "$pid" 2>/dev/null; then
        EXIT_STATUS=124
        return
    fi
    EXIT_STATUS=0
    wait "$pid" || EXIT_STATUS=$?
}

# Waits up to SECONDS for the program started by start_app to end; sets APP_STATUS
# to its exit code (124 when it did not end in time).
wait_app_exit() {
    wait_job_exit "$APP_PID" "${1:-20}"
    APP_STATUS=$EXIT_STATUS
    [ "$APP_STATUS" = 124 ] || APP_PID=
}

probe() {
    run_wine "$E2E_BIN/quillmarsh_probe.exe" "$@" | tr -d '\r'
}

# Waits up to SECONDS for a visible top-level window titled one of the TITLES
# (patterns; Wine's own dialogs are titled in the user's language) and prints its X id.
wait_for_window_titled() {
    local seconds=$1 title id waited=0
    shift
    while :; do
        for title in "$@"; do
            id=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1 || true)
            [ -n "$id" ] && break
        done
        [ -n "$id" ] && break
        [ $waited -lt $((seconds * 10)) ] || fail "no \"$*\" window appeared within $seconds s"
        sleep 0.1
        waited=$((waited + 1))
    done
    echo "$id"
}

# Waits for a visible top-level window titled TITLE and prints its X id.
wait_for_dialog() {
    wait_for_window_titled "${2:-30}" "$1"
}

# Answers the message box titled TITLE with the button whose mnemonic is KEY (y, n).
answer_dialog() {
    local title=$1 key=$2 box
    box=$(wait_for_dialog "$title")
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key --window "$box" "$key"
    wait_dialog_gone "$title"
}

wait_dialog_gone() {
    local title=$1 waited=0
    while xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; do
        [ $waited -lt 100 ] || fail "the \"$title\" window stayed after it was answered"
        sleep 0.1
        waited=$((waited + 1))
    done
}

# Waits for the main window; sets WINDOW_CLIENT ("W H"), WINDOW_ORIGIN ("X Y") and WINDOW_TITLE.
wait_for_window() {
    local facts
    facts=$(probe wait-window "${1:-30}") || fail "no main window appeared"
    WINDOW_CLIENT=$(sed -n 's/^client //p' <<<"$facts")
    WINDOW_ORIGIN=$(sed -n 's/^origin //p' <<<"$facts")
    WINDOW_TITLE=$(sed -n 's/^title //p' <<<"$facts")
}

# Saves the whole screen as NAME.png in the e2e output folder and prints the path.
screenshot() {
    local path=$E2E_OUT/$1.png
    import -window root "$path"
    echo "$path"
}

# Prints the colour at client pixel (X, Y) of a screenshot as #RRGGBB.
pixel() {
    local image=$1 x=$2 y=$3 ox oy
    read -r ox oy <<<"$WINDOW_ORIGIN"
    convert "$image" -format "%[hex:p{$((ox + x)),$((oy + y))}]" info: | cut -c1-6 | sed 's/^/#/'
}

expect_pixel() {
    local image=$1 x=$2 y=$3 want=$4 got
    got=$(pixel "$image" "$x" "$y")
    [ "$got" = "$want" ] || fail "pixel ($x, $y) of $(basename "$image") is $got, expected $want"
}

# --- pointer, keyboard and drawn-text helpers ---------------------------------
# Positions are canvas units from the client origin the probe reported
# (wait_for_window); one canvas unit is one pixel at 96 DPI.

# Like start_app, with Wine's DrawText trace in LOG: one line for every label a
# paint draws, so a frame that is on screen only briefly is still seen.
start_app_tracing_text() {
    WINEDEBUG=-all,+text run_wine_logging "$1" "$E2E_BIN/Quillmarsh.exe" >/dev/null &
    APP_PID=$!
}

# How many times TEXT has been drawn so far, by the trace in LOG.
drawn_count() {
    local log=$1 text=$2
    grep -cF "DrawTextExW L\"$text\"" "$log" || true
}

# Every number the trace in LOG drew in the user's format rather than the program's: a
# decimal comma, a dot or a (narrow) no-break space between digit groups.
localised_numbers() {
    # Wine's trace writes a unit beyond ASCII as \xNNNN.
    grep -oP 'DrawTextExW L"\K[^"]*' "$1" |
        grep -iP '[0-9](,[0-9]{1,2}([^0-9]|$)|\.[0-9]{3}([^0-9.]|$)|\\x(00a0|202f)[0-9])' || true
}

expect_one_number_format() {
    local log=$1 locale=$2
    [ -z "$(localised_numbers "$log")" ] || fail "numbers in the $locale format: $(localised_numbers "$log" | tr '\n' '|')"
}

# Runs the program under Wine's user locale LOCALE (de_DE, fr_FR) until
# end_locale: a German or a French Windows.
start_locale() {
    SAVED_LANG=${LANG:-}
    export LANG=$1.UTF-8 LC_ALL=$1.UTF-8
}
end_locale() {
    unset LC_ALL
    export LANG=$SAVED_LANG
}

# Waits for the scan to end on the unlocked pages (the stand-ins make the PC eligible).
wait_for_unlocked_pages() {
    local trace=$1 waited=0
    wait_for_drawn "$trace" "Reading your rig..." 1
    while [ "$(drawn_count "$trace" "Changes are locked")" = 0 ] && [ "$(drawn_count "$trace" "Gaming Mode")" = 0 ]; do
        [ $waited -lt 600 ] || fail "the scan did not end"
        sleep 0.1
        waited=$((waited + 1))
    done
    [ "$(drawn_count "$trace" "Changes are locked")" = 0 ] || fail "the scan found no eligible PC (are the stand-ins installed?)"
}

# Sets the prefix's DPI; the new DPI holds from the next Wine session on, which this starts.
set_dpi() {
    run_wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    start_wine_session
}

# The prefix runs at 96 DPI (prepare-prefix.sh): once DPI_CHANGED is 1, the
# journey puts that back however it ends, so a failure at another DPI does not
# carry over into the next journey.
DPI_CHANGED=0
restore_dpi_on_exit() {
    restore_dpi() {
        e2e_cleanup
        if [ $DPI_CHANGED = 1 ]; then
            set_dpi 96
        fi
    }
    trap restore_dpi EXIT
}

# Waits up to SECONDS until TEXT has been drawn at least COUNT times.
wait_for_drawn() {
    local log=$1 text=$2 count=$3 seconds=${4:-20} waited=0
    while [ "$(drawn_count "$log" "$text")" -lt "$count" ]; do
        [ $waited -lt $((seconds * 10)) ] || fail "\"$text\" was not drawn $count time(s)"
        sleep 0.1
        waited=$((waited + 1))
    done
}

move_pointer() {
    local ox oy
    read -r ox oy <<<"$WINDOW_ORIGIN"
    xdotool mousemove "$((ox + $1))" "$((oy + $2))"
}

# A left click at the canvas point (X, Y), once the X server has the pointer there
# (the window sees the move before the press).
click_at() {
    local ox oy
    read -r ox oy <<<"$WINDOW_ORIGIN"
    xdotool mousemove --sync "$((ox + $1))" "$((oy + $2))" click 1
}

# Presses and releases one key (an xdotool key name: Tab, Return, shift+Tab ...)
# in the window that has the keyboard focus.
press_key() {
    xdotool key "$1"
}

# Takes screenshots for up to SECONDS until the client pixel (X, Y) is COLOUR;
# prints the path of the last one.
wait_for_pixel() {
    local x=$1 y=$2 want=$3 seconds=${4:-20} name=${5:-wait} waited=0 shot
    while :; do
        shot=$(screenshot "$name")
        [ "$(pixel "$shot" "$x" "$y")" = "$want" ] && break
        [ $waited -lt $((seconds * 4)) ] || fail "pixel ($x, $y) did not turn $want (is $(pixel "$shot" "$x" "$y"))"
        sleep 0.25
        waited=$((waited + 1))
    done
    echo "$shot"
}

# The boxes the journeys click and read, in canvas units, from the program's own
# constants (probe layout): LAYOUT[apply] is "X Y", the centre of "Apply   →",
# LAYOUT[row0] that of the first row of a change list page, LAYOUT[tab1] that of
# the second tab; LAYOUT_BOX[box0] is "X Y WIDTH HEIGHT" of the first check box.
# Also names the tabs' and the pager's centres. Loads once.
declare -gA LAYOUT=() LAYOUT_BOX=()
load_layout() {
    [ -z "${LAYOUT[apply]:-}" ] || return 0
    local name x y width height
    while read -r name x y width height; do
        LAYOUT[$name]="$((x + width / 2)) $((y + height / 2))"
        LAYOUT_BOX[$name]="$x $y $width $height"
    done < <(probe layout)
    [ -n "${LAYOUT[apply]:-}" ] && [ -n "${LAYOUT[tab5]:-}" ] || fail "the probe reported no layout"
    # The tabs in the order the window shows them.
    OVERVIEW_TAB=${LAYOUT[tab0]}
    PERFORMANCE_TAB=${LAYOUT[tab1]}
    APPS_TAB=${LAYOUT[tab2]}
    GAMING_MODE_TAB=${LAYOUT[tab3]}
    BENCHMARK_TAB=${LAYOUT[tab4]}
    RECOVERY_TAB=${LAYOUT[tab5]}
    NEXT=${LAYOUT[pager-next]}
}

# The canvas point "X Y" that lies DX, DY units from the top-left corner of the
# box NAME (load_layout first), for a pixel inside a fill or on an outline.
layout_point() {
    local x y width height
    read -r x y width height <<<"${LAYOUT_BOX[$1]}"
    echo "$((x + $2)) $((y + $3))"
}
# --- end of pointer, keyboard and drawn-text helpers --------------------------
# --- Wine stand-ins (tools/standins): machine profiles and plain Wine ---
# The profile both stand-ins read and write, and the stand-in PowerShell's path.
STANDIN_PROFILE=$WINEPREFIX/drive_c/quillmarsh-standins/profile.txt
STANDIN_POWERSHELL='C:\windows\system32\WindowsPowerShell\v1.0\powershell.exe'

# Installs the stand-ins with a fresh copy of the machine profile NAME (a name from
# tools/standins/profiles: x3d-desktop, intel-laptop, build-19045; or a file path).
# Undoes use_plain_wine.
use_profile() {
    QUILLMARSH_PROFILE=$1 QUILLMARSH_STANDINS=$E2E_BIN/standins "$E2E_ROOT/tools/wine/install-standins.sh" --fresh
    export WINEDLLOVERRIDES="$QUILLMARSH_PLAIN_DLLOVERRIDES;powrprof=n"
}

# Plain Wine: no PowerShell and Wine's own powrprof, until use_profile runs.
use_plain_wine() {
    "$E2E_ROOT/tools/wine/install-standins.sh" --remove
    export WINEDLLOVERRIDES=$QUILLMARSH_PLAIN_DLLOVERRIDES
}

# Every journey starts with the stand-ins in place on a fresh default profile, so
# what an earlier journey changed or removed does not carry over.
use_profile x3d-desktop
# --- change list journeys: recovery records, packages ---

RECOVERY_KEY='HKCU\Software\Quillmarsh\Recovery'

# Prints the REG_SZ data of the recovery value NAME, read from the prefix's
# registry; prints nothing and fails when there is no such value.
recovery_value() {
    run_wine reg query "$RECOVERY_KEY" /v "$1" 2>/dev/null | tr -d '\r' |
        awk -v name="$1" '$1 == name && $2 == "REG_SZ" { print $3; found = 1 } END { exit !found }'
}

# Removes every recovery record, so a journey starts from none.
clear_recovery_records() {
    run_wine reg delete "$RECOVERY_KEY" /f >/dev/null 2>&1 || true
}

# The X3D desktop profile whose removals wait until the file HOLD_FILE (the
# prefix's C:\quillmarsh-standins\removal-held) is deleted, installed afresh.
HOLD_FILE=$WINEPREFIX/drive_c/quillmarsh-standins/removal-held
use_held_removal_profile() {
    local profile=$E2E_OUT/x3d-desktop-held-removal.profile
    sed 's/^\[packages\]$/[packages]\n*hold-removal C:\\quillmarsh-standins\\removal-held/' \
        "$E2E_ROOT/tools/standins/profiles/x3d-desktop.profile" >"$profile"
    grep -qxF '*hold-removal C:\quillmarsh-standins\removal-held' "$profile" || fail "the held profile was not made"
    use_profile "$profile"
    rm -f "$HOLD_FILE"
}

# The state word (installed or removed) of the package FULLNAME in the stand-in's profile.
package_state() {
    awk -v name="$1" '$1 == name { print $2; exit }' "$STANDIN_PROFILE"
}

# The texts drawn so far into exactly the canvas rectangle (X, Y, W, H), one a
# line, by the trace in LOG.
drawn_in() {
    local log=$1 x=$2 y=$3 w=$4 h=$5
    grep -F "[($x,$y)-($((x + w)),$((y + h)))]" "$log" | sed 's/.*DrawTextExW L"\([^"]*\)".*/\1/' || true
}

# The status label the last frame in LOG drew on row POSITION of a review or a
# change report (load_layout first).
status_label_of_row() {
    local x y width height
    read -r x y width height <<<"${LAYOUT_BOX[status$2]}"
    drawn_in "$1" "$x" "$y" "$width" "$height" | tail -n 1
}

# Clicks at (X, Y), waits until TEXT has been drawn once more, then moves the
# pointer to AWAY (canvas "X Y", default a point without areas).
click_until_drawn() {
    local log=$1 x=$2 y=$3 text=$4 seconds=${5:-60} before
    before=$(drawn_count "$log" "$text")
    click_at "$x" "$y"
    wait_for_drawn "$log" "$text" $((before + 1)) "$seconds"
    move_pointer ${AWAY:-460 580}
}
# Ticks the rows at the given LAYOUT names (row0, ...) on the page open in the
# program traced into $trace, reviews them and presses CONFIRM ("confirm", or
# "confirm-with-apps" after the acknowledgement); does not wait for the report.
tick_review_and_confirm() {
    local confirm=$1
    shift
    local count=0 row
    for row in "$@"; do
        count=$((count + 1))
        click_until_drawn "$trace" ${LAYOUT[$row]} "$count selected    /    Review before applying"
    done
    click_until_drawn "$trace" ${LAYOUT[apply]} "Review your changes"
    if [ "$confirm" = confirm-with-apps ]; then
        click_until_drawn "$trace" ${LAYOUT[acknowledge]} "Confirmed   /   Local app data may be lost"
    fi
    click_at ${LAYOUT[$confirm]}
}
# --- end of the change list journeys' helpers ---
