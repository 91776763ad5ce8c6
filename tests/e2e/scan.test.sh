#!/usr/bin/env bash
# Scan journey with the Wine stand-ins: on the X3D desktop profile the start-up
# scan completes and the window leaves the busy screen for the unlocked Overview;
# on a PC with build 19045 the same scan ends on "Changes are locked", saying
# why. On a German and a French Windows the overview's numbers are written as
# everywhere else on screen: a decimal point and commas between digit groups.
source "$(dirname "$0")/lib.sh" "$1"

load_layout
CURRENT_TAB_PILL=$(layout_point tab0 8 19) # inside the current tab's pill, left of its label
TAB_BAND="20 90"                           # the tab band left of the first tab
TRY_AGAIN_FILL=$(layout_point locked-try-again 9 10)

echo "X3D desktop on High performance: the scan unlocks the pages"
use_profile x3d-desktop
trace=$E2E_OUT/scan-x3d-text.log
start_app_tracing_text "$trace"
wait_for_window
wait_for_drawn "$trace" "System overview" 1 30
grep -qF 'DrawTextExW L"Reading your rig..."' "$trace" || fail "the busy screen was never drawn"
[ "$(drawn_count "$trace" "Changes are locked")" = 0 ] || fail "the X3D desktop was shown as locked"
wait_for_drawn "$trace" "AMD X3D    /    High performance" 1
shot=$(wait_for_pixel $CURRENT_TAB_PILL "#89B8FF" 20 scan-x3d)
echo "screenshot: $shot"
expect_pixel "$shot" $TAB_BAND "#19202E"
probe close
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS after closing"

echo "build 19045: the same scan ends on the locked screen"
use_profile build-19045
trace=$E2E_OUT/scan-19045-text.log
start_app_tracing_text "$trace"
wait_for_window
wait_for_drawn "$trace" "Changes are locked" 1 30
[ "$(drawn_count "$trace" "System overview")" = 0 ] || fail "build 19045 showed the Overview"
wait_for_drawn "$trace" "This PC runs Windows 10 (build 19045); Quillmarsh needs Windows 11." 1
shot=$(wait_for_pixel $TRY_AGAIN_FILL "#89B8FF" 20 scan-19045)
echo "screenshot: $shot"
probe close
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS after closing"

# The live overview and the hardware details of PROFILE on a Windows in LOCALE
# (Wine's user locale); the scan's rows must read TEXT... exactly.
overview_in_locale() {
    local profile=$1 locale=$2 name=$3
    shift 3
    echo "$profile on a Windows in $locale: one number format on the overview"
    use_profile "$profile"
    trace=$E2E_OUT/scan-$name-text.log
    start_locale "$locale"
    start_app_tracing_text "$trace"
    wait_for_window
    wait_for_drawn "$trace" "System overview" 1 30
    for text in "$@"; do
        case $text in
        next) click_at $NEXT && wait_for_drawn "$trace" "Hardware details" 1 ;;
        shot) echo "screenshot: $(screenshot scan-$name-$(drawn_count "$trace" "Hardware details"))" ;;
        *) wait_for_drawn "$trace" "$text" 1 ;;
        esac
    done
    # The live cards: one decimal after a point, as the Benchmark's figures.
    grep -qP 'DrawTextExW L"[0-9]+\.[0-9]%"' "$trace" || fail "no usage card drew a figure like 14.8%"
    # Wine under Xvfb names no refresh rate: the summary says so rather than "0 Hz".
    grep -qP 'DrawTextExW L"[0-9]+ x [0-9]+    /    (Unavailable|[0-9]{2,} Hz)"' "$trace" ||
        fail "no primary display summary, or one with a rate below 2 Hz"
    expect_one_number_format "$trace" "$locale"
    probe close
    wait_app_exit
    [ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS after closing"
    end_locale
}

overview_in_locale intel-laptop de_DE laptop-de-DE \
    "1 module    /    Reported speed  Unavailable    /    Page file  automatic" \
    "WLAN   /   1.2 Gbps" shot next \
    "15.7 GB usable     6.1 GB available" "C: 18 of 476 GB free" shot
overview_in_locale x3d-desktop fr_FR x3d-fr-FR \
    "2 modules    /    Reported speed  6000 / 6000    /    Page file  automatic" \
    "Ethernet   /   2.5 Gbps" shot next \
    "31.2 GB usable     23.8 GB available" "C: 612 of 931 GB free     D: 1,204 of 1,863 GB free" shot
echo "PASS"
