#!/usr/bin/env bash
# The window as a screen reader reads it from another process: the probe asks for
# the main window's accessible object (AccessibleObjectFromWindow, so the object
# crosses from Quillmarsh.exe into the probe) and lists its children, then carries
# out default actions by name. What they did is read back from the window's
# drawn texts and from the tree itself. Behind an open question every press is
# refused and changes nothing.
source "$(dirname "$0")/lib.sh" "$1"

LIVE_SUBTITLE="Live usage and your latest hardware scan. Select Next for the full specifications."
PUSH_BUTTON=43
PAGE_TAB=37
CHECK_BOX=44
CHECKED=0x10
SELECTED=0x2

# The line of the child named NAME in the tree TREE ("CHILD|ROLE|STATE|NAME|...").
child_line() {
    awk -F'|' -v name="$2" '$4 == name { print; found = 1; exit } END { exit !found }' <<<"$1"
}
field() {
    cut -d'|' -f"$2" <<<"$1"
}
has_state() {
    [ $(($(field "$1" 3) & $2)) -ne 0 ]
}

trace=$E2E_OUT/screen_reader-text.log
start_app_tracing_text "$trace"
wait_for_window
wait_for_drawn "$trace" "$LIVE_SUBTITLE" 1 60

echo "the System overview, read from the probe's process"
tree=$(probe accessible) || fail "the probe got no accessible object for the window"
echo "$tree" >"$E2E_OUT/screen_reader-overview.txt"
line=$(child_line "$tree" Rescan) || fail "no Rescan child"
[ "$(field "$line" 2)" = $PUSH_BUTTON ] || fail "Rescan has role $(field "$line" 2)"
[ "$(field "$line" 6)" = Press ] || fail "Rescan's default action is \"$(field "$line" 6)\""
line=$(child_line "$tree" Overview) || fail "no Overview tab"
[ "$(field "$line" 2)" = $PAGE_TAB ] || fail "the Overview tab has role $(field "$line" 2)"
has_state "$line" $SELECTED || fail "the current tab is not selected: $line"
# Its place is on the screen where the window shows the tab.
read -r ox oy <<<"$WINDOW_ORIGIN"
load_layout
read -r x y width height <<<"${LAYOUT_BOX[tab0]}"
[ "$(field "$line" 7)" = "$((ox + x)) $((oy + y)) $width $height" ] || fail "the tab is at $(field "$line" 7)"
child_line "$tree" "System overview" >/dev/null || fail "the screen's title is not read"

echo "the Performance tab's default action, then a row's"
probe accessible-do Performance || fail "the Performance tab had no default action"
wait_for_drawn "$trace" "Gaming setup" 1 20
probe accessible-do "Windows Balanced" || fail "the plan row had no default action"
wait_for_drawn "$trace" "1 selected    /    Review before applying" 1 20
tree=$(probe accessible)
echo "$tree" >"$E2E_OUT/screen_reader-gaming-setup.txt"
line=$(child_line "$tree" "Windows Balanced") || fail "no plan row"
[ "$(field "$line" 2)" = $CHECK_BOX ] || fail "the plan row has role $(field "$line" 2)"
has_state "$line" $CHECKED || fail "the ticked row is not checked: $line"
[ "$(field "$line" 6)" = Uncheck ] || fail "the ticked row's action is \"$(field "$line" 6)\""
line=$(child_line "$tree" "Apply   →") || fail "no Apply button"
[ "$(field "$line" 6)" = Press ] || fail "Apply is not pressable: $line"
echo "screenshot: $(screenshot screen-reader-ticked)"

echo "presses behind the open Rescan question run nothing, and the question asks once"
scans=$(drawn_count "$trace" "Reading your rig...")
probe accessible-do Rescan || fail "Rescan had no default action"
wait_for_dialog Rescan >/dev/null
for name in Rescan Clear Overview; do
    # The window is disabled under its question: refused as a click would be.
    answer=$(probe accessible-do "$name") && fail "\"$name\" was carried out behind the open question"
    [ "$answer" = "refused 0x80040200" ] || fail "\"$name\" behind the question answered \"$answer\""
done
[ "$(xdotool search --onlyvisible --name '^Rescan$' | wc -l)" = 1 ] || fail "a second Rescan question opened"
echo "screenshot: $(screenshot screen-reader-behind-question)"
answer_dialog Rescan n
tree=$(probe accessible)
line=$(child_line "$tree" "Windows Balanced") || fail "the plan row is gone after the question"
has_state "$line" $CHECKED || fail "the selection was cleared behind the question: $line"
child_line "$tree" "Gaming setup" >/dev/null || fail "the page changed behind the question"
[ "$(drawn_count "$trace" "Reading your rig...")" = "$scans" ] || fail "a scan started behind the question"
# With the question answered, a press reaches the window again.
probe accessible-do Rescan || fail "Rescan was refused after its question closed"
answer_dialog Rescan n

probe close
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS after closing"
echo "PASS"
