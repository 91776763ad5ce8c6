# Shared by the Benchmark journeys, after lib.sh: the frame-time sub-page's
# import buttons, and an import through Wine's real open-file dialog.

IMPORT_BEFORE="131 631"
IMPORT_AFTER="344 631"

windows_path() {
    echo "Z:${1//\//\\}"
}

# Clicks an import button, types PATH into the open-file dialog and confirms it.
import_through_dialog() {
    local button=$1 path=$2 dialog
    click_at $button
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
