# Shared by the Gaming Mode journeys, after lib.sh: test browsers, the journeys'
# own probe (priority classes, the BrowserSession value, a game window, a hard
# end) and the Gaming Mode page's controls.

load_layout # GAMING_MODE_TAB
BROWSERS_DIR=$E2E_OUT/test-browsers
RECOVERY_KEY='HKCU\Software\Quillmarsh\Recovery'

gaming_probe() {
    run_wine "$E2E_BIN/quillmarsh_gaming_probe.exe" "$@" | tr -d '\r'
}

# The canvas centre "X Y" of a control of the Gaming Mode page, as the page lays it out.
control() {
    gaming_probe point "$1" || fail "no control named $1"
}

# The journeys' probe copied as NAME (chrome.exe, msedge.exe): it only stays alive,
# and its image path ends in NAME, as a browser's would.
TEST_BROWSER_PIDS=()
start_test_browsers() {
    local count=$1 name=$2 i
    mkdir -p "$BROWSERS_DIR"
    cp "$E2E_BIN/quillmarsh_gaming_probe.exe" "$BROWSERS_DIR/$name"
    for ((i = 0; i < count; i++)); do
        run_wine_logging "$E2E_OUT/test-browser-$i.stderr" "$BROWSERS_DIR/$name" linger >/dev/null &
        TEST_BROWSER_PIDS+=($!)
    done
}

stop_test_browsers() {
    local pid
    for pid in "${TEST_BROWSER_PIDS[@]}"; do
        kill "$pid" >/dev/null 2>&1 || true
    done
    TEST_BROWSER_PIDS=()
}

# Waits until exactly COUNT processes named NAME run, all in CLASS (normal,
# below-normal, ...), as the journeys' probe reads them, not the program.
expect_priorities() {
    local name=$1 class=$2 count=$3 seconds=${4:-30} seen
    seen=$(gaming_probe wait-priorities "$name" "$class" "$count" "$seconds") ||
        fail "expected $count $name processes at $class, the probe saw: $(tr '\n' ';' <<<"$seen")"
    echo "$name: $(tr '\n' ';' <<<"$seen")"
}

# Waits until the BrowserSession value has SIZE bytes, or is absent.
expect_session_bytes() {
    local want=$1 seconds=${2:-20} seen
    seen=$(gaming_probe wait-session-bytes "$want" "$seconds") ||
        fail "BrowserSession: expected $want, found $seen"
}

remove_session_value() {
    run_wine reg delete "$RECOVERY_KEY" /v BrowserSession /f >/dev/null 2>&1 || true
}

# How many times a text starting with PREFIX has been drawn, by the trace in LOG.
drawn_prefix_count() {
    local log=$1 prefix=$2
    grep -cF "DrawTextExW L\"$prefix" "$log" || true
}

wait_for_drawn_prefix() {
    local log=$1 prefix=$2 count=$3 seconds=${4:-20} waited=0
    while [ "$(drawn_prefix_count "$log" "$prefix")" -lt "$count" ]; do
        [ $waited -lt $((seconds * 10)) ] || fail "nothing starting with \"$prefix\" was drawn $count time(s)"
        sleep 0.1
        waited=$((waited + 1))
    done
}

# Starts the program with the text trace in LOG, waits for its window and the
# unlocked pages.
start_traced_app() {
    local trace=$1
    start_app_tracing_text "$trace"
    wait_for_window
}

# The noun the page writes after COUNT: "process" for 1, else "processes".
process_noun() {
    if [ "$1" = 1 ]; then echo process; else echo processes; fi
}

# Opens the Gaming Mode tab and waits until the Chrome row lists COUNT processes.
open_gaming_page() {
    local trace=$1 count=$2 before
    before=$(drawn_prefix_count "$trace" "$count eligible $(process_noun "$count")")
    click_at $GAMING_MODE_TAB
    wait_for_drawn_prefix "$trace" "$count eligible $(process_noun "$count")" $((before + 1))
}

# Ticks Chrome, presses "Review session", answers Yes and waits for the running
# session's headline.
start_session_on_chrome() {
    local trace=$1 count=$2 selected headline running
    headline="60 min remaining    /    $count tracked $(process_noun "$count")"
    selected=$(drawn_count "$trace" "Selected")
    running=$(drawn_count "$trace" "$headline")
    click_at $(control row-chrome)
    wait_for_drawn "$trace" "Selected" $((selected + 1))
    click_at $(control review-session)
    answer_dialog "Review gaming session" y
    wait_for_drawn "$trace" "$headline" $((running + 1))
}
