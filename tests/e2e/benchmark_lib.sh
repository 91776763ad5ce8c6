# Shared by the Benchmark journeys, after lib.sh: the frame-time sub-page's
# import buttons, and an import through Wine's real open-file dialog.

IMPORT_BEFORE="131 631"
IMPORT_AFTER="344 631"

windows_path() {
    echo "Z:${1//\//\\}"
}

# A fresh folder DIR of captures, where Wine sees them as Z:\...: before.csv (a
# real game's) and slower.csv, the same frames 5% longer.
new_captures() {
    rm -rf "$1"
    mkdir -p "$1"
    cp "$E2E_ROOT/tests/data/captures/csgo-presentmon1x.csv" "$1/before.csv"
    scaled_capture "$1" 1.05 slower.csv
}

# DIR/NAME: the frames of DIR/before.csv longer by FACTOR (MsBetweenPresents is
# the 11th column).
scaled_capture() {
    awk -F, -v OFS=, -v factor="$2" 'NR == 1 { print; next } { $11 = sprintf("%.3f", $11 * factor); print }' \
        "$1/before.csv" >"$1/$3"
}

# Once an import button was pressed: types PATH into the open-file dialog and
# confirms it.
type_into_open_dialog() {
    local path=$1 dialog title
    # Wine's own dialog speaks the user's language.
    dialog=$(wait_for_window_titled 30 Open ".*ffnen" Ouvrir) # xdotool matches no letter beyond ASCII
    title=$(xdotool getwindowname "$dialog")
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    # The file name box takes the focus once the dialog has painted.
    # (named in UTF-8, which Wine reads only in a locale the system has)
    LC_ALL=C.UTF-8 probe wait-edit-focus "$title" 20 || fail "the file name box of the \"$title\" dialog never had the focus"
    xdotool type --delay 15 "$(windows_path "$path")"
    press_key Return
}

# Clicks the import button at the point BUTTON, then chooses PATH in the dialog.
import_through_dialog() {
    click_at $1
    type_into_open_dialog "$2"
}
