#!/usr/bin/env bash
# Benchmark journey: on the frame-time sub-page, "Import Before" and "Import
# After" go through the real open-file dialog (the path typed into it), the
# figures and the capture lines appear, and an After from another game is
# refused with "Different game" while the accepted data stays. It runs on a
# German and on a French Windows: the figures keep one format, a decimal point
# as on the live cards, whatever the user's locale.
#
# The Benchmark tab is there only when the scan finds an eligible PC, which
# under Wine needs the PowerShell and power stand-ins of tools/standins.
source "$(dirname "$0")/lib.sh" "$1"

load_layout # BENCHMARK_TAB, NEXT
IMPORT_BEFORE="131 631"
IMPORT_AFTER="344 631"
AWAY="460 540"

# The captures, where Wine sees them as Z:\...
captures=$E2E_OUT/benchmark-captures
rm -rf "$captures"
mkdir -p "$captures"
cp "$E2E_ROOT/tests/data/captures/csgo-presentmon1x.csv" "$captures/before.csv"
head -n 3001 "$E2E_ROOT/tests/data/captures/csgo-presentmon1x.csv" >"$captures/after.csv" # the same game
cp "$E2E_ROOT/tests/data/captures/doom-vulkan-presentmon1x.csv" "$captures/other game.csv"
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

# The whole comparison on a Windows in LOCALE (Wine's user locale).
compare_in_locale() {
    local locale=$1 rejected_before status_line frame_start after_line box shot waited
    echo "on a Windows in $locale"
    start_locale "$locale"
    trace=$E2E_OUT/benchmark-$locale-text.log
    start_app_tracing_text "$trace"
    wait_for_window
    move_pointer $AWAY
    wait_for_drawn "$trace" "Reading your rig..." 1
    # After the scan: the overview of an eligible PC, or the locked screen.
    waited=0
    while [ "$(drawn_count "$trace" "Changes are locked")" = 0 ] && [ "$(drawn_count "$trace" "Benchmark")" = 0 ]; do
        [ $waited -lt 600 ] || fail "the scan did not end"
        sleep 0.1
        waited=$((waited + 1))
    done
    [ "$(drawn_count "$trace" "Changes are locked")" = 0 ] || fail "the scan found no eligible PC (are the stand-ins installed?)"

    echo "the Benchmark tab, then its frame-time sub-page"
    click_at $BENCHMARK_TAB
    wait_for_drawn "$trace" "Record a baseline before changing settings" 1
    click_at $NEXT
    wait_for_drawn "$trace" "Frame times" 1
    wait_for_drawn "$trace" "Import PresentMon CSV files with MsBetweenPresents or FrameTime in milliseconds." 1

    echo "Import Before through the open-file dialog"
    import_through_dialog "$IMPORT_BEFORE" "$captures/before.csv"
    wait_for_drawn "$trace" "Before    /    4265 intervals    /    36.2 s    /    csgo.exe" 1
    for cell in "117.92" "89.00"; do
        wait_for_drawn "$trace" "$cell" 1 20
    done

    echo "Import After of the same game"
    import_through_dialog "$IMPORT_AFTER" "$captures/after.csv"
    wait_for_drawn "$trace" "After    /    3000 intervals    /    25.4 s    /    csgo.exe" 1
    for cell in "117.89" "-0.03" "89.25" "+0.25" "10.55 ms"; do
        wait_for_drawn "$trace" "$cell" 1 20
    done
    shot=$(screenshot benchmark-$locale-compared)
    echo "screenshot: $shot"

    echo "an After from another game is refused and the accepted data stays"
    rejected_before=$(drawn_count "$trace" "Import rejected. Showing previously accepted data.")
    import_through_dialog "$IMPORT_AFTER" "$captures/other game.csv"
    box=$(wait_for_dialog "Different game")
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    press_key Return
    wait_for_drawn "$trace" "Import rejected. Showing previously accepted data." $((rejected_before + 1))
    # The frame that says so still shows the accepted After.
    status_line=$(grep -nF 'DrawTextExW L"Import rejected. Showing previously accepted data."' "$trace" | tail -n 1 | cut -d: -f1)
    frame_start=$(head -n "$status_line" "$trace" | grep -nF 'DrawTextExW L"Quillmarsh"' | tail -n 1 | cut -d: -f1)
    after_line=$(head -n "$status_line" "$trace" |
        grep -nF 'DrawTextExW L"After    /    3000 intervals    /    25.4 s    /    csgo.exe"' | tail -n 1 | cut -d: -f1)
    [ -n "$after_line" ] && [ "$after_line" -gt "${frame_start:-0}" ] || fail "the accepted After is gone"
    shot=$(screenshot benchmark-$locale-rejected)
    echo "screenshot: $shot"

    probe close
    wait_app_exit
    [ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS after closing"
    expect_one_number_format "$trace" "$locale"
    end_locale
}

compare_in_locale de_DE
compare_in_locale fr_FR
echo "PASS"
