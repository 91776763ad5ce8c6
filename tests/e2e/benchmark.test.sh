#!/usr/bin/env bash
# Benchmark journey: on the frame-time sub-page, "Import Before" and "Import
# After" go through the real open-file dialog (the path typed into it), the
# figures and the capture lines appear, each row's verdict and 95% interval are
# framestats compare's for the same captures (an After 5% slower is "worse",
# and the status says how to undo the change), and an After from another game
# is refused with "Different game", naming both games, while the accepted data
# stays. A players' capture with metadata lines is read, and the refusals of
# 4 frames, a mixed capture and another game say why. Three Before and three
# After captures chosen together in the dialog give framestats compare's
# verdict for three runs a side, with each side's spread. It runs on a
# German and on a French Windows: the figures keep one format, a decimal point
# as on the live cards, whatever the user's locale.
#
# The Benchmark tab is there only when the scan finds an eligible PC, which
# under Wine needs the PowerShell and power stand-ins of tools/standins.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/benchmark_lib.sh" # IMPORT_BEFORE, IMPORT_AFTER, import_through_dialog

load_layout # BENCHMARK_TAB, NEXT
AWAY="460 540"

# The captures, where Wine sees them as Z:\...
captures=$E2E_OUT/benchmark-captures
new_captures "$captures"
head -n 3001 "$E2E_ROOT/tests/data/captures/csgo-presentmon1x.csv" >"$captures/after.csv" # the same game
cp "$E2E_ROOT/tests/data/captures/doom-vulkan-presentmon1x.csv" "$captures/other game.csv"
# A players' capture with "//" metadata lines before the header, and three that
# are refused for reasons the box names: 4 frames, a mixed capture, another game.
cp "$E2E_ROOT/tests/data/captures/re2-capframex-metadata.csv" "$captures/players.csv"
head -n 5 "$E2E_ROOT/tests/data/captures/csgo-presentmon1x.csv" >"$captures/four frames.csv"
cp "$E2E_ROOT/tests/data/captures/presentmon-gold-v2_3_1.csv" "$captures/mixed.csv"
# Three runs a side: Before and two more runs of it, and three runs about 5% slower.
scaled_capture "$captures" 1.003 before-2.csv
scaled_capture "$captures" 0.997 before-3.csv
scaled_capture "$captures" 1.053 slower-2.csv
scaled_capture "$captures" 1.047 slower-3.csv
# Waits for the message box CAPTION, for TEXT drawn in it (Wine's DrawText
# trace), then closes it with Enter.
expect_box_saying() {
    local caption=$1 text=$2 box
    box=$(wait_for_dialog "$caption")
    wait_for_drawn "$trace" "$text" 1 20
    echo "\"$caption\": $text"
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    press_key Return
    wait_dialog_gone "$caption"
}

# Clicks an import button, goes to FOLDER in the open-file dialog and chooses
# the NAMES in it together (the dialog's multiple selection: each name quoted).
import_several_through_dialog() {
    local button=$1 folder=$2 names="" name
    shift 2
    for name in "$@"; do
        names+="\"$name\" "
    done
    click_at $button
    dialog=$(wait_for_window_titled 30 Open ".*ffnen" Ouvrir)
    title=$(xdotool getwindowname "$dialog")
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    LC_ALL=C.UTF-8 probe wait-edit-focus "$title" 20 || fail "the file name box of the \"$title\" dialog never had the focus"
    xdotool type --delay 15 "$(windows_path "$folder")\\"
    press_key Return # into the folder; the box is emptied
    LC_ALL=C.UTF-8 probe wait-edit-focus "$title" 20 || fail "the file name box lost the focus"
    xdotool type --delay 15 "$names"
    press_key Return
    wait_dialog_gone "$title"
}

# Waits until each row's Difference shows what framestats compare (the Windows
# build, under Wine) gives for --before BEFORE... --after AFTER...: the change
# with its verdict, and the 95% interval under it. Keeps the run-to-run spread
# of average FPS of each side in SPREADS.
wait_for_verdict_of() {
    verdict_of "$@"
    for text in "${VERDICT_TEXTS[@]}"; do
        wait_for_drawn "$trace" "$text" 1 20
    done
}

# The texts of wait_for_verdict_of, in VERDICT_TEXTS and SPREADS.
verdict_of() {
    local csv figure difference low high verdict suffix spread_before spread_after argument
    local -a arguments=()
    for argument in "$@"; do
        case $argument in
        --before | --after) arguments+=("$argument") ;;
        *) arguments+=("$(windows_path "$argument")") ;;
        esac
    done
    csv=$(run_wine "$E2E_BIN/framestats.exe" compare --format csv "${arguments[@]}" | tr -d '\r')
    [ -n "$csv" ] || fail "framestats compare gave nothing"
    VERDICT_TEXTS=()
    SPREADS=()
    while IFS=, read -r figure _ _ difference low high verdict spread_before spread_after _; do
        [ "$figure" = figure ] && continue
        [ "$figure" = average_fps ] && SPREADS=("$spread_before" "$spread_after")
        suffix=""
        [ "$figure" = p99_frame_ms ] && suffix=" ms"
        VERDICT_TEXTS+=("$(LC_ALL=C printf '%+.2f%s %s' "$difference" "$suffix" "$verdict")"
            "$(LC_ALL=C printf '95%%: %+.2f to %+.2f' "$low" "$high")")
    done <<<"$csv"
    [ ${#VERDICT_TEXTS[@]} = 6 ] || fail "framestats compare gave ${#VERDICT_TEXTS[@]} texts: $csv"
}

# Waits for SIDE's capture line of three runs: their spread SPREAD (framestats'),
# their intervals and seconds together, counted here from the FILES.
expect_runs_line() {
    local side=$1 spread=$2 intervals seconds
    shift 2
    read -r intervals seconds < <(cd "$captures" && awk -F, 'FNR > 1 && NF { n++; sum += $11 }
        END { printf "%d %.1f\n", n, sum / 1000 }' "$@")
    wait_for_drawn "$trace" "$(LC_ALL=C printf '%s    /    3 runs, spread %.2f FPS    /    %d intervals    /    %s s    /    csgo.exe' \
        "$side" "$spread" "$intervals" "$seconds")" 1 30
}

# The screen reader reads each text of VERDICT_TEXTS and TEXT from the window's tree.
expect_verdict_read() {
    local status=$1 tree=$E2E_OUT/benchmark-$locale-tree.txt text
    probe accessible >"$tree" || fail "the probe got no accessible object"
    for text in "${VERDICT_TEXTS[@]}" "$status"; do
        grep -qF -- "$text" "$tree" || fail "the screen reader does not read \"$text\""
    done
}

# The whole comparison on a Windows in LOCALE (Wine's user locale).
compare_in_locale() {
    local locale=$1 rejected_before status_line frame_start after_line box shot waited slower_line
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
    for cell in "117.89" "89.25" "10.55 ms"; do
        wait_for_drawn "$trace" "$cell" 1 20
    done
    echo "the verdict of each row is framestats compare's"
    wait_for_verdict_of --before "$captures/before.csv" --after "$captures/after.csv"
    wait_for_drawn "$trace" "Within noise: no difference shown. Repeat the same scene to confirm before deciding." 1
    shot=$(screenshot benchmark-$locale-compared)
    echo "screenshot: $shot"

    echo "an After 5% slower is worse, and the status says how to undo the change"
    import_through_dialog "$IMPORT_AFTER" "$captures/slower.csv"
    slower_line="After    /    4265 intervals    /    38.0 s    /    csgo.exe"
    wait_for_drawn "$trace" "$slower_line" 1
    wait_for_verdict_of --before "$captures/before.csv" --after "$captures/slower.csv"
    wait_for_drawn "$trace" "Worse after the change. To undo it, open Restore settings, or use Revert all." 1
    expect_verdict_read "Worse after the change. To undo it, open Restore settings, or use Revert all."
    shot=$(screenshot benchmark-$locale-worse)
    echo "screenshot: $shot"

    echo "an After from another game is refused and the accepted data stays"
    rejected_before=$(drawn_count "$trace" "Import rejected. Showing previously accepted data.")
    import_through_dialog "$IMPORT_AFTER" "$captures/other game.csv"
    expect_box_saying "Different game" "Different game: Before is csgo.exe, this capture is DOOMx64vk.exe. Choose a capture from the same application as the baseline."
    wait_for_drawn "$trace" "Import rejected. Showing previously accepted data." $((rejected_before + 1))
    # The frame that says so still shows the accepted After.
    status_line=$(grep -nF 'DrawTextExW L"Import rejected. Showing previously accepted data."' "$trace" | tail -n 1 | cut -d: -f1)
    frame_start=$(head -n "$status_line" "$trace" | grep -nF 'DrawTextExW L"Quillmarsh"' | tail -n 1 | cut -d: -f1)
    after_line=$(head -n "$status_line" "$trace" |
        grep -nF "DrawTextExW L\"$slower_line\"" | tail -n 1 | cut -d: -f1)
    [ -n "$after_line" ] && [ "$after_line" -gt "${frame_start:-0}" ] || fail "the accepted After is gone"
    shot=$(screenshot benchmark-$locale-rejected)
    echo "screenshot: $shot"

    echo "a players' capture with metadata lines before its header is read as framestats reads it"
    import_through_dialog "$IMPORT_BEFORE" "$captures/players.csv"
    wait_for_drawn "$trace" "Before    /    125 intervals    /    0.4 s    /    re2.exe" 1
    for cell in "285.65" "259.47"; do
        wait_for_drawn "$trace" "$cell" 1 20
    done

    echo "refusals say why: the frames found and needed, the applications of a mixed capture, both games"
    import_through_dialog "$IMPORT_BEFORE" "$captures/four frames.csv"
    expect_box_saying "Capture not imported" "Too few frames: 4 found, at least 100 needed. Record a longer capture."
    import_through_dialog "$IMPORT_BEFORE" "$captures/mixed.csv"
    expect_box_saying "Capture not imported" "Mixed capture, frames by application: dwm.exe 358, PresentBench.exe 265, steamwebhelper.exe 24. Export one game and swap chain per file."
    import_through_dialog "$IMPORT_AFTER" "$captures/before.csv"
    expect_box_saying "Different game" "Different game: Before is re2.exe, this capture is csgo.exe. Choose a capture from the same application as the baseline."
    # The page still shows the accepted Before, as the screen reader reads it.
    probe accessible | grep -qF "Before    /    125 intervals    /    0.4 s    /    re2.exe" ||
        fail "the accepted Before is gone after the refusals"

    echo "three Before and three After captures at once: the verdict is framestats compare's for three runs a side"
    verdict_of --before "$captures/before.csv" "$captures/before-2.csv" "$captures/before-3.csv" \
        --after "$captures/slower.csv" "$captures/slower-2.csv" "$captures/slower-3.csv"
    import_several_through_dialog "$IMPORT_BEFORE" "$captures" before.csv before-2.csv before-3.csv
    expect_runs_line Before "${SPREADS[0]}" before.csv before-2.csv before-3.csv
    import_several_through_dialog "$IMPORT_AFTER" "$captures" slower.csv slower-2.csv slower-3.csv
    expect_runs_line After "${SPREADS[1]}" slower.csv slower-2.csv slower-3.csv
    for text in "${VERDICT_TEXTS[@]}"; do
        wait_for_drawn "$trace" "$text" 1 30
    done
    wait_for_drawn "$trace" "Worse after the change. To undo it, open Restore settings, or use Revert all." 2
    expect_verdict_read "Worse after the change. To undo it, open Restore settings, or use Revert all."
    shot=$(screenshot benchmark-$locale-runs)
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
